// What the controller's two glue files share: its one state, its seam over
// Win32 and the exported dialog procedure.
#pragma once

#include <windows.h>

#include "controller/controller_state.h"
#include "controller/platform.h"

ControllerState& TalvorState();
const ControllerPlatform& TalvorPlatform();

extern "C" INT_PTR CALLBACK USERDEFINEDPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
