#include "controller/controller_state.h"

#include "controller/command_ids.h"
#include "controller/startup.h"

ControllerState InitialControllerState() {
    ControllerState state = {};
    state.Settings = InitialControllerSettings();
    state.CheckedConversionId = IDM_FRANC_TO_EURO;
    state.CheckedEuroKeyId = IDM_END_KEY;
    state.DecimalSeparatorText[0] = ',';
    state.DecimalSeparatorText[1] = '\0';
    return state;
}
