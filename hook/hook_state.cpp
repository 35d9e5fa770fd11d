#include "hook/hook_state.h"

#include "hook/capture.h"

HookState InitialHookState() {
    HookState state{};
    for (std::size_t i = 0; i < kConfirmTextSize; ++i) state.ConfirmText[i] = kConfirmTextAtRest[i];
    state.Settings = kDefaultSnapshot;
    state.BusyFlag = 0;
    state.FirstDigit = kUnitsSlot;
    RESETCAPTURE(state);
    return state;
}
