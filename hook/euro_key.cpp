#include "hook/euro_key.h"

#include "hook/capture.h"
#include "hook/clipboard.h"
#include "hook/typing.h"

int32_t OnEuroKey(HookState& state, const HookPlatform& platform, KeyStroke& key, bool pressed) {
    const uintptr_t focus = FocusOf(key, platform);
    // An amount with no integer digit counts as nothing captured.
    bool fromClipboard = state.Amount.Slots[0] == kEmptySlot;
    if (!fromClipboard) {
        switch (SelectionBesideTypedAmount(state, platform, focus, pressed)) {
            case SelectionSeen::None:
                return ConvertAndType(state, platform);
            case SelectionSeen::Some:
                // The selection is what the result would replace: it is converted instead.
                RESETCAPTURE(state);
                fromClipboard = true;
                break;
            case SelectionSeen::CannotTell:
            case SelectionSeen::PartOfTypedAmount:
                break;
        }
    }
    if (fromClipboard) {
        const int32_t result = ClipboardCapture(state, platform, focus);
        if (result != 0) return result;
    }
    // Let through: the key acts as itself.
    OnOtherKey(state, key);
    return 0;
}
