#include "controller/controller_state.h"

#include "controller/startup.h"

ControllerState InitialControllerState() {
    ControllerState state = {};
    state.Settings = InitialControllerSettings();
    state.CheckedConversionId = 102;
    state.CheckedEuroKeyId = 105;
    state.DecimalSeparatorText[0] = ',';
    state.DecimalSeparatorText[1] = '\0';
    return state;
}
