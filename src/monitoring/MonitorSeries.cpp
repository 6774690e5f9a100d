/*
 * Keeps the run's PV points in a bounded list and refits the value-axis range around them after
 * each added point.
 */
#include "monitoring/MonitorSeries.h"

#include <algorithm>
#include <cmath>

void TMonitorSeries::AddPoint(double x, double y, int maxCount, double startY, double endY, uint8_t unitCode)
{
    if (!points_.isEmpty() && points_.size() >= maxCount)
        points_.removeFirst();
    points_.append(QPointF(x, y));
    unitCode_ = unitCode;

    double ymin = points_.front().y();
    double ymax = ymin;
    for (const QPointF& p : points_) {
        ymin = std::min(ymin, p.y());
        ymax = std::max(ymax, p.y());
    }
    const double a = std::fabs((endY - startY) * 0.005);
    const double s = std::fabs(ymax - ymin);
    // E.g. a PV range of 0..100 gives a = 0.5; points 10.0 and 10.2 give s = 0.2, a margin of 0.15
    // and an axis of 9.85..10.35, while a spread of 2 gives a margin of 0.06.
    double margin = a > s ? std::fabs(a - s) / 2 : std::fabs(s * 0.03);
    if (margin == 0)
        margin = 1;
    const double low = ymin - margin;
    const double high = ymax + margin;
    if (std::isfinite(low) && std::isfinite(high)) {
        axisMin_ = low;
        axisMax_ = high;
    }
}
