// Key streams through the hook's key handler, with the keys it types delivered
// back to it as the system does. The first byte chooses the mode:
// - hostile: any keys and flags, the block rewritten at any moment, also
//   while the confirmation box is open and from a second registration of
//   the hook; no fault, only keys the hook may type, every press released,
//   re-entrant events never act;
// - left alone: valid settings and a stream of typed amounts, each ended by
//   the euro key; each conversion types exactly the expected keys, and the
//   capture is empty once they have come back.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <deque>
#include <vector>

#include "hook/key_handler.h"
#include "hook/hook_state.h"
#include "hook/typing.h"
#include "tests/fakes/fake_hook_platform.h"
#include "tests/fuzz/fuzz_input.h"
#include "tests/fuzz/typed_keys.h"
#include "tests/reference/exact_conversion.h"

namespace {

// The keystroke flags: a repeat count of 1, bit 31 for a release; the
// user's keys have a scan code, the keys the hook types again have none, and
// those of its results (characters aside) carry its own.
constexpr intptr_t kPressFlags = 0x001E0001;
constexpr intptr_t kReleaseFlags = static_cast<intptr_t>(0xC01E0001u);
constexpr intptr_t kTypedPressFlags = 0x00000001;
constexpr intptr_t kTypedReleaseFlags = static_cast<intptr_t>(0xC0000001u);
constexpr uint8_t kKeypadZero = 0x60;
constexpr uint8_t kEuroKeys[] = {0xDE, 0x23, 0x7B, 0x2D};
constexpr uint8_t kDecimalKeys[] = {0xBC, 0xBE, 0x6E};
// Keys worth typing: both digit rows, the decimal keys, Back, the keys the
// result is typed with, the four euro keys, a letter, Enter and an arrow.
constexpr uint8_t kInterestingKeys[] = {0x30, 0x31, 0x35, 0x39, 0x60, 0x61, 0x65, 0x69, 0xBC, 0xBE, 0x6E, 0x08, 0x20,
                                        0x10, 0x14, 0x11, 0x12, 0x45, 0xDE, 0x23, 0x7B, 0x2D, 0x41, 0x0D, 0x25};
// Keys that end a capture without being part of an amount.
constexpr uint8_t kResetKeys[] = {0x20, 0x41, 0x0D, 0x25, 0x11, 0x12};

constexpr intptr_t kExtendedBit = 0x01000000;

struct Session {
    FakeHookSystem System;
    HookPlatform Platform = MakeFakeHookPlatform(System);
    HookState State = InitialHookState();
    std::deque<InjectedKey> Pending;  // synthesised, not yet come back
    // The key events the hook discarded, by key and direction: each key it
    // types again must be one of them.
    int Swallowed[256][2] = {};
    int Depth = 0;

    // One event into the key handler. A nested one (from the next hook or from
    // inside the question) must leave the capture as it was.
    int32_t Deliver(int32_t code, uintptr_t wParam, intptr_t lParam) {
        const AmountBuffer before = State.Amount;
        ++Depth;
        const int32_t result = HandleKeyEvent(State, Platform, code, wParam, lParam);
        --Depth;
        Require(result == 0 || result == 1);
        // A key it discards, at any depth (keys typed ahead of the question
        // are held while it is open), must come again later.
        if (result == 1 && wParam <= 0xFF) {
            ++Swallowed[wParam][(static_cast<uintptr_t>(lParam) >> 31) & 1];
        }
        if (Depth > 0) {
            Require(result == 0 || State.TypeAhead.Asking != 0);
            Require(std::memcmp(&before, &State.Amount, sizeof before) == 0);
        }
        return result;
    }

    // A top-level event: what it types is checked and queued to come back,
    // and the Caps Lock light follows a typed Caps Lock press.
    int32_t Event(int32_t code, uintptr_t wParam, intptr_t lParam) {
        System.Keys.clear();
        System.Injected.clear();
        System.Calls.clear();
        System.NextHookCalls.clear();
        const int32_t result = Deliver(code, wParam, lParam);
        Require(State.BusyFlag == 0);
        // What a result types (the replayed keys are not in Keys).
        RequireSoundTyping(System.Keys);
        // 255 backspaces, 16 digits, 5 spaces, separator, cents, euro sign,
        // Caps Lock and Shift, the final Ctrl: each pressed and released.
        Require(System.Keys.size() <= 2 * 290);
        for (const InjectedKey& key : System.Injected) {
            if (key.Replayed) {
                int& held = Swallowed[key.VirtualKey][key.Release ? 1 : 0];
                Require(held > 0);
                --held;
            }
            if (key.VirtualKey == kVkCapital && !key.Release) System.CapsLock = !System.CapsLock;
            Pending.push_back(key);
        }
        return result;
    }

    void Press(uint8_t key) { Event(0, key, kPressFlags); }
    void Release(uint8_t key) { Event(0, key, kReleaseFlags); }

    // Synthesised keys coming back, as many as asked; what they type in
    // turn comes back too.
    void ComeBack(std::size_t count) {
        while (count-- > 0 && !Pending.empty()) {
            const InjectedKey key = Pending.front();
            Pending.pop_front();
            const bool result = !key.Replayed && key.VirtualKey != kVkPacket;
            const intptr_t flags = (key.Release ? kTypedReleaseFlags : kTypedPressFlags) |
                                   (key.Extended ? kExtendedBit : 0) |
                                   (result ? static_cast<intptr_t>(kResultScanCode) << 16 : 0);
            Event(0, key.VirtualKey, flags);
        }
    }
    void ComeBackAll() { ComeBack(100000); }
};

// --- hostile ---------------------------------------------------------------

void RewriteBlock(Session& s, FuzzInput& input) {
    const uint8_t how = input.Byte();
    const std::size_t offset = input.Byte() % 64;  // the fields and what lies around them
    if (how & 1) {
        const uint32_t value = input.Word();
        for (int i = 0; i < 4 && offset + i < kBlockSize; ++i)
            s.System.Block[offset + i] = static_cast<uint8_t>(value >> (8 * i));
    } else {
        s.System.Block[offset] = input.Byte();
    }
}

void RunHostile(Session& s, FuzzInput& input) {
    SettingsSnapshot settings = InitialHookState().Settings;
    s.System.Publish(settings);
    // A second registration of the hook: the next hook enters the key handler again.
    s.System.NextHook = [&s, &input](int32_t code, uintptr_t wParam, intptr_t lParam) {
        if (s.Depth == 1 && (input.Byte() & 3) == 0) s.Deliver(code, wParam, lParam);
    };
    // While the question is open: rewrites and keys meant for the box.
    s.System.WhileAsking = [&s, &input]() {
        for (int steps = input.Byte() % 4; steps > 0; --steps) {
            if (input.Byte() & 1) RewriteBlock(s, input);
            else s.Deliver(0, kInterestingKeys[input.Byte() % sizeof kInterestingKeys], kPressFlags);
        }
        s.System.AnswerYes = input.Byte() & 1;
    };
    while (!input.Done()) {
        const uint8_t op = input.Byte();
        switch (op % 8) {
            case 0:
            case 1:
            case 2: {
                const uint8_t key = kInterestingKeys[input.Byte() % sizeof kInterestingKeys];
                s.Press(key);
                if (op & 0x80) s.Release(key);
                break;
            }
            case 3: {
                // Any hook code, key and flags, a wParam beyond a key code too.
                const int32_t code = (op & 0x10) ? static_cast<int32_t>(input.Byte() % 4) : 0;
                uintptr_t wParam = input.Byte();
                if (op & 0x20) wParam |= static_cast<uintptr_t>(input.Word()) << 8;
                s.Event(code, wParam, static_cast<intptr_t>(static_cast<int32_t>(input.Word())));
                break;
            }
            case 4:
                s.ComeBack(1 + input.Byte() % 32);
                break;
            case 5:
                RewriteBlock(s, input);
                break;
            case 6:
                switch (input.Byte() % 6) {
                    case 0:
                        s.System.BlockPresent = !s.System.BlockPresent;
                        break;
                    case 1:
                        s.System.CapsLock = !s.System.CapsLock;
                        break;
                    case 4:
                        s.System.LayoutHasCtrlAltEuro = !s.System.LayoutHasCtrlAltEuro;
                        break;
                    case 5:
                        s.System.Clock += input.Byte() * 10u;
                        break;  // up to 2.5 s pass
                    case 2:
                        s.System.ClipboardHasText = true;
                        s.System.ClipboardText = input.Text(24);
                        break;
                    default:
                        s.System.ClipboardHasText = false;
                        break;
                }
                break;
            default:
                // A whole valid setting, as the controller writes it.
                settings.EuroKey = kEuroKeys[input.Byte() % 4];
                settings.ConfirmOn = input.Byte() & 1;
                settings.SeparatorOn = input.Byte() & 1;
                settings.AppendSymbolOn = input.Byte() & 1;
                settings.ConversionCode = input.Byte() % 20;
                s.System.Publish(settings);
                break;
        }
    }
    s.ComeBackAll();
}

// --- left alone ------------------------------------------------------------

std::vector<KeyEventRecord> TapsOf(const std::vector<uint8_t>& keys) { return Taps(keys); }

// The keys a conversion types, from the exact result.
std::vector<KeyEventRecord> ExpectedTyping(const SettingsSnapshot& settings, bool capsLock, bool ctrlAltEuro,
                                           int erased, const exact_conversion::Expected& result) {
    std::vector<uint8_t> taps;
    if (capsLock) {
        taps.push_back(kVkCapital);
        taps.push_back(kVkShift);
    }
    for (int i = 0; i < erased; ++i) taps.push_back(kVkBack);
    char digits[24];
    int count = 0;
    uint64_t whole = result.Whole;
    do {
        digits[count++] = static_cast<char>(whole % 10);
        whole /= 10;
    } while (whole != 0);
    for (int i = count - 1; i >= 0; --i) {
        taps.push_back(static_cast<uint8_t>(kKeypadZero + digits[i]));
        if (settings.SeparatorOn && i > 0 && i % 3 == 0) taps.push_back(kVkSpace);
    }
    if (settings.ConversionCode < 16) {
        taps.push_back(settings.DecimalKey);
        taps.push_back(static_cast<uint8_t>(kKeypadZero + result.Cents / 10));
        taps.push_back(static_cast<uint8_t>(kKeypadZero + result.Cents % 10));
    }
    std::vector<KeyEventRecord> keys = TapsOf(taps);
    if (settings.AppendSymbolOn && settings.ConversionCode < 10) {
        keys.push_back({kVkSpace, false});
        keys.push_back({kVkSpace, true});
        if (ctrlAltEuro) {
            for (uint8_t key : {kVkControl, kVkMenu, kVkE}) keys.push_back({key, false});
            for (uint8_t key : {kVkE, kVkMenu, kVkControl}) keys.push_back({key, true});
        } else {
            keys.push_back({kVkPacket, false, kEuroSign});
            keys.push_back({kVkPacket, true, kEuroSign});
        }
    }
    keys.push_back({kVkControl, false});
    keys.push_back({kVkControl, true});
    return keys;
}

uint8_t DigitKey(uint8_t choice, uint64_t& number) {
    const uint8_t digit = choice % 10;
    number = number * 10 + digit;
    return static_cast<uint8_t>(((choice & 0x80) ? kKeypadZero : 0x30) + digit);
}

void RunLeftAlone(Session& s, FuzzInput& input) {
    SettingsSnapshot settings = InitialHookState().Settings;
    const uint8_t options = input.Byte();
    settings.SeparatorOn = options & 1;
    settings.ConfirmOn = (options >> 1) & 1;
    settings.AppendSymbolOn = (options >> 2) & 1;
    s.System.CapsLock = (options >> 3) & 1;
    settings.EuroKey = kEuroKeys[(options >> 4) % 4];
    s.System.LayoutHasCtrlAltEuro = (options & 0x40) == 0;
    settings.DecimalKey = kDecimalKeys[input.Byte() % 3];
    settings.ConversionCode = input.Byte() % 20;
    // Five implied decimals or any other number of them, as the controller
    // publishes: 10^(d-2) into euro, 10^(d+2) out of euro.
    const int d = 2 + input.Byte() % 6;
    int32_t scale = 1;
    for (int i = 0; i < (settings.ConversionCode < 10 ? d - 2 : d + 2); ++i) scale *= 10;
    settings.Scale = scale;
    settings.Rate = static_cast<int32_t>(input.Word() % 0x7FFFFFFFu + 1);
    s.System.Publish(settings);

    while (!input.Done()) {
        const uint8_t shape = input.Byte();
        // Keys that leave the capture alone: Shift, Caps Lock, releases, a
        // key only looked at.
        if (shape & 0x01) s.Press(kVkShift);
        if (shape & 0x02) s.Press(kVkCapital);
        if (shape & 0x04) s.Event(kHcNoRemove, 0x35, kPressFlags);
        if (shape & 0x08) {
            // Digits, then a key that drops them.
            s.Press(0x37);
            s.Release(0x37);
            s.Press(kResetKeys[input.Byte() % sizeof kResetKeys]);
        }
        Require(s.Pending.size() == 0);
        // A space first: digits right after the previous result, or after
        // Ctrl or Alt, would go on with what is before the caret.
        s.Press(kVkSpace);

        // The amount: 1 to 16 integer digits, maybe one of them erased,
        // then maybe a decimal key and up to two cents digits.
        uint64_t whole = 0;
        int kept = 0;
        const int integerDigits = 1 + input.Byte() % 16;
        for (int i = 0; i < integerDigits; ++i) {
            s.Press(DigitKey(input.Byte(), whole));
            ++kept;
        }
        if ((shape & 0x10) && integerDigits > 1) {
            s.Press(kVkBack);
            whole /= 10;
            --kept;
        }
        uint64_t cents = 0;
        int centsDigits = 0;
        if (shape & 0x20) {
            s.Press(kDecimalKeys[input.Byte() % 3]);
            ++kept;
            centsDigits = input.Byte() % 3;
            for (int i = 0; i < centsDigits; ++i) {
                s.Press(DigitKey(input.Byte(), cents));
                ++kept;
            }
        }
        for (int i = centsDigits; i < 2; ++i) cents *= 10;
        Require(s.Pending.size() == 0);

        const bool yes = (shape & 0x40) == 0;
        s.System.AnswerYes = yes;
        s.System.Questions.clear();
        const bool capsLock = s.System.CapsLock;
        const exact_conversion::Expected result =
            exact_conversion::Reference(settings.ConversionCode, whole * 100 + cents,
                                        static_cast<uint32_t>(settings.Scale), static_cast<uint32_t>(settings.Rate));
        const int32_t swallowed = s.Event(0, settings.EuroKey, kPressFlags);
        Require(swallowed == 1);
        const bool typed = result.Accepted && (!settings.ConfirmOn || yes);
        Require(s.System.Questions.size() == (result.Accepted && settings.ConfirmOn ? 1u : 0u));
        if (typed) {
            Require(s.System.Keys == ExpectedTyping(settings, capsLock, s.System.LayoutHasCtrlAltEuro, kept, result));
        } else {
            Require(s.System.Keys.empty());
        }
        s.Release(settings.EuroKey);

        // Everything comes back (the euro key's release, held back meanwhile,
        // last), and leaves the capture empty.
        s.ComeBackAll();
        Require(s.State.Amount.Slots[0] == kEmptySlot && s.State.Amount.KeyCount == 0);
        Require(s.Pending.empty());
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    FuzzInput input(data, size);
    Session session;
    if (input.Byte() & 1) RunLeftAlone(session, input);
    else RunHostile(session, input);
    return 0;
}
