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
    for (uint32_t press : kButtonPressMessages) {
        if (message != press) continue;
        state.MousePressed = 1;
        state.SelectionPressed = 1;
        return;
    }
}
