#include "hook/caret.h"

#include "hook/capture.h"

namespace {

bool SameSpot(const CaretSpot& a, const CaretSpot& b) { return a.Window == b.Window && a.X == b.X && a.Y == b.Y; }

}  // namespace

void FollowCaret(HookState& state, const HookPlatform& platform, uintptr_t focus) {
    if (CaptureInUse(state)) {
        bool stayed = focus == state.CaptureFocus;
        if (stayed && state.MousePressed) {
            CaretSpot now{};
            stayed = state.CaretKnown && CaretPosition(platform, &now) && SameSpot(now, state.Caret);
        }
        if (!stayed) RESETCAPTURE(state);
    }
    state.CaptureFocus = focus;
    state.MousePressed = 0;
    state.CaretKnown = 0;
}

void NoteCaret(HookState& state, const HookPlatform& platform) {
    // After a press the caret is no longer the one the key left.
    if (!CaptureInUse(state) || state.MousePressed) return;
    state.CaretKnown = CaretPosition(platform, &state.Caret) ? 1 : 0;
}

void OnMouseMessage(HookState& state, uint32_t message) {
    // The messages of one button on one line.
    // clang-format off
    switch (message) {
        case 0x201: case 0x203:  // left button down, double click
        case 0x204: case 0x206:  // right
        case 0x207: case 0x209:  // middle
        case 0x20B: case 0x20D:  // X buttons
        case 0xA1: case 0xA3: case 0xA4: case 0xA6: case 0xA7: case 0xA9: case 0xAB: case 0xAD:  // the same outside the client area
            state.MousePressed = 1;
            state.SelectionPressed = 1;
            break;
        default:
            break;
    }
    // clang-format on
}
