// USERDEFINEDPROC: the rate dialog's procedure. It hands each message to the
// dialog's logic and returns 0 for all of them, WM_INITDIALOG included, so
// the platform sets no initial focus and does its own handling of the rest.
#include "controller/win32/glue.h"

#include "controller/user_rate.h"

extern "C" INT_PTR CALLBACK USERDEFINEDPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    const uintptr_t handle = reinterpret_cast<uintptr_t>(dialog);
    switch (message) {
        case WM_INITDIALOG:
            OpenUserRateDialog(TalvorState(), TalvorPlatform(), handle);
            break;
        case WM_CLOSE:
            CloseUserRateDialog(TalvorState(), TalvorPlatform(), handle);
            break;
        case WM_COMMAND:
            UserRateDialogCommand(TalvorState(), TalvorPlatform(), handle, static_cast<uint32_t>(wParam));
            break;
        default:
            break;
    }
    return 0;
}
