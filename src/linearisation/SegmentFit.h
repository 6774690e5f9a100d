#pragma once
// The segmented fit of the linearisation table.
//
// The transmitter linearises its input with eight cubic segments of equal
// width between Start of X and End of X. ProlozLinTab fits the point table
// PoleLnTb (X in display units of the input range, Y in PV units) into that
// form: one least-squares cubic per segment, neighbouring segments pulled
// together at their common boundaries, the result stored in LinPom.LinCoef
// (x in transmitter units). It gives back what the approximation graph shows
// of the fit; the window puts that into the graph's series and labels.
//
// Points near a boundary enter both segments; boundaries without data on
// both sides get a point interpolated between the nearest table rows; a
// segment with fewer than two points borrows from its neighbours. The
// working set of one run is TSegmentPointSet; its routines are declared here
// so that each step can be exercised on its own.

#include "linearisation/LeastSquares.h"

#include <QList>
#include <QPointF>
#include <QString>
#include <cstdint>

constexpr int SegmentCount = 8;
constexpr int SegmentPointCapacity = 64;

enum TSegmentPointKind : int32_t {
    spInside = 0,          // table row within the segment's bounds
    spMargin = 1,          // table row outside the bounds, within 5 % of the width
    spLowerBoundary = 2,   // constructed at the lower bound
    spUpperBoundary = 3,   // constructed at the upper bound
    spBorrowed = 4,        // copy of a point of another segment
    spLowerContinuity = 5, // moved or added at the lower bound to close a gap
    spUpperContinuity = 6, // the same at the upper bound
};

struct TSegmentPoint {
    double X = 0;      // display units
    double Y = 0;      // PV units
    int32_t Index = 0; // 1-based row of PoleLnTb, 0 for a constructed point
    int32_t Kind = spInside;
};

struct TSegment {
    TSegmentPoint Points[SegmentPointCapacity]; // sorted by X, equal X in insertion order
    int32_t Count = 0;
    double Lower = 0; // display units
    double Upper = 0;
};

// Segments 1..8; element 0 is unused.
struct TSegmentPointSet {
    TSegment Segments[SegmentCount + 1];
};

// Appends a point to segment 1..8 and sorts it; a segment number out of
// range or a full segment drops the point.
void AddSegmentPoint(TSegmentPointSet& set, int segment, double x, double y, int32_t index, int32_t kind);
// Appends a copy of point `point` (1-based) of segment `from` to segment `to`
// with a new kind, then sorts `to`; nothing when a number is out of range or
// `to` is full.
void CopySegmentPoint(TSegmentPointSet& set, int from, int point, int to, int32_t kind);
// Bubble sort by X; neighbours are exchanged only when the left X is
// strictly greater, so equal X keep their order.
void SortSegmentPoints(TSegment& segment);
void SortAllSegments(TSegmentPointSet& set);
// Puts a point on inner boundary j (1..7), interpolated between the last
// inside row at or below it and the first inside row at or above it (falling
// back to the first point of segment 1 or the last of segment 8), into both
// segments that meet there.
void AddBoundaryPoint(TSegmentPointSet& set, int j);
// Copies one point from a lower (upper) segment into segment s: the nearest
// one lying below its first point (above its last point) by more than 0.5 %
// of the candidate's own |X|. An empty segment compares with its bounds.
// True when a point was copied.
bool BorrowFromLowerSegments(TSegmentPointSet& set, int s);
bool BorrowFromUpperSegments(TSegmentPointSet& set, int s);
// Fits every segment's points and stores the cubics, rescaled from display
// to transmitter units of the input range (row 1..36 of InputRangeTable),
// as segments 1..8 of LinPom.LinCoef.
void FitSegments(const TSegmentPointSet& set, uint8_t rangeIndex);

// What the approximation graph shows of a fit.
struct TLinFitResult {
    // Nothing was fitted (fewer than 2 or more than 64 points, or all X
    // equal): the caller reports txLinTableNotResolved.
    bool Refused = false;
    // The graph's three series are to be emptied; false only for more than
    // 64 points, which leave the graph as it was.
    bool ClearGraph = false;
    // Error (Y minus the curve) at every table row, as (X, error), in table
    // order: the error series.
    QList<QPointF> Errors;
    // The error of smallest and of largest magnitude, signed, with the
    // 1-based table rows they belong to (the error labels' Tags) and the
    // labels' captions.
    double MinError = 100000.0;
    double MaxError = 0;
    int32_t MinErrorRow = 1;
    int32_t MaxErrorRow = 1;
    QString MinErrorCaption;
    QString MaxErrorCaption;
    // Fits run: 1 for 2 to 4 points, 1 to 200 with the continuity passes.
    int32_t FitCount = 0;
};

// Fits PoleLnTb for the input range `rangeIndex` (row of InputRangeTable).
// 2 to 4 points: one polynomial for all segments over the factory span of
// the range, Start and End of Y its values there (Start of Y is the larger
// one when the polynomial falls). 5 to 64 points: Start and End of X become
// the table's smallest and largest X, eight segments are fitted, and the Y
// span is the curve's extremes widened by 1 % of their difference.
// `workingSet`, when given, receives the final working set.
TLinFitResult ProlozLinTab(uint8_t rangeIndex, TSegmentPointSet* workingSet = nullptr);

// Smallest and largest value of the curve stored in LinPom, sampled 1000
// times in each segment from just after its start up to its end.
double MinY_Lin();
double MaxY_Lin();
// Smallest and largest Y of PoleLnTb; 0 when it holds fewer than 2 points.
double MinYBodyLin();
double MaxYBodyLin();
