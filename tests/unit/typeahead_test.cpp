#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "hook/key_handler.h"
#include "hook/hook_state.h"
#include "tests/fakes/fake_hook_platform.h"
#include "tests/fakes/key_queue.h"

namespace {

constexpr uint8_t kEnd = 0x23;

// One application thread: its input queue, the hook that sees each key as
// the thread takes it from the queue, and the text the keys that get through
// make.
struct Application : KeyQueue {
    FakeHookSystem system;
    HookPlatform platform = MakeFakeHookPlatform(system);
    HookState state = InitialHookState();
    std::string Text;
    bool Ctrl = false, Alt = false;

    explicit Application(const SettingsSnapshot& settings, bool ctrlAltEuro = true) {
        system.Publish(settings);
        system.LayoutHasCtrlAltEuro = ctrlAltEuro;
    }

    // The user's keys, each a press and a release: digits and letters as
    // themselves, "E" End, " " the space bar, "," the comma key.
    void Type(const std::string& keys) {
        for (char c : keys) {
            const uint8_t vk = c == 'E'   ? kEnd
                               : c == ' ' ? 0x20
                               : c == ',' ? 0xBC
                                          : static_cast<uint8_t>(c >= 'a' ? c - 32 : c);
            Queue.push_back({vk, false, ScanOf(vk), vk == kEnd, false});
            Queue.push_back({vk, true, ScanOf(vk), vk == kEnd, false});
        }
    }

    // The confirmation box: its own message loop takes keys from the same
    // queue; the keys pressed on it once it shows join the queue then. The
    // first space or Return it gets answers Yes, the first N No.
    std::deque<QueuedKey> PressedOnTheBox;
    // Keys typed before the box that join the queue only once its loop
    // runs, behind the mark, as Wine reads them from its X server.
    std::deque<QueuedKey> ReadOnceTheBoxRuns;
    bool BoxOpen = false;
    std::string BoxGot;

    void OpenBoxWhileAsking() {
        system.WhileAsking = [this] {
            BoxOpen = true;
            BoxGot.clear();
            QueueWhatWasSent();
            // What was queued already, and the keys typed in the same burst
            // (the mark aside), reach the box before the user can read it.
            Queue.insert(Queue.end(), ReadOnceTheBoxRuns.begin(), ReadOnceTheBoxRuns.end());
            ReadOnceTheBoxRuns.clear();
            while (!Queue.empty() && BoxGot.empty()) TakeOne();
            system.Clock += kQuestionGraceMs;
            Queue.insert(Queue.end(), PressedOnTheBox.begin(), PressedOnTheBox.end());
            while (!Queue.empty() && BoxGot.empty()) TakeOne();
            system.AnswerYes = BoxGot == " ";
            BoxOpen = false;
        };
    }

    void QueueWhatWasSent() { ::QueueWhatWasSent(*this, system); }

    void TakeOne() {
        const QueuedKey key = TakeQueued(*this, system);
        const int32_t result = HandleKeyEvent(state, platform, 0, key.VirtualKey, QueuedLParam(key));
        QueueWhatWasSent();
        if (result == 0) Receive(key);
    }

    void Receive(const QueuedKey& key) {
        const uint8_t vk = key.VirtualKey;
        if (BoxOpen) {
            if (!key.Release && (vk == 0x20 || vk == kVkReturn)) BoxGot = " ";
            if (!key.Release && vk == 'N') BoxGot = "n";
            return;
        }
        if (vk == 0x11) Ctrl = !key.Release;
        if (vk == 0x12) Alt = !key.Release;
        if (vk == kVkPacket) {
            if (!key.Release) Text += "EUR";
            return;
        }
        if (key.Release) return;
        if (vk >= 0x30 && vk <= 0x39) Text += static_cast<char>(vk);
        else if (vk >= 0x60 && vk <= 0x69) Text += static_cast<char>('0' + vk - 0x60);
        else if (vk == 0x45 && Ctrl && Alt) Text += "EUR";
        else if (vk >= 0x41 && vk <= 0x5A) Text += static_cast<char>(vk + 32);
        else if (vk == 0xBC) Text += ',';
        else if (vk == 0x20) Text += ' ';
        else if (vk == 0x08 && !Text.empty()) Text.pop_back();
    }

    void TakeAll() {
        while (!Queue.empty()) TakeOne();
    }
};

std::string Repeat(const std::string& text, int times) {
    std::string all;
    for (int i = 0; i < times; ++i) all += text;
    return all;
}

SettingsSnapshot Options(uint32_t separator, uint32_t symbol) {
    SettingsSnapshot settings = kDefaultSnapshot;
    settings.SeparatorOn = separator;
    settings.AppendSymbolOn = symbol;
    return settings;
}

// The keys typed after the euro key reach the application after the
// result, in order, however they mix with the result's keys in the queue;
// amounts among them are captured and converted in turn.
TEST(TypeAhead, KeysTypedAheadFollowTheResultInOrder) {
    struct Row {
        const char* What;
        SettingsSnapshot Settings;
        std::string Typed;
        std::string Expected;
        bool CtrlAltEuro = true;
    };
    const Row rows[] = {
        {"forty conversions with spaces", kDefaultSnapshot, Repeat("100E ", 40), Repeat("15,24 ", 40)},
        // Digits right after a result go on with it, so each amount starts
        // after a space; a backspace over the result leaves no amount.
        {"amounts right after the euro key", kDefaultSnapshot, "100E 100E 5E", "15,24 15,24 0,76"},
        {"words between conversions", kDefaultSnapshot, "abc 100E def 1E", "abc 15,24 def 0,15"},
        {"grouped results with the euro sign", Options(1, 1), Repeat("1000000E ", 5), Repeat("152 449,02 EUR ", 5)},
        {"the euro sign as a character", Options(0, 1), Repeat("1E ", 5), Repeat("0,15 EUR ", 5), false},
        {"a backspace typed ahead", kDefaultSnapshot, "100E\b1E", "15,21"},
        {"an amount right after the euro key", kDefaultSnapshot, "100E 42", "15,24 42"},
        {"three times 25 End x", kDefaultSnapshot, Repeat("25Ex", 3), "3,81x3,81x3,81x"},
        {"four times 100 End space", kDefaultSnapshot, Repeat("100E ", 4), Repeat("15,24 ", 4)},
    };
    // How many of the user's key events join the queue each time the
    // application takes one: all of them at once, or trickling in.
    const int userEventsPerTake[] = {1 << 20, 1, 2, 3, 7};
    // What the application's thread spends on each key event, held and
    // typed-again keys included: nothing, 150 ms a press, a stall of 900 ms
    // every seventh press, or a random, changing time.
    struct Cost {
        const char* What;
        std::function<uint32_t(const QueuedKey&)> Of;
    };
    int presses = 0;
    std::mt19937 random(17);
    const Cost costs[] = {
        {"free", nullptr},
        {"150 ms a press", [](const QueuedKey& key) { return key.Release ? 0u : 150u; }},
        {"a 900 ms stall every 7 presses",
         [&](const QueuedKey& key) { return !key.Release && ++presses % 7 == 0 ? 900u : 1u; }},
        {"random", [&](const QueuedKey&) { return static_cast<uint32_t>(random() % 400); }},
    };
    for (const Row& row : rows) {
        for (int perTake : userEventsPerTake) {
            for (const Cost& cost : costs) {
                SCOPED_TRACE(::testing::Message()
                             << row.What << ", " << perTake << " user events per key taken, " << cost.What);
                Application app(row.Settings, row.CtrlAltEuro);
                app.EventCost = cost.Of;
                std::string typed = row.Typed;
                for (char& c : typed)
                    if (c == '\b') c = '\x08';
                Application keys(row.Settings);  // only to turn the text into key events
                keys.Type(typed);
                std::deque<QueuedKey> user = keys.Queue;
                while (!user.empty() || !app.Queue.empty()) {
                    for (int i = 0; i < perTake && !user.empty(); ++i) {
                        app.Queue.push_back(user.front());
                        user.pop_front();
                    }
                    if (!app.Queue.empty()) app.TakeOne();
                }
                EXPECT_EQ(app.Text, row.Expected);
                for (const InjectedKey& sent : app.system.Injected) {
                    if (!sent.Replayed) continue;
                    EXPECT_EQ(sent.Extended, sent.VirtualKey == kEnd);
                }
                EXPECT_EQ(app.state.TypeAhead.SentCount, 0);
                EXPECT_EQ(app.state.TypeAhead.HeldCount, 0);
            }
        }
    }
}

// Synthesised keys that never come back (another program took them) hold
// the keys typed after them only for a while. Once part of the result came
// back, the first key after it shows the rest will not: it types the held
// keys again at once, before itself. When nothing came back, the keys
// queued ahead of the result may still be on their way: they are awaited
// until the application has taken no key for a whole patience.
TEST(TypeAhead, KeysThatNeverComeBackHoldTheKeyboardOnlyForAWhile) {
    // The result of 100 is 18 events: three backspaces, 1 5 , 2 4, Ctrl.
    for (std::size_t lostFrom : {0, 6, 17}) {  // all of it, from the first digit, only the last Ctrl release
        SCOPED_TRACE(lostFrom);
        Application app(kDefaultSnapshot);
        app.DropFrom = lostFrom;
        app.DropTo = 18;
        app.Type("100E 42");
        app.TakeAll();
        const std::string whileWaiting = app.Text;
        EXPECT_EQ(whileWaiting.find("42"), std::string::npos) << whileWaiting;
        std::string typedAfter;
        if (lostFrom == 0) {
            for (const char* key : {"x", "y"}) {  // each key taken is progress: the patience starts again
                app.system.Clock += kTypeAheadPatienceMs - 1;
                app.Type(key);
                app.TakeAll();
                EXPECT_EQ(app.Text, whileWaiting);
                typedAfter += key;
            }
            app.system.Clock += kTypeAheadPatienceMs;
        }
        app.Type("z");
        app.TakeAll();
        EXPECT_EQ(app.Text.substr(whileWaiting.size()), " 42" + typedAfter + "z");
        EXPECT_EQ(app.state.TypeAhead.SentCount, 0);
        EXPECT_EQ(app.state.TypeAhead.HeldCount, 0);
    }
}

// A window brought to the front while the result comes back: the keys
// already queued still reach this thread, and from the switch on none of
// the result's presses lands anywhere. A switch before the euro key is taken
// leaves the amount as it was.
TEST(TypeAhead, NoKeyOfAResultLandsOnceItsWindowHasLostTheKeyboard) {
    // 100 End is 8 events; its result 18 more.
    for (int switchAt = 0; switchAt <= 8 + 18; ++switchAt) {
        SCOPED_TRACE(switchAt);
        Application app(kDefaultSnapshot);
        app.Type("100E");
        for (int i = 0; i < switchAt + 6 && !app.Queue.empty(); ++i) app.TakeOne();  // the amount's 6 events first
        app.system.Foreground = false;
        const std::string atSwitch = app.Text;
        app.TakeAll();
        EXPECT_EQ(app.Text, switchAt <= 1 ? "100" : atSwitch);
        EXPECT_EQ(app.state.TypeAhead.SentCount, 0);
    }
}

// The system gives a result's keys to whichever window has the keyboard
// when they are sent: those that reach another application change nothing
// there (its presses are discarded, the releases pass), while other
// programs' synthesised keys still type. In the result's own window, the
// keys after a part that went elsewhere are not typed either: no wrong
// number is made of the rest.
TEST(TypeAhead, AResultsKeysTypeNothingOutsideTheirOwnWindow) {
    // 100 converted, the result's keys from..to going to another window.
    const auto convertDropping = [](Application& app, std::size_t from, std::size_t to) {
        app.DropFrom = from;
        app.DropTo = to;
        app.Type("100E");
        app.TakeAll();
    };
    Application typed(kDefaultSnapshot);
    convertDropping(typed, 0, 1000);
    ASSERT_FALSE(typed.system.Injected.empty());  // a result was sent, all of it elsewhere
    EXPECT_EQ(typed.Text, "100");
    Application other(kDefaultSnapshot);
    other.Type("ab");
    other.TakeAll();
    for (const InjectedKey& sent : typed.system.Injected)
        other.Queue.push_back({sent.VirtualKey, sent.Release, kResultScanCode, sent.Extended, false});
    other.Queue.push_back({'C', false, 0, false, false});
    other.Queue.push_back({'C', true, 0, false, false});
    other.TakeAll();
    EXPECT_EQ(other.Text, "abc");

    // The result of 100: three backspaces, 1 5 , 2 4, Ctrl; the 5 goes elsewhere.
    Application gap(kDefaultSnapshot);
    convertDropping(gap, 8, 10);
    EXPECT_EQ(gap.Text, "1");
    EXPECT_EQ(gap.state.TypeAhead.SentCount, 0);
}

// Keys typed before the confirmation box appeared wait for after it, like
// any key typed ahead of a result; only the keys pressed on the box answer
// it, and those pressed after the answer come after the result too.
TEST(TypeAhead, KeysTypedAheadOfTheQuestionComeAfterItAndDoNotAnswerIt) {
    struct Row {
        const char* What;
        std::string TypedAhead;
        std::string OnTheBox;
        std::string Expected;
        bool ReadOnceTheBoxRuns = false;
    };
    const Row rows[] = {
        {"Yes", " 200", " ", "15,24 200"},
        {"Yes, the keys typed ahead read behind the mark", " 200", " ", "15,24 200", true},
        {"No, the keys typed ahead read behind the mark", " 200", "n", "100 200", true},
        {"No", " 200", "n", "100 200"},
        {"Return, then more keys", " 200", "\rxy", "15,24 200xy"},
        {"an amount typed ahead is converted after", " 5E", " ", "15,24 0,76"},
        {"nothing typed ahead", "", " ", "15,24"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.What);
        SettingsSnapshot settings = kDefaultSnapshot;
        settings.ConfirmOn = 1;
        Application app(settings);
        app.OpenBoxWhileAsking();
        Application box(settings);  // only to turn the text into key events
        std::string onTheBox = row.OnTheBox;
        if (onTheBox[0] == '\r') onTheBox[0] = ' ';
        box.Type(onTheBox);
        if (row.OnTheBox[0] == '\r') box.Queue[0].VirtualKey = box.Queue[1].VirtualKey = kVkReturn;
        app.PressedOnTheBox = box.Queue;
        app.Type("100E");
        if (row.ReadOnceTheBoxRuns) {
            box.Queue.clear();
            box.Type(row.TypedAhead);
            app.ReadOnceTheBoxRuns = box.Queue;
        } else {
            app.Type(row.TypedAhead);
        }
        app.TakeAll();
        EXPECT_EQ(app.Text, row.Expected);
        EXPECT_EQ(app.state.TypeAhead.SentCount, 0);
        EXPECT_EQ(app.state.TypeAhead.HeldCount, 0);
    }
}

// More keys typed ahead than the record can hold: none is lost, and the
// record never grows past its size.
TEST(TypeAhead, MoreKeysAheadThanTheRecordHoldsAreAllTyped) {
    Application app(kDefaultSnapshot);
    app.Type("100E");
    const int letters = kHeldKeyCapacity;  // twice as many events as there is room for
    app.Type(std::string(static_cast<std::size_t>(letters), 'a'));
    int received = 0;
    while (!app.Queue.empty()) {
        const std::size_t before = app.Text.size();
        app.TakeOne();
        if (app.Text.size() > before && app.Text.back() == 'a') ++received;
        ASSERT_LE(app.state.TypeAhead.HeldCount, kHeldKeyCapacity);
    }
    EXPECT_EQ(received, letters);
    EXPECT_EQ(app.state.TypeAhead.SentCount, 0);
    EXPECT_EQ(app.state.TypeAhead.HeldCount, 0);
}

// A look at the queue (HC_NOREMOVE) is not the key arriving: it neither
// holds the key nor takes it as a synthesised one coming back.
TEST(TypeAhead, ALookAtTheQueueChangesNothing) {
    Application app(kDefaultSnapshot);
    app.Type("100E 1");
    for (int i = 0; i < 8; ++i) app.TakeOne();  // the amount and the euro key, down and up
    const uint16_t sent = app.state.TypeAhead.SentCount;
    const uint16_t held = app.state.TypeAhead.HeldCount;
    for (const QueuedKey& key : app.Queue)
        EXPECT_EQ(HandleKeyEvent(app.state, app.platform, 3, key.VirtualKey,
                                 key.Release ? static_cast<intptr_t>(0xC0000001u) : 1),
                  0);
    EXPECT_EQ(app.state.TypeAhead.SentCount, sent);
    EXPECT_EQ(app.state.TypeAhead.HeldCount, held);
    app.TakeAll();
    EXPECT_EQ(app.Text, "15,24 1");
}

}  // namespace
