// The Tools page's arithmetic where a double meets an integer or a bit
// pattern.

#include "model/ModelTables.h"
#include "monitoring/Diagnostics.h"

#include <gtest/gtest.h>
#include <cmath>
#include <limits>

namespace {

// Relative 0..1 maps to 0..100 percent, clamped at both ends. 0.004 gives 0.4, rounded to 0, and
// 0.995 gives 99.5, rounded to 100. NaN and ±inf give 0.
TEST(DiagnosticsArithmetic, TheGaugeStaysWithinItsSpanAndShowsNothingForANonFiniteValue)
{
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        double relative;
        int percent;
    } cases[] = {
        {0.5, 50}, {0.004, 0}, {0.995, 100}, {1.125, 100}, {-0.03125, 0}, {1e300, 100},
        {NAN, 0},  {inf, 0},   {-inf, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GaugePercent(c.relative), c.percent) << c.relative;
}

// 360 tens of seconds at firmware 160 is 3600 s. Products beyond int32 are clamped to its max or
// min, not wrapped.
TEST(DiagnosticsArithmetic, WorkingTimeInTensOfSecondsSaturates)
{
    constexpr int32_t max = std::numeric_limits<int32_t>::max();
    constexpr int32_t min = std::numeric_limits<int32_t>::min();
    EXPECT_EQ(WorkingTimeSeconds(360, 160), 3600);
    EXPECT_EQ(WorkingTimeSeconds(max / 10 + 1, 160), max);
    EXPECT_EQ(WorkingTimeSeconds(min / 10 - 1, 169), min);
    EXPECT_EQ(WorkingTimeSeconds(max, 170), max);
}

// Below 190, the sign bit of the pattern decides: 0.0 is active, -0.0 (0x80000000) is not. From
// 190, -200 is inactive while -5 and 127.5 are active. The range is in amperes (4..20 mA nominal,
// 3..25 mA test).
TEST(DiagnosticsArithmetic, TheTestModeIsTheSignBitBelow190AndTheMagnitudeFrom190)
{
    TOutputRangeRecord range;
    range.NominalLow = 0.004;
    range.NominalHigh = 0.02;
    range.TestLow = 0.003;
    range.TestHigh = 0.025;
    const struct {
        double value;
        uint32_t pattern;
        int firmware;
        bool active;
    } cases[] = {
        {0.0, 0x00000000u, 185, true},   {-0.0, 0x80000000u, 185, false}, {-200.0, 0xC3480000u, 160, false},
        {-200.0, 0xC3480000u, 190, false}, {-5.0, 0xC0A00000u, 195, true}, {127.5, 0x42FF0000u, 190, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TestReadingFromWire(c.value, c.pattern, c.firmware, range, 1.0, 0.0).Active, c.active)
            << c.value << " " << c.firmware;
}

} // namespace
