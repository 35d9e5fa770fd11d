// The controller's seam: everything the controller's decisions ask of the
// system. The Win32 glue fills it with real calls over the main window, its
// menu, the open dialog and the one view of the settings block; tests fill it
// with a model of the menu and a 4096-byte buffer.
#pragma once

#include <cstddef>
#include <cstdint>

#include "shared/settings_block.h"

inline constexpr uint32_t kMenuUnchecked = 0;  // MF_UNCHECKED
inline constexpr uint32_t kMenuChecked = 8;    // MF_CHECKED

enum class PageOpening {
    NotShipped,  // no such file: nothing done
    Opened,
    NoProgram,  // the file is there, but no program opened it
};

struct ControllerPlatform {
    void* Context;

    // The settings block, one field of 1, 2 or 4 bytes per call, through the
    // controller's one view.
    void (*Store)(void* context, BlockField field, uint32_t value);
    uint32_t (*Load)(void* context, BlockField field);
    // The rate text field: stored cut to 16 characters and its zero byte;
    // loaded into out (at least 17 bytes), always zero-ended.
    void (*StoreRateText)(void* context, const char* text);
    void (*LoadRateText)(void* context, char* out);

    // The main window's menu, items found by identifier.
    void (*SetMenuMark)(void* context, uint32_t item, uint32_t check);  // kMenuChecked or kMenuUnchecked
    void (*GrayMenuItem)(void* context, uint32_t item);
    // Posts WM_COMMAND with the bare identifier and lParam 0 to the main
    // window; it runs from the message loop, after start-up.
    void (*PostCommand)(void* context, uint32_t command);

    // The window's own commands.
    void (*Quit)(void* context);  // the quit sequence, without destroying the window
    void (*ShowMessage)(void* context, uintptr_t owner, const char* text, const char* caption, uint32_t style);
    // Shown maximised; false when no program could be started.
    bool (*RunCommandLine)(void* context, const char* commandLine);
    // Runs the modal rate dialog; its result is what the dialog ended with
    // (1 for OK, 0 for Cancel), or another value when it could not be shown.
    int32_t (*RunUserRateDialog)(void* context);

    // The open rate dialog, given by its handle.
    void (*PlaceDialog)(void* context, uintptr_t dialog);  // beside the main window, 240 x 240
    void (*CheckRadio)(void* context, uintptr_t dialog, uint32_t first, uint32_t last, uint32_t checked);
    void (*SetCheckBox)(void* context, uintptr_t dialog, uint32_t item, uint32_t checked);
    void (*SetItemText)(void* context, uintptr_t dialog, uint32_t item, const char* text);
    // Copies at most size - 1 characters and a zero byte into buffer.
    void (*GetItemText)(void* context, uintptr_t dialog, uint32_t item, char* buffer, std::size_t size);
    void (*FinishDialog)(void* context, uintptr_t dialog, int32_t result);

    // A private profile file: the number of characters copied into buffer
    // (at most size - 1), the default's when the file or the key is missing.
    std::size_t (*ReadProfileString)(void* context, const char* section, const char* key, const char* defaultText,
                                     char* buffer, std::size_t size, const char* file);

    // The open dialog active again with the keyboard focus on item, its text
    // selected: after a message box it owned has closed.
    void (*FocusItem)(void* context, uintptr_t dialog, uint32_t item);
    // Opens page, a file of the web folder beside the program, with whatever
    // shows web pages, maximised; its full path goes into path (size bytes,
    // zero-ended) unless it is not shipped.
    PageOpening (*OpenShippedPage)(void* context, const char* page, char* path, std::size_t size);

    // This user's rates file, %APPDATA%\KAMBRELIX\eurorate.ini: true, with
    // its path in path (size bytes, zero-ended), when the file exists.
    bool (*FindUserRatesFile)(void* context, char* path, std::size_t size);

    // Starts the rates download on a thread of its own; its report comes back
    // to the window's thread (RatesDownloadFinished). False when it could not
    // be started.
    bool (*StartRatesDownload)(void* context);
    // A Yes/No question with the exclamation icon: true for Yes.
    bool (*AskYesNo)(void* context, uintptr_t owner, const char* text, const char* caption);
    // The window to the front, with the box it owns that was last active (a
    // message box still waiting for its answer) above it.
    void (*BringToFront)(void* context, uintptr_t window);
};

// The calls as the controller's decisions make them: platform first, the
// context passed on.
inline void Store(const ControllerPlatform& p, BlockField field, uint32_t value) { p.Store(p.Context, field, value); }
inline uint32_t Load(const ControllerPlatform& p, BlockField field) { return p.Load(p.Context, field); }
inline void StoreRateText(const ControllerPlatform& p, const char* text) { p.StoreRateText(p.Context, text); }
inline void LoadRateText(const ControllerPlatform& p, char* out) { p.LoadRateText(p.Context, out); }
inline void SetMenuMark(const ControllerPlatform& p, uint32_t item, uint32_t check) {
    p.SetMenuMark(p.Context, item, check);
}
inline void GrayMenuItem(const ControllerPlatform& p, uint32_t item) { p.GrayMenuItem(p.Context, item); }
inline void PostCommand(const ControllerPlatform& p, uint32_t command) { p.PostCommand(p.Context, command); }
inline void Quit(const ControllerPlatform& p) { p.Quit(p.Context); }
inline void ShowMessage(const ControllerPlatform& p, uintptr_t owner, const char* text, const char* caption,
                        uint32_t style) {
    p.ShowMessage(p.Context, owner, text, caption, style);
}
inline bool RunCommandLine(const ControllerPlatform& p, const char* commandLine) {
    return p.RunCommandLine(p.Context, commandLine);
}
inline int32_t RunUserRateDialog(const ControllerPlatform& p) { return p.RunUserRateDialog(p.Context); }
inline void PlaceDialog(const ControllerPlatform& p, uintptr_t dialog) { p.PlaceDialog(p.Context, dialog); }
inline void CheckRadio(const ControllerPlatform& p, uintptr_t dialog, uint32_t first, uint32_t last, uint32_t checked) {
    p.CheckRadio(p.Context, dialog, first, last, checked);
}
inline void SetCheckBox(const ControllerPlatform& p, uintptr_t dialog, uint32_t item, uint32_t checked) {
    p.SetCheckBox(p.Context, dialog, item, checked);
}
inline void SetItemText(const ControllerPlatform& p, uintptr_t dialog, uint32_t item, const char* text) {
    p.SetItemText(p.Context, dialog, item, text);
}
inline void GetItemText(const ControllerPlatform& p, uintptr_t dialog, uint32_t item, char* buffer, std::size_t size) {
    p.GetItemText(p.Context, dialog, item, buffer, size);
}
inline void FinishDialog(const ControllerPlatform& p, uintptr_t dialog, int32_t result) {
    p.FinishDialog(p.Context, dialog, result);
}
inline std::size_t ReadProfileString(const ControllerPlatform& p, const char* section, const char* key,
                                     const char* defaultText, char* buffer, std::size_t size, const char* file) {
    return p.ReadProfileString(p.Context, section, key, defaultText, buffer, size, file);
}
inline void FocusItem(const ControllerPlatform& p, uintptr_t dialog, uint32_t item) {
    p.FocusItem(p.Context, dialog, item);
}
inline PageOpening OpenShippedPage(const ControllerPlatform& p, const char* page, char* path, std::size_t size) {
    return p.OpenShippedPage(p.Context, page, path, size);
}
inline bool FindUserRatesFile(const ControllerPlatform& p, char* path, std::size_t size) {
    return p.FindUserRatesFile(p.Context, path, size);
}
inline bool StartRatesDownload(const ControllerPlatform& p) { return p.StartRatesDownload(p.Context); }
inline bool AskYesNo(const ControllerPlatform& p, uintptr_t owner, const char* text, const char* caption) {
    return p.AskYesNo(p.Context, owner, text, caption);
}
inline void BringToFront(const ControllerPlatform& p, uintptr_t window) { p.BringToFront(p.Context, window); }
