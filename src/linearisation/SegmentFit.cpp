#include "linearisation/SegmentFit.h"

#include "linearisation/PointTables.h"
#include "model/Definice.h"
#include "model/Konverze.h"
#include "model/LinTabulky.h"
#include "model/ModelTables.h"
#include "platform/NumberFormat.h"
#include "texts/Retezce.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// Start and end of LinPom's span, by the layout of LinCoef's element 0.
double& StartX() { return LinPom.LinCoef[3][0]; }
double& EndX() { return LinPom.LinCoef[2][0]; }
double& StartY() { return LinPom.LinCoef[1][0]; }
double& EndY() { return LinPom.LinCoef[0][0]; }

// Display-unit X = factor x transmitter-unit X for the input range.
double DisplayFactor(uint8_t rangeIndex)
{
    const TInputRangeRecord* range = InputRange(rangeIndex);
    return range ? range->DisplayScale / DecimalDivisor(range->Flags) : 1;
}

// A cubic fitted on display-unit X as a cubic on transmitter-unit X; the
// identity y = x when that overflows or turns invalid.
TFitCoefficients ToTransmitterUnits(TFitCoefficients c, double s)
{
    c.C[1] *= s;
    c.C[2] *= s * s;
    c.C[3] *= s * s * s;
    for (double v : c.C) {
        if (!std::isfinite(v))
            return TFitCoefficients{{0, 1, 0, 0}};
    }
    return c;
}

void StoreSegment(int s, const TFitCoefficients& c)
{
    for (int k = 0; k < 4; ++k)
        LinPom.LinCoef[k][s] = c.C[k];
}

// Segment s's stored cubic at x (transmitter units).
double SegmentValue(int s, double x)
{
    const auto& a = LinPom.LinCoef;
    return a[0][s] + a[1][s] * x + a[2][s] * x * x + a[3][s] * x * x * x;
}

TFitCoefficients FitSegment(const TSegment& segment)
{
    TFitPoints points;
    for (int i = 0; i < segment.Count; ++i) {
        points.X[i] = segment.Points[i].X;
        points.Y[i] = segment.Points[i].Y;
    }
    return FitPolynomial(points, segment.Count);
}

// Cuts the span X0..X1 (transmitter units) into the eight segments' bounds
// in display units and enters every table row into each segment whose
// bounds, widened by 5 % of its width, hold it.
void DistributeRows(TSegmentPointSet& set, uint8_t rangeIndex, double x0, double x1)
{
    const double w = (x1 - x0) / 8;
    set.Segments[1].Lower = ToDisplayUnitsOfRange(rangeIndex, x0);
    set.Segments[8].Upper = ToDisplayUnitsOfRange(rangeIndex, x1);
    for (int j = 1; j < SegmentCount; ++j) {
        const double b = ToDisplayUnitsOfRange(rangeIndex, x0 + j * w);
        set.Segments[j].Upper = b;
        set.Segments[j + 1].Lower = b;
    }
    for (int s = 1; s <= SegmentCount; ++s) {
        const TSegment& seg = set.Segments[s];
        const double m = std::fabs((seg.Upper - seg.Lower) * 0.05);
        for (int i = 0; i < PoleLnTb.Count; ++i) {
            const double x = PoleLnTb.X[i];
            if (seg.Lower - m <= x && x <= seg.Upper + m) {
                const bool inside = seg.Lower <= x && x <= seg.Upper;
                AddSegmentPoint(set, s, x, PoleLnTb.Y[i], i + 1, inside ? spInside : spMargin);
            }
        }
    }
    SortAllSegments(set);
}

// Boundary j has data on both sides when segment j's last point and segment
// j + 1's first point both lie within 0.1 % of the width from it.
bool BoundaryHasData(const TSegmentPointSet& set, int j)
{
    const TSegment& below = set.Segments[j];
    const TSegment& above = set.Segments[j + 1];
    return below.Count > 0
        && below.Points[below.Count - 1].X > below.Upper - std::fabs((below.Upper - below.Lower) * 0.001)
        && above.Count > 0
        && above.Points[0].X < above.Lower + std::fabs((above.Upper - above.Lower) * 0.001);
}

void BorrowPoints(TSegmentPointSet& set, int n)
{
    for (int s = 1; s <= SegmentCount; ++s) {
        const TSegment& seg = set.Segments[s];
        while (seg.Count < 2 && seg.Count < n) {
            bool added = BorrowFromLowerSegments(set, s);
            if (seg.Count < 2 && seg.Count < n)
                added = BorrowFromUpperSegments(set, s) || added;
            if (!added)
                break;
        }
    }
    SortAllSegments(set);
}

// Half of a gap at one end of segment `j` (its upper end, or its lower one),
// where its cubic gives `own` and the neighbour's `other`: the segment's last
// boundary or continuity point of that end (the first, at the lower end)
// moves by `h` towards `mean`; without one, a continuity point at the bound
// takes the neighbour's value.
void MeetNeighbour(TSegmentPointSet& set, int j, bool upperEnd, double own, double other, double mean, double h)
{
    TSegment& seg = set.Segments[j];
    const int32_t boundary = upperEnd ? spUpperBoundary : spLowerBoundary;
    const int32_t continuity = upperEnd ? spUpperContinuity : spLowerContinuity;
    for (int k = 0; k < seg.Count; ++k) {
        TSegmentPoint& p = seg.Points[upperEnd ? seg.Count - 1 - k : k];
        if (p.Kind == boundary || p.Kind == continuity) {
            p.Y = mean < own ? p.Y - h : p.Y + h;
            p.Kind = continuity;
            return;
        }
    }
    AddSegmentPoint(set, j, upperEnd ? seg.Upper : seg.Lower, other, 0, continuity);
}

// One correction pass over the seven inner boundaries: where the two
// neighbouring cubics differ by more than 1e-4 of the table's Y span, the
// boundary (or continuity) point on each side moves by half the gap towards
// the two cubics' mean, or a continuity point is added. True when a gap was
// found.
bool CloseGaps(TSegmentPointSet& set, uint8_t rangeIndex)
{
    const double tolerance = std::fabs((MaxYBodyLin() - MinYBodyLin()) * 0.0001);
    bool gap = false;
    for (int j = 1; j < SegmentCount; ++j) {
        const double xb = FromDisplayUnitsOfRange(rangeIndex, set.Segments[j].Upper);
        const double yL = SegmentValue(j, xb);
        const double yU = SegmentValue(j + 1, xb);
        if (!(std::fabs(yU - yL) > tolerance))
            continue;
        gap = true;
        const double h = std::fabs(yU - yL) / 2;
        const double mean = (yU + yL) / 2;

        MeetNeighbour(set, j, true, yL, yU, mean, h);
        MeetNeighbour(set, j + 1, false, yU, yL, mean, h);
    }
    return gap;
}

void FillErrors(TLinFitResult& result, uint8_t rangeIndex)
{
    const double x0 = StartX();
    const double w = (EndX() - x0) / 8;
    result.MinError = 100000.0;
    result.MaxError = 0;
    result.MinErrorRow = 1;
    result.MaxErrorRow = 1;
    for (int i = 0; i < PoleLnTb.Count; ++i) {
        const double xt = FromDisplayUnitsOfRange(rangeIndex, PoleLnTb.X[i]);
        // A row on a boundary belongs to the lower segment; rows outside the
        // span to the first or the last.
        int d = 1;
        while (d < SegmentCount && !(x0 + w * d >= xt))
            ++d;
        const double err = PoleLnTb.Y[i] - SegmentValue(d, xt);
        result.Errors.append(QPointF(PoleLnTb.X[i], err));
        TakeErrorExtremes(result, err, i + 1);
    }
    const QString unit = UnitName(LinPom.UnitCode).left(8);
    auto caption = [&unit](int textId, double value) {
        return ProgramText(textId)
            + QStringLiteral("  %1 [%2]").arg(LocalizeDecimal(FormatC("%.*g", 5, value)), unit);
    };
    result.MinErrorCaption = caption(txMinimumError, result.MinError);
    result.MaxErrorCaption = caption(txMaximumError, result.MaxError);
}

// The extreme of the stored curve by `better`, sampled as MinY_Lin describes.
template <typename Better>
double CurveExtreme(double start, Better better)
{
    const double x0 = StartX();
    const double w = (EndX() - x0) / 8;
    double extreme = start;
    for (int j = 1; j <= SegmentCount; ++j) {
        const double from = x0 + (j - 1) * w;
        const double step = (x0 + j * w - from) / 1000;
        double x = from;
        for (int k = 0; k < 1000; ++k) {
            x += step;
            const double y = SegmentValue(j, x);
            if (better(y, extreme))
                extreme = y;
        }
    }
    return extreme;
}

bool Less(double a, double b) { return a < b; }
bool Greater(double a, double b) { return a > b; }

} // namespace

void SortSegmentPoints(TSegment& segment)
{
    for (int end = segment.Count - 1; end > 0; --end) {
        bool exchanged = false;
        for (int i = 0; i < end; ++i) {
            if (segment.Points[i].X > segment.Points[i + 1].X) {
                std::swap(segment.Points[i], segment.Points[i + 1]);
                exchanged = true;
            }
        }
        if (!exchanged)
            break;
    }
}

void SortAllSegments(TSegmentPointSet& set)
{
    for (int s = 1; s <= SegmentCount; ++s)
        SortSegmentPoints(set.Segments[s]);
}

void AddSegmentPoint(TSegmentPointSet& set, int segment, double x, double y, int32_t index, int32_t kind)
{
    if (segment < 1 || segment > SegmentCount)
        return;
    TSegment& seg = set.Segments[segment];
    if (seg.Count >= SegmentPointCapacity)
        return;
    seg.Points[seg.Count++] = TSegmentPoint{x, y, index, kind};
    SortSegmentPoints(seg);
}

void CopySegmentPoint(TSegmentPointSet& set, int from, int point, int to, int32_t kind)
{
    if (from < 1 || from > SegmentCount || to < 1 || to > SegmentCount)
        return;
    const TSegment& source = set.Segments[from];
    if (point < 1 || point > source.Count)
        return;
    const TSegmentPoint p = source.Points[point - 1];
    AddSegmentPoint(set, to, p.X, p.Y, p.Index, kind);
}

void AddBoundaryPoint(TSegmentPointSet& set, int j)
{
    if (j < 1 || j >= SegmentCount)
        return;
    SortAllSegments(set);

    const TSegmentPoint* lower = nullptr;
    for (int s = j; s >= 1 && !lower; --s) {
        const TSegment& seg = set.Segments[s];
        for (int i = seg.Count - 1; i >= 0 && !lower; --i) {
            if (seg.Points[i].Kind == spInside)
                lower = &seg.Points[i];
        }
    }
    if (!lower) {
        if (set.Segments[1].Count == 0)
            return;
        lower = &set.Segments[1].Points[0];
    }
    const TSegmentPoint* upper = nullptr;
    for (int s = j + 1; s <= SegmentCount && !upper; ++s) {
        const TSegment& seg = set.Segments[s];
        for (int i = 0; i < seg.Count && !upper; ++i) {
            if (seg.Points[i].Kind == spInside)
                upper = &seg.Points[i];
        }
    }
    if (!upper) {
        const TSegment& last = set.Segments[SegmentCount];
        if (last.Count == 0)
            return;
        upper = &last.Points[last.Count - 1];
    }

    const double xl = lower->X, yl = lower->Y, xu = upper->X, yu = upper->Y;
    const double b = set.Segments[j].Upper;
    double yb;
    if (xu == xl) {
        yb = (yu + yl) / 2;
    } else {
        const double k = (yu - yl) / (xu - xl);
        yb = k * b + (yl - k * xl);
    }
    AddSegmentPoint(set, j, b, yb, 0, spUpperBoundary);
    AddSegmentPoint(set, j + 1, b, yb, 0, spLowerBoundary);
}

bool BorrowFromLowerSegments(TSegmentPointSet& set, int s)
{
    if (s < 1 || s > SegmentCount)
        return false;
    const TSegment& seg = set.Segments[s];
    const double first = seg.Count > 0 ? seg.Points[0].X : seg.Lower;
    for (int from = s - 1; from >= 1; --from) {
        const TSegment& source = set.Segments[from];
        for (int i = source.Count - 1; i >= 0; --i) {
            const double x = source.Points[i].X;
            if (x + std::fabs(0.005 * x) < first) {
                CopySegmentPoint(set, from, i + 1, s, spBorrowed);
                return true;
            }
        }
    }
    return false;
}

bool BorrowFromUpperSegments(TSegmentPointSet& set, int s)
{
    if (s < 1 || s > SegmentCount)
        return false;
    const TSegment& seg = set.Segments[s];
    const double last = seg.Count > 0 ? seg.Points[seg.Count - 1].X : seg.Upper;
    for (int from = s + 1; from <= SegmentCount; ++from) {
        const TSegment& source = set.Segments[from];
        for (int i = 0; i < source.Count; ++i) {
            const double x = source.Points[i].X;
            if (x - std::fabs(0.005 * x) > last) {
                CopySegmentPoint(set, from, i + 1, s, spBorrowed);
                return true;
            }
        }
    }
    return false;
}

void FitSegments(const TSegmentPointSet& set, uint8_t rangeIndex)
{
    const double s = DisplayFactor(rangeIndex);
    for (int j = 1; j <= SegmentCount; ++j)
        StoreSegment(j, ToTransmitterUnits(FitSegment(set.Segments[j]), s));
}

TLinFitResult ProlozLinTab(uint8_t rangeIndex, TSegmentPointSet* workingSet)
{
    TLinFitResult result;
    const int n = PoleLnTb.Count;
    result.ClearGraph = n <= LinPointCapacity;
    if (TableUnresolvable(PoleLnTb.X, n, LinPointCapacity)) {
        result.Refused = true;
        return result;
    }

    if (n <= 4) {
        TFitPoints points;
        for (int i = 0; i < n; ++i) {
            points.X[i] = PoleLnTb.X[i];
            points.Y[i] = PoleLnTb.Y[i];
        }
        const TFitCoefficients c = ToTransmitterUnits(FitPolynomial(points, n), DisplayFactor(rangeIndex));
        for (int j = 1; j <= SegmentCount; ++j)
            StoreSegment(j, c);
        const TInputRangeRecord* range = InputRange(rangeIndex);
        const uint8_t code = range ? range->Code : 0;
        StartX() = StdTableStartX(code);
        EndX() = StdTableEndX(code);
        // No margin, and a falling polynomial gives Start of Y > End of Y.
        StartY() = SegmentValue(1, StartX());
        EndY() = SegmentValue(1, EndX());
        result.FitCount = 1;
        FillErrors(result, rangeIndex);
        return result;
    }

    // The span is always the table's own extent: after a point was added
    // to the table or a file was loaded the stored one may be stale.
    const auto [xMin, xMax] = ValueSpan(PoleLnTb.X, n);
    StartX() = FromDisplayUnitsOfRange(rangeIndex, xMin);
    EndX() = FromDisplayUnitsOfRange(rangeIndex, xMax);

    TSegmentPointSet set;
    DistributeRows(set, rangeIndex, StartX(), EndX());
    for (int j = 1; j < SegmentCount; ++j) {
        if (!BoundaryHasData(set, j))
            AddBoundaryPoint(set, j);
    }
    SortAllSegments(set);
    BorrowPoints(set, n);

    FitSegments(set, rangeIndex);
    int fits = 1;
    bool gap = true;
    while (fits < 200 && gap) {
        gap = CloseGaps(set, rangeIndex);
        ++fits;
        FitSegments(set, rangeIndex);
    }
    result.FitCount = fits;

    const double lo = MinY_Lin();
    const double hi = MaxY_Lin();
    StartY() = lo - std::fabs((hi - lo) * 0.01);
    EndY() = hi + std::fabs((hi - lo) * 0.01);

    FillErrors(result, rangeIndex);
    if (workingSet)
        *workingSet = set;
    return result;
}

double MinY_Lin()
{
    return CurveExtreme(1e20, Less);
}

double MaxY_Lin()
{
    return CurveExtreme(-1e20, Greater);
}

double MinYBodyLin()
{
    return SmallestOf(PoleLnTb.Y, std::min(PoleLnTb.Count, LinPointCapacity));
}

double MaxYBodyLin()
{
    return LargestOf(PoleLnTb.Y, std::min(PoleLnTb.Count, LinPointCapacity));
}
