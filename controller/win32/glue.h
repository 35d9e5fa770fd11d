// What the controller's two glue files share: its one state, its seam over
// Win32 and the exported dialog procedure.
#pragma once

#include <windows.h>

#include "controller/controller_state.h"
#include "controller/platform.h"

ControllerState& TalvorState();
const ControllerPlatform& TalvorPlatform();

// Posted to the main window when Download Rates has ended; lParam is the
// DownloadReport, new-allocated, or 0 when there was no memory for one.
inline constexpr UINT kRatesDownloadMessage = WM_APP + 1;
bool StartRatesDownloadThread(HWND window);

extern "C" INT_PTR CALLBACK USERDEFINEDPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
