/*
 * Checks how TMonitorSeries keeps its points and sets its value axis. Each AddPoint takes x, the
 * PV, the largest point count, the PV range and a unit code. Data spread less than half a percent
 * of the PV range get a span that wide, centred on them; otherwise the data are widened by 3 % of
 * their spread on each side.
 */
#include "monitoring/MonitorSeries.h"

#include <gtest/gtest.h>
#include <limits>
#include <vector>

namespace {

TEST(MonitorSeries, ValueAxisSpansHalfAPercentOfThePvRangeOrTheDataWithThreePercent)
{
    // PV range -50 .. 150: half a percent is 1.0.
    struct Case {
        std::vector<double> pvs;
        double low, high;
    } cases[] = {
        {{20.0}, 19.5, 20.5},
        {{20.0, 20.4}, 19.7, 20.7},
        {{20.0, 21.0}, 19.97, 21.03}, // spread equal to the half percent
        {{20.0, 30.0}, 19.7, 30.3},
        {{30.0, 20.0, 25.0}, 19.7, 30.3},
    };
    for (const Case& c : cases) {
        TMonitorSeries series;
        double x = 46370.0;
        for (double pv : c.pvs)
            series.AddPoint(x += 0.00002, pv, 200, -50, 150, 32);
        // For {20.0, 20.4} the spread of 0.4 is under 1.0, so the axis centres 1.0 on 20.2, giving
        // 19.7 .. 20.7; for {20, 30} the spread of 10 adds 0.3 on each side.
        EXPECT_NEAR(series.AxisMin(), c.low, 1e-9) << c.pvs.size();
        EXPECT_NEAR(series.AxisMax(), c.high, 1e-9) << c.pvs.size();
        EXPECT_EQ(series.UnitCode(), 32);
    }
}

TEST(MonitorSeries, AConstantPvOnAnEmptyPvRangeGetsAMarginOfOne)
{
    TMonitorSeries series;
    series.AddPoint(1, 5, 200, 0, 0, 32);
    series.AddPoint(2, 5, 200, 0, 0, 32);
    // A zero-width PV range gives no half-percent span, so a constant PV of 5 gets one unit on
    // each side.
    EXPECT_EQ(series.AxisMin(), 4);
    EXPECT_EQ(series.AxisMax(), 6);
}

TEST(MonitorSeries, AValueThatIsNoNumberLeavesTheAxisAsItWas)
{
    TMonitorSeries series;
    series.AddPoint(1, 20, 200, -50, 150, 32);
    // The infinite range end leaves the axis at the first point's 19.5 .. 20.5, yet the point is
    // still stored.
    series.AddPoint(2, 20, 200, std::numeric_limits<double>::infinity(), 150, 32);
    EXPECT_EQ(series.AxisMin(), 19.5);
    EXPECT_EQ(series.AxisMax(), 20.5);
    EXPECT_EQ(series.Points().size(), 2);
}

TEST(MonitorSeries, AtTheCountTheOldestPointGoesAndClearKeepsTheAxis)
{
    TMonitorSeries series;
    for (int i = 1; i <= 21; ++i)
        series.AddPoint(i, 100 + i, 20, -50, 150, 7);
    ASSERT_EQ(series.Points().size(), 20);
    EXPECT_EQ(series.Points().front(), QPointF(2, 102));
    EXPECT_EQ(series.Points().back(), QPointF(21, 121));
    // The axis follows the points held, not those dropped.
    EXPECT_NEAR(series.AxisMin(), 102 - 19 * 0.03, 1e-9);

    // Clear empties the points but keeps the axis, and later points are stored as usual.
    const double low = series.AxisMin();
    series.Clear();
    EXPECT_TRUE(series.Points().isEmpty());
    EXPECT_EQ(series.AxisMin(), low);
    series.AddPoint(30, 50, 20, -50, 150, 7);
    EXPECT_EQ(series.Points().size(), 1);
}

} // namespace
