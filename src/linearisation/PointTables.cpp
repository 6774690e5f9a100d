/*
 * Empties the linearisation and cold-junction tables by resetting their counts, and tests whether
 * a fit can resolve a table. It also finds the smallest and largest Y. One template walks the
 * values for both extremes, picking by the comparison it is given.
 */
#include "linearisation/PointTables.h"

#include "linearisation/LeastSquares.h"
#include "model/Definice.h"

void EmptyPoleLnTb()
{
    // Only the count is reset; the old points stay in the arrays beyond it.
    PoleLnTb.Count = 0;
}

void EmptyPoleKPoln()
{
    PoleKPoln.Count = 0;
}

bool TableUnresolvable(const double* x, int32_t count, int32_t capacity)
{
    if (count < 2 || count > capacity)
        return true;
    const auto [xMin, xMax] = ValueSpan(x, count);
    // For example, 3 rows whose X are all 5 give xMin == xMax, so the table is refused even though
    // it has enough rows.
    return xMin == xMax;
}

namespace {

template <typename Better>
double Extreme(const double* y, int32_t count, Better better)
{
    if (count < 2)
        return 0;
    double extreme = y[0];
    for (int32_t i = 1; i < count; ++i) {
        if (better(y[i], extreme))
            extreme = y[i];
    }
    return extreme;
}

} // namespace

double SmallestOf(const double* y, int32_t count)
{
    return Extreme(y, count, [](double a, double b) { return a < b; });
}

double LargestOf(const double* y, int32_t count)
{
    return Extreme(y, count, [](double a, double b) { return a > b; });
}
