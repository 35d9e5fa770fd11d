#include "hook/clipboard.h"

#include "hook/capture.h"
#include "hook/typing.h"

void PARSECLIPBOARDTEXT(HookState& state, const char* text, std::size_t size) {
    int destination = 0;
    for (std::size_t i = 0; i < size; ++i) {
        const char c = text[i];
        if (c == '\0' || c == '\r') return;  // only the first line counts
        if (c == '.' || c == ',') {
            destination = kFirstDecimalSlot;
        } else if (c >= '0' && c <= '9') {
            if (destination == kSlotCount) return;
            state.Amount.Slots[destination++] = static_cast<uint8_t>(c);
        }
    }
}

int32_t CLIPBOARDCAPTURE(HookState& state, const HookPlatform& platform) {
    platform.CopySelection(platform.Context);
    const char* text = nullptr;
    std::size_t size = 0;
    if (!platform.OpenClipboardText(platform.Context, &text, &size)) {
        RESETCAPTURE(state);
        return 0;
    }
    PARSECLIPBOARDTEXT(state, text, size);
    platform.EmptyAndCloseClipboard(platform.Context);
    return CONVERTANDTYPE(state, platform);
}
