/*
 * Checks WidenErrorAxis. It moves each bound outwards by a tenth of its own magnitude per step
 * until the span reaches 2e-4. For example, 1e-4 .. 1.5e-4 needs six steps, ending at 1e-4·0.9^6 =
 * 5.31441e-5 and 1.5e-4·1.1^6 = 2.6573415e-4; five steps give only 1.825e-4.
 */
#include "linearisation/GraphAxis.h"

#include <gtest/gtest.h>

TEST(ErrorAxis, WideningGrowsEachBoundByItsOwnMagnitude)
{
    struct Case {
        double min, max;
        int steps;
        double wideMin, wideMax;
    } cases[] = {
        {-1e-5, 1e-5, 25, -1.0834706e-4, 1.0834706e-4},
        {1e-4, 1.5e-4, 6, 5.31441e-5, 2.6573415e-4},
        {0, 1e-6, 56, 0, 2.0796506e-4},
        {0, 0, 100000, 0, 0}, // nothing to grow: every step is taken
        {-1, 1, 0, -1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.min << " .. " << c.max);
        const TAxisRange r = WidenErrorAxis(c.min, c.max);
        EXPECT_EQ(r.Steps, c.steps);
        EXPECT_NEAR(r.Min, c.wideMin, 5e-12); // 8 digits
        EXPECT_NEAR(r.Max, c.wideMax, 5e-12);
    }
}
