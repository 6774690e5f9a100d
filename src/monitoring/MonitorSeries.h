#pragma once
// The PV history of a monitoring run, as the graph window shows it: the
// points (X the cycle's date-time, Y the PV), the range of the value axis and
// the unit of the watched transmitter. The cycle keeps it; the graph window
// only draws it.

#include <QList>
#include <QPointF>
#include <cstdint>

class TMonitorSeries {
public:
    // Removes every point; the axis range and the unit stay.
    void Clear() { points_.clear(); }

    // Adds the point of one successful PV read. With `maxCount` points held
    // already the oldest goes first. Then the value axis is fitted to the
    // points: it spans at least 0.5 % of the transmitter's PV range
    // (startY .. endY), centred on the data, and otherwise the data with 3 %
    // of their spread on each side; a range of no width at all (a PV range
    // 0 .. 0 and a constant PV) gets a margin of 1. A range that is not
    // finite leaves the axis as it was.
    void AddPoint(double x, double y, int maxCount, double startY, double endY, uint8_t unitCode);

    const QList<QPointF>& Points() const { return points_; }
    double AxisMin() const { return axisMin_; }
    double AxisMax() const { return axisMax_; }
    uint8_t UnitCode() const { return unitCode_; }

private:
    QList<QPointF> points_;
    double axisMin_ = 0;
    double axisMax_ = 1;
    uint8_t unitCode_ = 0;
};
