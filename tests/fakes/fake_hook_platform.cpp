#include "tests/fakes/fake_hook_platform.h"

#include <algorithm>

namespace {

FakeHookSystem& SystemOf(void* context) { return *static_cast<FakeHookSystem*>(context); }

bool TakeSettingsSnapshot(void* context, SettingsSnapshot* snapshot) {
    FakeHookSystem& system = SystemOf(context);
    system.Calls.push_back("TakeSettingsSnapshot");
    if (!system.BlockPresent) return false;
    READSETTINGS(system.Block, snapshot);
    return true;
}

void CallNextHook(void* context, int32_t code, uintptr_t wParam, intptr_t lParam) {
    SystemOf(context).Calls.push_back("CallNextHook");
    SystemOf(context).NextHookCalls.push_back({code, wParam, lParam});
    if (SystemOf(context).NextHook) SystemOf(context).NextHook(code, wParam, lParam);
}

uintptr_t FocusWindow(void* context) {
    SystemOf(context).Calls.push_back("FocusWindow");
    return SystemOf(context).Focus;
}

bool AskYesNo(void* context, const char* text) {
    SystemOf(context).Calls.push_back("AskYesNo");
    SystemOf(context).Questions.push_back(text);
    if (SystemOf(context).WhileAsking) SystemOf(context).WhileAsking();
    return SystemOf(context).AnswerYes;
}

void Repaint(void* context, uintptr_t window) {
    SystemOf(context).Calls.push_back("Repaint");
    SystemOf(context).Repainted.push_back(window);
}

bool IsCapsLockOn(void* context) {
    SystemOf(context).Calls.push_back("IsCapsLockOn");
    return SystemOf(context).CapsLock;
}

void KeyEvent(void* context, uint8_t virtualKey, bool release) {
    SystemOf(context).Calls.push_back("KeyEvent");
    SystemOf(context).Composed.push_back({{virtualKey, release}, {virtualKey, release, false, false}});
}

uint32_t Milliseconds(void* context) { return SystemOf(context).Clock; }

void ReplayKey(void* context, uint8_t virtualKey, bool extended, bool release) {
    SystemOf(context).Calls.push_back("ReplayKey");
    SystemOf(context).Composed.push_back({{}, {virtualKey, release, true, extended}});
}

bool LayoutTypesEuroWithCtrlAltE(void* context) {
    SystemOf(context).Calls.push_back("LayoutTypesEuroWithCtrlAltE");
    return SystemOf(context).LayoutHasCtrlAltEuro;
}

void CharacterEvent(void* context, uint16_t character, bool release) {
    SystemOf(context).Calls.push_back("CharacterEvent");
    SystemOf(context).Composed.push_back(
        {{kVkPacket, release, character}, {kVkPacket, release, false, false, character}});
}

void Beep(void* context) {
    SystemOf(context).Calls.push_back("Beep");
    ++SystemOf(context).Beeps;
}

void CopySelection(void* context) {
    FakeHookSystem& system = SystemOf(context);
    system.Calls.push_back("CopySelection");
    if (system.WindowSelection.empty()) return;
    system.ClipboardHasText = true;
    system.ClipboardText = system.WindowSelection;
    ++system.ClipboardSequence;
}

bool OpenClipboardText(void* context, const char** text, std::size_t* size) {
    FakeHookSystem& system = SystemOf(context);
    system.Calls.push_back("OpenClipboardText");
    if (!system.ClipboardHasText) return false;
    system.ClipboardOpen = true;
    *text = system.ClipboardText.data();
    *size = system.ClipboardText.size();
    return true;
}

void EmptyAndCloseClipboard(void* context) {
    FakeHookSystem& system = SystemOf(context);
    system.Calls.push_back("EmptyAndCloseClipboard");
    system.ClipboardHasText = false;
    system.ClipboardText.clear();
    system.ClipboardOpen = false;
    ++system.ClipboardSequence;
}

void CloseClipboardText(void* context) {
    FakeHookSystem& system = SystemOf(context);
    system.Calls.push_back("CloseClipboardText");
    system.ClipboardOpen = false;
}

bool CaretPosition(void* context, CaretSpot* spot) {
    FakeHookSystem& system = SystemOf(context);
    system.Calls.push_back("CaretPosition");
    if (!system.HasCaret) return false;
    *spot = system.Caret;
    return true;
}

int16_t KeyScan(void* context, char character) {
    SystemOf(context).Calls.push_back("KeyScan");
    return FakeKeyScan(SystemOf(context).Layout, character);
}

uint8_t Modifiers(void* context, uint8_t) {
    FakeHookSystem& system = SystemOf(context);
    system.Calls.push_back("Modifiers");
    return static_cast<uint8_t>(system.ModifiersHeld | (system.CapsLock ? kCapsLockOn : 0));
}

// Only the focus window's text can be read: a focus window kept from another
// moment is some other window.
TextPeek PeekAroundCaret(void* context, uintptr_t focus, uint16_t* before, uint16_t* after) {
    FakeHookSystem& system = SystemOf(context);
    system.Calls.push_back("PeekAroundCaret");
    if (focus != system.Focus) return TextPeek::NoEditControl;
    if (system.Peek == TextPeek::Read) {
        *before = system.CharacterBefore;
        *after = system.CharacterAfter;
    }
    return system.Peek;
}

TextPeek ReadSelection(void* context, uintptr_t focus, SelectionRead* selection) {
    FakeHookSystem& system = SystemOf(context);
    system.Calls.push_back("ReadSelection");
    if (focus != system.Focus) return TextPeek::NoEditControl;
    if (system.Peek != TextPeek::Read) return system.Peek;
    const std::string& text = system.ControlText;
    const std::size_t start = std::min<std::size_t>(system.SelectionStart, text.size());
    const std::size_t end = std::min<std::size_t>(std::max<std::size_t>(system.SelectionEnd, start), text.size());
    const std::size_t lineStart = start == 0 ? 0 : text.rfind('\n', start - 1) + 1;  // npos + 1 is 0
    std::size_t lineEnd = std::min(text.find('\n', start), text.size());
    if (lineEnd > lineStart && text[lineEnd - 1] == '\r') --lineEnd;
    *selection = {};
    selection->Start = static_cast<uint32_t>(start);
    selection->End = static_cast<uint32_t>(end);
    selection->Before = start > lineStart ? static_cast<uint8_t>(text[start - 1]) : 0;
    selection->After = end < lineEnd ? static_cast<uint8_t>(text[end]) : 0;
    selection->PastLine = end > lineEnd;
    selection->Length = static_cast<uint32_t>(std::min(end, lineEnd) - start);
    for (uint32_t i = 0; i < selection->Length && i < kSelectionTextSize; ++i)
        selection->Text[i] =
            text[start + i] == '\x80' ? 0x20AC : static_cast<uint8_t>(text[start + i]);  // code page 1252's euro
    return TextPeek::Read;
}

void SelectRange(void* context, uint32_t start, uint32_t end) {
    FakeHookSystem& system = SystemOf(context);
    system.Calls.push_back("SelectRange");
    system.SelectionStart = start;
    system.SelectionEnd = end;
}

bool SaveClipboard(void* context) {
    FakeHookSystem& system = SystemOf(context);
    system.Calls.push_back("SaveClipboard");
    if (!system.ClipboardRestorable) return false;
    system.SavedHasText = system.ClipboardHasText;
    system.SavedText = system.ClipboardText;
    system.SavedSequence = system.ClipboardSequence;
    return true;
}

bool ClipboardChanged(void* context) {
    FakeHookSystem& system = SystemOf(context);
    return system.ClipboardSequence != system.SavedSequence;
}

bool RestoreClipboard(void* context) {
    FakeHookSystem& system = SystemOf(context);
    system.Calls.push_back("RestoreClipboard");
    if (system.ClipboardSequence == system.SavedSequence) return true;
    if (system.RestoreFails) return false;
    system.ClipboardHasText = system.SavedHasText;
    system.ClipboardText = system.SavedText;
    ++system.ClipboardSequence;
    return true;
}
bool IsNumLockOn(void* context) {
    SystemOf(context).Calls.push_back("IsNumLockOn");
    return SystemOf(context).NumLock;
}

uint16_t KeypadDecimalCharacter(void* context) { return SystemOf(context).KeypadDecimal; }

void SendComposed(void* context) {
    FakeHookSystem& system = SystemOf(context);
    system.Calls.push_back("SendComposed");
    for (const FakeHookSystem::ComposedEvent& event : system.Composed) {
        if (!event.Sent.Replayed && event.Key.VirtualKey != kVkQueueMark) system.Keys.push_back(event.Key);
        system.Injected.push_back(event.Sent);
    }
    system.Composed.clear();
}

bool HasKeyboard(void* context, uintptr_t window) {
    FakeHookSystem& system = SystemOf(context);
    system.Calls.push_back("HasKeyboard");
    return system.Foreground && window == system.Focus;
}

uint16_t KeyCharacter(void* context, uint8_t virtualKey, uint8_t modifiers) {
    FakeHookSystem& system = SystemOf(context);
    system.Calls.push_back("KeyCharacter");
    return static_cast<uint8_t>(FakeKeyCharacter(system.Layout, virtualKey, (modifiers & kShiftHeld) != 0,
                                                 (modifiers & kCapsLockOn) != 0, (modifiers & kOtherKeyHeld) != 0));
}

}  // namespace

int16_t FakeKeyScan(FakeLayout layout, char character) {
    const int16_t needs = layout == FakeLayout::Us || layout == FakeLayout::German ? 0
                          : layout == FakeLayout::French                           ? 0x100
                                                                                   : 0x600;
    if (character >= '0' && character <= '9') return static_cast<int16_t>(needs | character);
    if (character == ',') return 0xBC;
    if (character == '.') return layout == FakeLayout::French ? 0x1BE : 0xBE;
    return -1;
}

// German QWERTZ's AltGr digits: 0 for a key that types nothing there.
constexpr char kGermanLevelThree[] = {'}', 0, '\xB2', '\xB3', 0, 0, 0, '{', '[', ']'};

char FakeKeyCharacter(FakeLayout layout, uint8_t virtualKey, bool shift, bool caps, bool levelThree) {
    if (virtualKey >= '0' && virtualKey <= '9') {
        const int d = virtualKey - '0';
        switch (layout) {
            case FakeLayout::Us:
                return shift ? ")!@#$%^&*("[d] : static_cast<char>(virtualKey);
            case FakeLayout::German:
                if (levelThree) return kGermanLevelThree[d];
                return shift ? "=!\"S$%&/()"[d] : static_cast<char>(virtualKey);
            case FakeLayout::French:
                return shift != caps ? static_cast<char>(virtualKey) : "a&e\"'(-e_c"[d];
            case FakeLayout::Lithuanian:
                return (shift != caps ? "\"ACEEISUUZ" : "\"aceeisuuz")[d];
        }
    }
    if (levelThree) return 0;
    if (virtualKey == 0xBC)
        return shift ? (layout == FakeLayout::French ? '?' : layout == FakeLayout::German ? ';' : '<') : ',';
    if (virtualKey == 0xBE) return layout == FakeLayout::French ? (shift ? '.' : ';') : (shift ? '>' : '.');
    // The key left of 1, with the code Wine gives it: "²" on French AZERTY.
    if (virtualKey == 0xC0) return layout == FakeLayout::French ? (shift ? '~' : '\xB2') : (shift ? '~' : '`');
    return 0;
}

// Each field as the controller publishes it.
void FakeHookSystem::Publish(const SettingsSnapshot& settings) {
    StoreField(Block, kSeparatorOnField, settings.SeparatorOn);
    StoreField(Block, kConfirmOnField, settings.ConfirmOn);
    StoreField(Block, kAppendSymbolOnField, settings.AppendSymbolOn);
    StoreField(Block, kConversionCodeField, settings.ConversionCode);
    StoreField(Block, kEuroKeyField, settings.EuroKey);
    StoreField(Block, kDecimalKeyField, settings.DecimalKey);
    StoreField(Block, kScaleField, static_cast<uint32_t>(settings.Scale));
    StoreField(Block, kRateField, static_cast<uint32_t>(settings.Rate));
    StoreField(Block, kLanguageIdField, settings.LanguageId);
}

HookPlatform MakeFakeHookPlatform(FakeHookSystem& system) {
    return HookPlatform{
        .Context = &system,
        .TakeSettingsSnapshot = TakeSettingsSnapshot,
        .CallNextHook = CallNextHook,
        .FocusWindow = FocusWindow,
        .AskYesNo = AskYesNo,
        .Repaint = Repaint,
        .IsCapsLockOn = IsCapsLockOn,
        .KeyEvent = KeyEvent,
        .LayoutTypesEuroWithCtrlAltE = LayoutTypesEuroWithCtrlAltE,
        .CharacterEvent = CharacterEvent,
        .Beep = Beep,
        .CopySelection = CopySelection,
        .OpenClipboardText = OpenClipboardText,
        .EmptyAndCloseClipboard = EmptyAndCloseClipboard,
        .CloseClipboardText = CloseClipboardText,
        .Milliseconds = Milliseconds,
        .ReplayKey = ReplayKey,
        .CaretPosition = CaretPosition,
        .KeyScan = KeyScan,
        .Modifiers = Modifiers,
        .PeekAroundCaret = PeekAroundCaret,
        .ReadSelection = ReadSelection,
        .SelectRange = SelectRange,
        .SaveClipboard = SaveClipboard,
        .ClipboardChanged = ClipboardChanged,
        .RestoreClipboard = RestoreClipboard,
        .IsNumLockOn = IsNumLockOn,
        .KeypadDecimalCharacter = KeypadDecimalCharacter,
        .SendComposed = SendComposed,
        .HasKeyboard = HasKeyboard,
        .KeyCharacter = KeyCharacter,
    };
}

std::vector<KeyEventRecord> Taps(const std::vector<uint8_t>& virtualKeys) {
    std::vector<KeyEventRecord> keys;
    for (uint8_t key : virtualKeys) {
        keys.push_back({key, false});
        keys.push_back({key, true});
    }
    return keys;
}
