#include "tests/fakes/fake_controller_platform.h"

#include <cstdio>
#include <cstring>

namespace {

FakeController& Of(void* context) { return *static_cast<FakeController*>(context); }

void Store(void* context, BlockField field, uint32_t value) {
    FakeController& fake = Of(context);
    fake.Calls.push_back("Store");
    fake.Stores.push_back({field.Offset, field.Width, value});
    StoreField(fake.Block, field, value);
}

uint32_t Load(void* context, BlockField field) { return LoadField(Of(context).Block, field); }

void StoreRateText(void* context, const char* text) {
    FakeController& fake = Of(context);
    fake.Calls.push_back("StoreRateText");
    fake.Stores.push_back({kUserRateTextField.Offset, kUserRateTextField.Width, 0});
    StoreUserRateText(fake.Block, text);
}

void LoadRateText(void* context, char* out) { LoadUserRateText(Of(context).Block, out); }

void SetMenuMark(void* context, uint32_t item, uint32_t check) {
    FakeController& fake = Of(context);
    fake.Calls.push_back("SetMenuMark");
    if (check == kMenuChecked) {
        fake.CheckedItems.insert(item);
    } else {
        fake.CheckedItems.erase(item);
    }
}

void GrayMenuItem(void* context, uint32_t item) {
    Of(context).Calls.push_back("GrayMenuItem");
    Of(context).GrayedItems.insert(item);
}

void PostCommand(void* context, uint32_t command) {
    Of(context).Calls.push_back("PostCommand");
    Of(context).Posted.push_back(command);
}

void Quit(void* context) {
    Of(context).Calls.push_back("Quit");
    ++Of(context).Quits;
}

void ShowMessage(void* context, uintptr_t owner, const char* text, const char* caption, uint32_t style) {
    FakeController& fake = Of(context);
    fake.Calls.push_back("ShowMessage");
    fake.MessageBoxes.push_back({owner, text, caption, style});
    // What arrives while the box waits for its answer; once, as the user
    // answers the box after it.
    std::function<void()> whileShown;
    whileShown.swap(fake.WhileMessageShown);
    if (whileShown) whileShown();
}

bool RunCommandLine(void* context, const char* commandLine) {
    Of(context).Calls.push_back("RunCommandLine");
    Of(context).CommandLines.push_back(commandLine);
    return Of(context).CommandLinesStart;
}

int32_t RunUserRateDialog(void* context) {
    FakeController& fake = Of(context);
    fake.Calls.push_back("RunUserRateDialog");
    fake.Ended = false;
    return fake.RunDialog();
}

void PlaceDialog(void* context, uintptr_t) {
    Of(context).Calls.push_back("PlaceDialog");
    ++Of(context).Placed;
}

void CheckRadio(void* context, uintptr_t, uint32_t, uint32_t, uint32_t checked) {
    Of(context).Calls.push_back("CheckRadio");
    Of(context).CheckedRadio = checked;
}

void SetCheckBox(void* context, uintptr_t, uint32_t, uint32_t checked) {
    Of(context).Calls.push_back("SetCheckBox");
    Of(context).NoCentsBox = checked;
}

void SetItemText(void* context, uintptr_t, uint32_t, const char* text) {
    Of(context).Calls.push_back("SetItemText");
    Of(context).EditText = text;
}

void GetItemText(void* context, uintptr_t, uint32_t, char* buffer, std::size_t size) {
    Of(context).Calls.push_back("GetItemText");
    const std::string& text = Of(context).EditText;
    const std::size_t n = text.size() < size - 1 ? text.size() : size - 1;
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
}

void FinishDialog(void* context, uintptr_t, int32_t result) {
    Of(context).Calls.push_back("FinishDialog");
    Of(context).Ended = true;
    Of(context).EndResult = result;
}

void FocusItem(void* context, uintptr_t, uint32_t item) {
    Of(context).Calls.push_back("FocusItem");
    Of(context).Focused.push_back(item);
}

void BringToFront(void* context, uintptr_t window) {
    Of(context).Calls.push_back("BringToFront");
    Of(context).BroughtToFront.push_back(window);
}

PageOpening OpenShippedPage(void* context, const char* page, char* path, std::size_t size) {
    FakeController& fake = Of(context);
    fake.Calls.push_back("OpenShippedPage");
    if (fake.ShippedPages.count(page) == 0) return PageOpening::NotShipped;
    const std::string full = std::string(kFakeWebFolder) + page;
    std::snprintf(path, size, "%s", full.c_str());
    if (!fake.PagesOpen) return PageOpening::NoProgram;
    fake.OpenedPages.push_back(page);
    return PageOpening::Opened;
}

// As the platform's profile read: the value, or the default when the file or
// the key is missing, cut to size - 1 characters.
std::size_t ReadProfileString(void* context, const char* section, const char* key, const char* defaultText,
                              char* buffer, std::size_t size, const char* file) {
    FakeController& fake = Of(context);
    fake.Calls.push_back("ReadProfileString");
    fake.ProfileReads.push_back(std::string(section) + "/" + key + "/" + defaultText + "/" + std::to_string(size) +
                                "/" + file);
    const bool userFile = std::strcmp(file, kFakeUserRatesFile) == 0 && fake.UserRatesFileExists;
    const std::map<std::string, std::string>& values = userFile ? fake.UserRatesFile : fake.RatesFile;
    auto found = values.find(key);
    const std::string value = found != values.end() ? found->second : std::string(defaultText);
    const std::size_t n = value.size() < size - 1 ? value.size() : size - 1;
    std::memcpy(buffer, value.data(), n);
    buffer[n] = '\0';
    return n;
}

bool FindUserRatesFile(void* context, char* path, std::size_t size) {
    FakeController& fake = Of(context);
    fake.Calls.push_back("FindUserRatesFile");
    if (!fake.UserRatesFileExists || std::strlen(kFakeUserRatesFile) + 1 > size) return false;
    std::memcpy(path, kFakeUserRatesFile, std::strlen(kFakeUserRatesFile) + 1);
    return true;
}

bool StartRatesDownload(void* context) {
    FakeController& fake = Of(context);
    fake.Calls.push_back("StartRatesDownload");
    if (fake.DownloadStarts) ++fake.DownloadsStarted;
    return fake.DownloadStarts;
}

// Recorded with the message boxes, with the style MB_YESNO | MB_ICONEXCLAMATION.
bool AskYesNo(void* context, uintptr_t owner, const char* text, const char* caption) {
    FakeController& fake = Of(context);
    fake.Calls.push_back("AskYesNo");
    fake.MessageBoxes.push_back({owner, text, caption, 0x34});
    return fake.AnswerYes;
}

}  // namespace

std::vector<std::size_t> FakeController::StoredOffsets() const {
    std::vector<std::size_t> offsets;
    for (const StoreRecord& store : Stores) offsets.push_back(store.Offset);
    return offsets;
}

ControllerPlatform MakeFakeControllerPlatform(FakeController& fake) {
    return {
        .Context = &fake,
        .Store = Store,
        .Load = Load,
        .StoreRateText = StoreRateText,
        .LoadRateText = LoadRateText,
        .SetMenuMark = SetMenuMark,
        .GrayMenuItem = GrayMenuItem,
        .PostCommand = PostCommand,
        .Quit = Quit,
        .ShowMessage = ShowMessage,
        .RunCommandLine = RunCommandLine,
        .RunUserRateDialog = RunUserRateDialog,
        .PlaceDialog = PlaceDialog,
        .CheckRadio = CheckRadio,
        .SetCheckBox = SetCheckBox,
        .SetItemText = SetItemText,
        .GetItemText = GetItemText,
        .FinishDialog = FinishDialog,
        .ReadProfileString = ReadProfileString,
        .FocusItem = FocusItem,
        .OpenShippedPage = OpenShippedPage,
        .FindUserRatesFile = FindUserRatesFile,
        .StartRatesDownload = StartRatesDownload,
        .AskYesNo = AskYesNo,
        .BringToFront = BringToFront,
    };
}
