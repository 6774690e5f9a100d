/*
 * Widens a flat error axis by moving each bound outwards in steps of a tenth of its own magnitude,
 * until the span reaches 2e-4 or the step cap is hit.
 */
#include "linearisation/GraphAxis.h"

#include <cmath>

TAxisRange WidenErrorAxis(double min, double max)
{
    constexpr double kMinimumSpan = 2e-4;
    constexpr int kMaximumSteps = 100000;
    TAxisRange range{min, max, 0};
    while (std::fabs(range.Max - range.Min) < kMinimumSpan && range.Steps < kMaximumSteps) {
        range.Min -= std::fabs(0.1 * range.Min);
        range.Max += std::fabs(0.1 * range.Max);
        ++range.Steps;
    }
    return range;
}
