#include "platform/Clock.h"

#include <gtest/gtest.h>
#include <vector>

TEST(VirtualTime, TimersFireInOrderOfDueTimeAndFollowTheirSettings)
{
    VirtualTime::Enable(1000);
    std::vector<std::pair<char, qint64>> fired;
    TTimer fast(nullptr, 30, false), slow(nullptr, 50, false);
    fast.OnTimer = [&] { fired.push_back({'f', TickCount()}); };
    slow.OnTimer = [&] {
        fired.push_back({'s', TickCount()});
        fast.SetEnabled(false); // a timer may stop another from its handler
    };
    fast.SetEnabled(true);
    slow.SetEnabled(true);
    VirtualTime::Advance(100);
    const std::vector<std::pair<char, qint64>> expected = {{'f', 1030}, {'s', 1050}, {'s', 1100}};
    EXPECT_EQ(fired, expected);
    EXPECT_EQ(TickCount(), 1100);

    // Enabling an enabled timer keeps its period; a new interval restarts it.
    fired.clear();
    VirtualTime::Advance(20);  // 1120, slow due at 1150
    slow.SetEnabled(true);
    VirtualTime::Advance(30);  // 1150
    ASSERT_EQ(fired.size(), 1u);
    slow.SetInterval(40);      // due at 1190 now
    VirtualTime::Advance(39);
    EXPECT_EQ(fired.size(), 1u);
    MSecDelay(1);
    EXPECT_EQ(fired.back(), std::make_pair('s', qint64(1190)));
    VirtualTime::Disable();
}

// A handler that waits (MSecDelay, as the request engine does while it
// drains a port) moves time past the end of the Advance that fired it; the
// clock then goes on from there, and the timers due meanwhile fire late, in
// order.
TEST(VirtualTime, AWaitInsideATimerHandlerNeverTurnsTheClockBack)
{
    VirtualTime::Enable(0);
    std::vector<std::pair<char, qint64>> fired;
    TTimer waiting(nullptr, 10, false), other(nullptr, 15, false);
    waiting.OnTimer = [&] {
        fired.push_back({'w', TickCount()});
        waiting.SetEnabled(false);
        MSecDelay(100);
    };
    other.OnTimer = [&] {
        fired.push_back({'o', TickCount()});
        other.SetEnabled(false);
    };
    waiting.SetEnabled(true);
    other.SetEnabled(true);
    VirtualTime::Advance(20);
    const std::vector<std::pair<char, qint64>> expected = {{'w', 10}, {'o', 15}};
    EXPECT_EQ(fired, expected);
    EXPECT_EQ(TickCount(), 110);
    VirtualTime::Advance(5);
    EXPECT_EQ(TickCount(), 115);
    VirtualTime::Disable();
}
