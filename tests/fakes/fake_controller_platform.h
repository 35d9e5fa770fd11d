// A recording stand-in for the controller's platform: a 4096-byte block that
// logs every store, a menu with check marks and grayed items, one dialog
// with its edit box, check box and radio buttons, a profile file, and the
// message boxes and command lines the controller asked for.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "controller/command_ids.h"
#include "controller/platform.h"
#include "shared/settings_block.h"

struct StoreRecord {
    std::size_t Offset;
    std::size_t Width;  // 1, 2, 4, or kUserRateTextSize for the rate text
    uint32_t Value;     // 0 for the rate text
};

struct MessageBoxRecord {
    uintptr_t Owner;
    std::string Text;
    std::string Caption;
    uint32_t Style;
};

struct FakeController {
    uint8_t Block[kBlockSize] = {};
    std::vector<StoreRecord> Stores;
    std::vector<std::string> Calls;  // platform calls in order, by name

    // The menu as the resource makes it: French Franc -> Euro and End
    // checked, nothing grayed.
    std::set<uint32_t> CheckedItems = {IDM_FRANC_TO_EURO, IDM_END_KEY};
    std::set<uint32_t> GrayedItems;
    std::vector<uint32_t> Posted;

    int Quits = 0;
    std::vector<MessageBoxRecord> MessageBoxes;
    // Runs once inside the next message box, while it waits for its answer.
    std::function<void()> WhileMessageShown;
    std::vector<uintptr_t> BroughtToFront;
    std::vector<std::string> CommandLines;
    std::set<std::string> ShippedPages;  // the files of the web folder; none unless a test adds them
    std::vector<std::string> OpenedPages;
    bool PagesOpen = true;          // false: no program opens a shipped page
    bool CommandLinesStart = true;  // false: no command line starts a program
    int DownloadsStarted = 0;
    bool DownloadStarts = true;  // false: the download's thread cannot be started
    bool AnswerYes = false;      // the answer to every Yes/No question
    // What the modal dialog does while it runs; its result is the dialog's.
    std::function<int32_t()> RunDialog = [] { return 0; };

    // The open dialog.
    int Placed = 0;
    uint32_t CheckedRadio = 0;
    uint32_t NoCentsBox = 0xFF;  // 0xFF: never set
    std::string EditText;
    bool Ended = false;
    int32_t EndResult = -1;
    std::vector<uint32_t> Focused;  // the items the focus was given back to, in order

    // The rates file of the Windows directory: absent when empty. Values by key.
    std::map<std::string, std::string> RatesFile;
    // This user's rates file, at kFakeUserRatesFile, when UserRatesFileExists.
    bool UserRatesFileExists = false;
    std::map<std::string, std::string> UserRatesFile;
    std::vector<std::string> ProfileReads;  // "section/key/default/size/file"

    std::vector<std::size_t> StoredOffsets() const;
};

ControllerPlatform MakeFakeControllerPlatform(FakeController& fake);

inline constexpr uintptr_t kFakeMainWindow = 0x1000;
inline constexpr uintptr_t kFakeDialog = 0x2000;
inline constexpr char kFakeWebFolder[] = "C:\\Program Files\\KAMBRELIX\\web\\";
inline constexpr char kFakeUserRatesFile[] = "C:\\Users\\me\\AppData\\Roaming\\KAMBRELIX\\eurorate.ini";
