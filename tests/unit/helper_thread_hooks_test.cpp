#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "helper/thread_hooks.h"

namespace {

constexpr uint32_t kHelperProcess = 900;

ThreadCandidate Thread64(uint32_t threadId, uint64_t created, uint32_t processId = 50) {
    return {threadId, created, processId, ProcessWidth::Bits64};
}

TEST(HelperThreadHooks, OnlyThreadsOfOther64BitProcessesThatCanBeExamined) {
    HookedThreadTable table = {};
    ASSERT_TRUE(RecordHookedThread(table, 7, 1000, 0x70));
    struct Row {
        const char* What;
        ThreadCandidate Candidate;
        HookChoice Expected;
    };
    const Row rows[] = {
        {"a 64-bit process's thread", Thread64(8, 2000), HookChoice::Hook},
        {"a 32-bit process's thread", {8, 2000, 50, ProcessWidth::Bits32}, HookChoice::Not64Bit},
        {"a process that cannot be opened", {8, 2000, 50, ProcessWidth::Unknown}, HookChoice::CannotTell},
        {"a thread whose creation time is unknown", Thread64(8, 0), HookChoice::CannotTell},
        {"no thread", Thread64(0, 2000), HookChoice::CannotTell},
        {"the helper itself", Thread64(8, 2000, kHelperProcess), HookChoice::OwnProcess},
        {"a thread hooked already", Thread64(7, 1000), HookChoice::AlreadyHooked},
        {"a new thread that got a hooked one's id", Thread64(7, 1500), HookChoice::Hook},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.What);
        EXPECT_EQ(ChooseThreadHook(table, row.Candidate, kHelperProcess), row.Expected);
    }
}

TEST(HelperThreadHooks, EveryWindowEventOfOneThreadGivesItOneHook) {
    // The events of one desktop: several windows per thread, foreground and
    // focus changes, and a thread that ends and whose id comes back.
    struct Event {
        uint32_t ThreadId;
        uint64_t Created;
    };
    const Event events[] = {{10, 1}, {10, 1}, {11, 2}, {10, 1}, {11, 2}, {12, 3}, {10, 4}, {10, 4}, {12, 3}};
    HookedThreadTable table = {};
    std::vector<Event> hooked;
    for (const Event& event : events) {
        const ThreadCandidate candidate = Thread64(event.ThreadId, event.Created);
        if (ChooseThreadHook(table, candidate, kHelperProcess) != HookChoice::Hook) continue;
        hooked.push_back(event);
        ASSERT_TRUE(RecordHookedThread(table, event.ThreadId, event.Created, event.ThreadId * 16));
    }
    ASSERT_EQ(hooked.size(), 4u);  // 10, 11, 12, and the new thread 10
    EXPECT_EQ(hooked[3].Created, 4u);
    EXPECT_EQ(table.Count, 3);  // the ended thread's entry was replaced
}

bool RunningIfEven(void*, const HookedThread& entry) { return entry.ThreadId % 2 == 0; }
void Collect(void* context, const HookedThread& entry) {
    static_cast<std::vector<uint32_t>*>(context)->push_back(entry.ThreadId);
}

TEST(HelperThreadHooks, AFullTableTakesNoMoreUntilEndedThreadsAreForgotten) {
    HookedThreadTable table = {};
    for (uint32_t i = 1; i <= kHookedThreadCapacity; ++i) ASSERT_TRUE(RecordHookedThread(table, i, i, i));
    const ThreadCandidate newcomer = Thread64(5000, 77);
    EXPECT_EQ(ChooseThreadHook(table, newcomer, kHelperProcess), HookChoice::TableFull);
    EXPECT_FALSE(RecordHookedThread(table, 5000, 77, 1));
    // A thread already in the table is still recognised, and one that took
    // an ended thread's id can still take its place.
    EXPECT_EQ(ChooseThreadHook(table, Thread64(3, 3), kHelperProcess), HookChoice::AlreadyHooked);
    EXPECT_EQ(ChooseThreadHook(table, Thread64(3, 99), kHelperProcess), HookChoice::Hook);

    std::vector<uint32_t> forgotten;
    EXPECT_EQ(ForgetEndedThreads(table, RunningIfEven, Collect, &forgotten), kHookedThreadCapacity / 2);
    EXPECT_EQ(forgotten.size(), static_cast<std::size_t>(kHookedThreadCapacity / 2));
    EXPECT_EQ(forgotten.front(), 1u);
    EXPECT_EQ(table.Count, kHookedThreadCapacity / 2);
    for (int i = 0; i < table.Count; ++i) EXPECT_EQ(table.Entries[i].ThreadId % 2, 0u);
    EXPECT_EQ(ChooseThreadHook(table, Thread64(4, 4), kHelperProcess), HookChoice::AlreadyHooked);
    EXPECT_EQ(ChooseThreadHook(table, newcomer, kHelperProcess), HookChoice::Hook);
    EXPECT_TRUE(RecordHookedThread(table, 5000, 77, 1));
}

TEST(HelperThreadHooks, WindowEventsThatPointAtAThread) {
    struct Row {
        uint32_t Event;
        int32_t Object;
        int32_t Child;
        bool Expected;
    };
    const Row rows[] = {
        {kEventSystemForeground, 0, 0, true},
        {kEventObjectFocus, -4, 0, true},    // the client area took the focus
        {kEventObjectCreate, 0, 0, true},    // a window
        {kEventObjectCreate, -4, 0, false},  // a part of one
        {kEventObjectCreate, 0, 3, false},   // a child element
        {kEventObjectCreate, -1, 0, false},  // the system menu
        {0x8001, 0, 0, false},               // destroyed
        {0x800C, 0, 0, false},               // name changed
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Event);
        EXPECT_EQ(IsThreadEvent(row.Event, row.Object, row.Child), row.Expected);
    }
}

}  // namespace
