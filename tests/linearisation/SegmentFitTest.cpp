#include "linearisation/SegmentFit.h"

#include "model/Definice.h"
#include "model/Konverze.h"
#include "model/ModelTables.h"
#include "texts/Retezce.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

namespace {

class SegmentFit : public ::testing::Test {
protected:
    void SetUp() override { BuildModelTables(); }

    static uint8_t Range(uint8_t code) { return InputRangeIndexByCode(code); }

    static void SetTable(const std::vector<std::pair<double, double>>& rows)
    {
        PoleLnTb.Count = int32_t(rows.size());
        for (size_t i = 0; i < rows.size(); ++i) {
            PoleLnTb.X[i] = rows[i].first;
            PoleLnTb.Y[i] = rows[i].second;
        }
    }

    static std::vector<std::pair<double, double>> Line(std::vector<double> xs, double a0, double a1)
    {
        std::vector<std::pair<double, double>> rows;
        for (double x : xs)
            rows.push_back({x, a0 + a1 * x});
        return rows;
    }

    static void ExpectEverySegment(const double (&expected)[4], const double (&tolerance)[4])
    {
        for (int s = 1; s <= SegmentCount; ++s) {
            for (int k = 0; k < 4; ++k)
                EXPECT_NEAR(LinPom.LinCoef[k][s], expected[k], tolerance[k]) << "segment " << s << ", a" << k;
        }
    }

    // The stored curve at x (transmitter units), by the transmitter's
    // segment choice.
    static double Curve(double x)
    {
        const auto& a = LinPom.LinCoef;
        const double w = (a[2][0] - a[3][0]) / 8;
        int s = 1;
        while (s < 8 && a[3][0] + w * s < x)
            ++s;
        return a[0][s] + a[1][s] * x + a[2][s] * x * x + a[3][s] * x * x * x;
    }

    static double StartX() { return LinPom.LinCoef[3][0]; }
    static double EndX() { return LinPom.LinCoef[2][0]; }
    static double StartY() { return LinPom.LinCoef[1][0]; }
    static double EndY() { return LinPom.LinCoef[0][0]; }
};

// y = 2x + 1 at X = 0, 100 .. 400: rows lie on boundaries 2, 4 and 6, so
// only 1, 3, 5 and 7 get boundary points; one correction pass finds no gap.
TEST_F(SegmentFit, FivePointsOnALine)
{
    SetTable(Line({0, 100, 200, 300, 400}, 1, 2));
    TSegmentPointSet set;
    const TLinFitResult r = ProlozLinTab(Range(92), &set);

    ASSERT_FALSE(r.Refused);
    EXPECT_TRUE(r.ClearGraph);
    ExpectEverySegment({1, 2, 0, 0}, {1e-9, 1e-9, 1e-9, 1e-9});
    EXPECT_EQ(StartX(), 0);
    EXPECT_EQ(EndX(), 400);
    EXPECT_NEAR(StartY(), -6.899, 1e-9); // the first sample lies one step past X0
    EXPECT_NEAR(EndY(), 808.999, 1e-9);
    EXPECT_EQ(r.FitCount, 2);

    std::vector<double> boundaryPoints;
    for (int j = 1; j < SegmentCount; ++j) {
        for (int i = 0; i < set.Segments[j].Count; ++i) {
            const TSegmentPoint& p = set.Segments[j].Points[i];
            if (p.Kind == spUpperBoundary) {
                boundaryPoints.push_back(p.X);
                EXPECT_NEAR(p.Y, 2 * p.X + 1, 1e-9);
                const TSegment& next = set.Segments[j + 1];
                EXPECT_TRUE(next.Count > 0 && next.Points[0].Kind == spLowerBoundary && next.Points[0].X == p.X);
            }
        }
    }
    EXPECT_EQ(boundaryPoints, (std::vector<double>{50, 150, 250, 350}));

    ASSERT_EQ(r.Errors.size(), 5);
    for (const QPointF& e : r.Errors)
        EXPECT_NEAR(e.y(), 0, 1e-9);
}

// Three points: one parabola over the factory span of the range.
TEST_F(SegmentFit, ThreePointsGiveOneParabolaOverTheFactorySpan)
{
    SetTable({{0, 0}, {200, 400}, {400, 1600}});
    const TLinFitResult r = ProlozLinTab(Range(91));
    ASSERT_FALSE(r.Refused);
    ExpectEverySegment({0, 0, 0.01, 0}, {1e-9, 1e-12, 1e-15, 1e-18});
    EXPECT_EQ(StartX(), -10);
    EXPECT_EQ(EndX(), 441);
    EXPECT_NEAR(StartY(), 1, 1e-9);
    EXPECT_NEAR(EndY(), 1944.81, 1e-9);
    EXPECT_EQ(r.FitCount, 1);
}

// A falling 2-point fit keeps Start of Y above End of Y.
TEST_F(SegmentFit, FallingFitStoresStartOfYAboveEndOfY)
{
    SetTable({{0, 100}, {400, 0}});
    ASSERT_FALSE(ProlozLinTab(Range(91)).Refused);
    EXPECT_NEAR(StartY(), 102.5, 1e-9);
    EXPECT_NEAR(EndY(), -10.25, 1e-9);
}

// Equal errors: both labels keep the first row.
TEST_F(SegmentFit, EqualErrorsNameTheFirstRow)
{
    SetTable({{0, 5}, {100, 5}, {200, 5}});
    const TLinFitResult r = ProlozLinTab(Range(92));
    ASSERT_EQ(r.Errors.size(), 3);
    for (const QPointF& e : r.Errors)
        ASSERT_EQ(e.y(), 0);
    EXPECT_EQ(r.MinErrorRow, 1);
    EXPECT_EQ(r.MaxErrorRow, 1);
    EXPECT_EQ(r.MinError, 0);
    EXPECT_EQ(r.MaxError, 0);
}

// X in mV, the coefficients in V: the rescaling shows on this range only.
TEST_F(SegmentFit, CoefficientsAreRescaledToTransmitterUnits)
{
    SetTable(Line({-16, 0, 20, 40, 61}, 0, 10));
    ASSERT_FALSE(ProlozLinTab(Range(95)).Refused);
    ExpectEverySegment({0, 10000, 0, 0}, {1e-9, 1e-6, 1e-4, 1e-2});
    EXPECT_DOUBLE_EQ(StartX(), -0.016);
    EXPECT_DOUBLE_EQ(EndX(), 0.061);
    EXPECT_NEAR(StartY(), -167.6027875, 1e-6);
    EXPECT_NEAR(EndY(), 617.6990375, 1e-6);
}

TEST_F(SegmentFit, RescalingThatOverflowsGivesTheIdentity)
{
    // 1 uA to 1 A multiplies the slope by 1e6.
    SetTable({{0, 0}, {1, 1e303}});
    ASSERT_FALSE(ProlozLinTab(Range(71)).Refused);
    ExpectEverySegment({0, 1, 0, 0}, {0, 0, 0, 0});
}

// The stored extent is stale (a point was added to 4 typed ones, after the
// last parse): the fit takes the table's own extent.
TEST_F(SegmentFit, SpanComesFromTheTableNotFromTheStoredExtent)
{
    LinPom.LinCoef[3][0] = -10;
    LinPom.LinCoef[2][0] = 441;
    SetTable(Line({100, 150, 200, 250, 50}, 1, 2));
    ASSERT_FALSE(ProlozLinTab(Range(91)).Refused);
    EXPECT_EQ(StartX(), 50);
    EXPECT_EQ(EndX(), 250);
    ExpectEverySegment({1, 2, 0, 0}, {1e-9, 1e-9, 1e-9, 1e-9});
    EXPECT_NEAR(StartY(), 97.0505, 1e-9);
    EXPECT_NEAR(EndY(), 504.9995, 1e-9);
}

TEST_F(SegmentFit, TablesThatCannotBeFittedAreRefused)
{
    struct TCase {
        const char* name;
        std::vector<std::pair<double, double>> rows;
        bool clearGraph;
    } cases[] = {
        {"one point", {{100, 5}}, true},
        {"two points on one X", {{100, 1}, {100, 2}}, true},
        {"four points on one X", {{100, 1}, {100, 2}, {100, 3}, {100, 4}}, true},
        {"five points on one X", {{100, 1}, {100, 2}, {100, 3}, {100, 4}, {100, 5}}, true},
        {"65 points", std::vector<std::pair<double, double>>(65, {100, 1}), false},
    };
    for (const TCase& c : cases) {
        LinPom.LinCoef[3][0] = -10;
        LinPom.LinCoef[2][0] = 441;
        LinPom.LinCoef[1][0] = 7;
        LinPom.LinCoef[1][3] = 9;
        PoleLnTb.Count = int32_t(c.rows.size());
        for (size_t i = 0; i < c.rows.size(); ++i) {
            PoleLnTb.X[i % LinPointCapacity] = c.rows[i].first;
            PoleLnTb.Y[i % LinPointCapacity] = c.rows[i].second;
        }
        const TLinFitResult r = ProlozLinTab(Range(91));
        EXPECT_TRUE(r.Refused) << c.name;
        EXPECT_EQ(r.ClearGraph, c.clearGraph) << c.name;
        EXPECT_TRUE(r.Errors.isEmpty()) << c.name;
        EXPECT_EQ(LinPom.LinCoef[3][0], -10) << c.name;
        EXPECT_EQ(LinPom.LinCoef[2][0], 441) << c.name;
        EXPECT_EQ(LinPom.LinCoef[1][0], 7) << c.name;
        EXPECT_EQ(LinPom.LinCoef[1][3], 9) << c.name;
    }
    EXPECT_EQ(ProgramText(txLinTableNotResolved),
              "Cannot resolve the linearization table unless at least 2 points are entered.");
}

// Every boundary falls on a table row: no boundary points; each segment
// holds its three rows and passes through them.
TEST_F(SegmentFit, RowsOnEveryBoundaryNeedNoBoundaryPoints)
{
    std::vector<std::pair<double, double>> rows;
    for (int x = 0; x <= 400; x += 25)
        rows.push_back({double(x), std::fabs(x - 170.0)});
    SetTable(rows);
    TSegmentPointSet set;
    const TLinFitResult r = ProlozLinTab(Range(92), &set);
    ASSERT_FALSE(r.Refused);
    for (int s = 1; s <= SegmentCount; ++s) {
        ASSERT_EQ(set.Segments[s].Count, 3) << "segment " << s;
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(set.Segments[s].Points[i].Kind, spInside) << "segment " << s;
        EXPECT_EQ(set.Segments[s].Points[0].X, 50.0 * (s - 1));
    }
    for (const QPointF& e : r.Errors)
        EXPECT_NEAR(e.y(), 0, 1e-9);
}

// A step inside one segment: the continuity passes close every gap to 1e-4
// of the table's Y span (or stop at 200 fits), moving only constructed
// points.
TEST_F(SegmentFit, StepTableEndsContinuousMovingOnlyConstructedPoints)
{
    std::vector<std::pair<double, double>> rows;
    for (int x = 0; x <= 400; x += 10)
        rows.push_back({double(x), x < 205 ? 0.0 : 100.0});
    SetTable(rows);
    TSegmentPointSet set;
    const TLinFitResult r = ProlozLinTab(Range(92), &set);
    ASSERT_FALSE(r.Refused);
    // This table needs several passes but converges well before the cap.
    EXPECT_GT(r.FitCount, 2);
    EXPECT_LT(r.FitCount, 200);

    const auto& a = LinPom.LinCoef;
    const double w = (EndX() - StartX()) / 8;
    double worstGap = 0;
    for (int j = 1; j < SegmentCount; ++j) {
        const double x = StartX() + j * w;
        const double below = a[0][j] + a[1][j] * x + a[2][j] * x * x + a[3][j] * x * x * x;
        const double above = a[0][j + 1] + a[1][j + 1] * x + a[2][j + 1] * x * x + a[3][j + 1] * x * x * x;
        worstGap = std::fmax(worstGap, std::fabs(above - below));
    }
    EXPECT_LE(worstGap, 100 * 1e-4);

    // Rows 6, 11 .. 36 lie on the boundaries: their errors come from the
    // lower segment, whose cubic still differs a little from the upper one.
    int differing = 0;
    for (int j = 1; j < SegmentCount; ++j) {
        const int row = 5 * j + 1;
        const double x = PoleLnTb.X[row - 1];
        ASSERT_EQ(x, StartX() + j * w);
        const double below = a[0][j] + a[1][j] * x + a[2][j] * x * x + a[3][j] * x * x * x;
        const double above = a[0][j + 1] + a[1][j + 1] * x + a[2][j + 1] * x * x + a[3][j + 1] * x * x * x;
        EXPECT_NEAR(r.Errors[row - 1].y(), PoleLnTb.Y[row - 1] - below, 1e-12) << "row " << row;
        differing += std::fabs(below - above) > 1e-9;
    }
    EXPECT_GT(differing, 0);

    for (int s = 1; s <= SegmentCount; ++s) {
        for (int i = 0; i < set.Segments[s].Count; ++i) {
            const TSegmentPoint& p = set.Segments[s].Points[i];
            if (p.Kind == spInside || p.Kind == spMargin || p.Kind == spBorrowed) {
                ASSERT_GE(p.Index, 1);
                EXPECT_EQ(p.Y, PoleLnTb.Y[p.Index - 1]) << "segment " << s << " point " << i;
                EXPECT_EQ(p.X, PoleLnTb.X[p.Index - 1]);
            } else {
                EXPECT_EQ(p.Index, 0);
            }
        }
    }
}

// Callendar-Van Dusen resistance of an IEC Pt100, and its exact inverse.
double Pt100Resistance(double t)
{
    const double A = 3.9083e-3, B = -5.775e-7, C = t < 0 ? -4.183e-12 : 0;
    return 100 * (1 + A * t + B * t * t + C * (t - 100) * t * t * t);
}

double Pt100Temperature(double r)
{
    double lo = -250, hi = 900;
    for (int i = 0; i < 200; ++i) {
        const double mid = (lo + hi) / 2;
        (Pt100Resistance(mid) < r ? lo : hi) = mid;
    }
    return (lo + hi) / 2;
}

// The 64 points a Pt100 sensor gives at the midpoints of 64 equal parts of
// -202 .. 852 degC.
TEST_F(SegmentFit, Pt100TableFitsWithinAHundredthOfADegree)
{
    std::vector<std::pair<double, double>> rows;
    for (int m = 1; m <= 64; ++m) {
        const double t = -202 + (m - 0.5) * 1054.0 / 64;
        rows.push_back({Pt100Resistance(t), t});
    }
    SetTable(rows);
    LinPom.UnitCode = 32;
    TSegmentPointSet set;
    const TLinFitResult r = ProlozLinTab(Range(91), &set);
    ASSERT_FALSE(r.Refused);
    // Rows, margin rows and the two boundary points of every inner segment.
    const int sizes[] = {9, 10, 10, 11, 11, 11, 12, 11};
    for (int s = 1; s <= SegmentCount; ++s)
        EXPECT_EQ(set.Segments[s].Count, sizes[s - 1]) << "segment " << s;

    double worst = 0;
    for (int i = 0; i <= 4000; ++i) {
        const double x = StartX() + (EndX() - StartX()) * i / 4000;
        worst = std::fmax(worst, std::fabs(Curve(x) - Pt100Temperature(x)));
    }
    EXPECT_LT(worst, 0.01);

    EXPECT_EQ(r.FitCount, 2);
    EXPECT_NEAR(StartY(), -204.033172285, 1e-6);
    EXPECT_NEAR(EndY(), 854.139179896, 1e-6);
    // The labels: signed errors of smallest and largest magnitude, with
    // their 1-based rows.
    ASSERT_EQ(r.Errors.size(), 64);
    EXPECT_EQ(r.MaxErrorRow, 8);
    EXPECT_NEAR(r.MaxError, -0.0056418269, 1e-8);
    EXPECT_EQ(r.MinErrorRow, 35);
    EXPECT_NEAR(r.MinError, 6.5755793e-06, 1e-8);
    EXPECT_EQ(r.Errors[7].x(), rows[7].first);
    EXPECT_EQ(r.Errors[7].y(), r.MaxError);
    EXPECT_EQ(r.MaxErrorCaption, QStringLiteral("Maximum:  -0.0056418 [°C]"));
    EXPECT_TRUE(r.MinErrorCaption.startsWith(QStringLiteral("Minimum:  6.57"))) << r.MinErrorCaption.toStdString();
    EXPECT_TRUE(r.MinErrorCaption.endsWith(QStringLiteral("e-06 [°C]"))) << r.MinErrorCaption.toStdString();
}

// ---- The steps on hand-built working sets ----------------------------------

TSegmentPointSet EvenSegments(double width)
{
    TSegmentPointSet set;
    for (int s = 1; s <= SegmentCount; ++s) {
        set.Segments[s].Lower = (s - 1) * width;
        set.Segments[s].Upper = s * width;
    }
    return set;
}

TEST(SegmentPointSet, SortingKeepsEqualXInInsertionOrder)
{
    TSegmentPointSet set = EvenSegments(10);
    AddSegmentPoint(set, 2, 15, 1, 1, spInside);
    AddSegmentPoint(set, 2, 12, 2, 2, spInside);
    AddSegmentPoint(set, 2, 15, 3, 3, spMargin);
    AddSegmentPoint(set, 2, 12, 4, 0, spLowerBoundary);
    AddSegmentPoint(set, 9, 12, 4, 0, spInside); // no such segment
    const TSegment& seg = set.Segments[2];
    ASSERT_EQ(seg.Count, 4);
    const double ys[] = {2, 4, 1, 3};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(seg.Points[i].Y, ys[i]) << i;
}

TEST(SegmentPointSet, BoundaryPointReferencesAndFallbacks)
{
    struct TCase {
        const char* name;
        std::vector<std::tuple<int, double, double, int32_t>> points; // segment, x, y, kind
        bool added;
        double y;
    } cases[] = {
        {"between the nearest inside rows",
         {{1, 5, 0, spInside}, {1, 8, 100, spMargin}, {4, 35, 60, spInside}}, true, 30},
        {"both references at one X: their mean",
         {{2, 20, 10, spInside}, {3, 20, 30, spInside}}, true, 20},
        {"no inside row below: segment 1's first point",
         {{1, 4, 8, spMargin}, {1, 6, 999, spMargin}, {3, 24, 48, spInside}}, true, 40},
        {"no inside row above: segment 8's last point",
         {{2, 15, 15, spInside}, {8, 71, 999, spMargin}, {8, 75, 75, spMargin}}, true, 20},
        {"nothing below and segment 1 empty", {{3, 24, 48, spInside}}, false, 0},
    };
    for (const TCase& c : cases) {
        TSegmentPointSet set = EvenSegments(10);
        for (const auto& [s, x, y, kind] : c.points)
            AddSegmentPoint(set, s, x, y, 1, kind);
        AddBoundaryPoint(set, 2); // at x = 20
        const TSegment& below = set.Segments[2];
        const TSegment& above = set.Segments[3];
        int constructed = 0;
        for (int i = 0; i < below.Count; ++i) {
            if (below.Points[i].Kind == spUpperBoundary) {
                ++constructed;
                EXPECT_EQ(below.Points[i].X, 20) << c.name;
                EXPECT_NEAR(below.Points[i].Y, c.y, 1e-12) << c.name;
            }
        }
        for (int i = 0; i < above.Count; ++i) {
            if (above.Points[i].Kind == spLowerBoundary) {
                ++constructed;
                EXPECT_NEAR(above.Points[i].Y, c.y, 1e-12) << c.name;
            }
        }
        EXPECT_EQ(constructed, c.added ? 2 : 0) << c.name;
    }
}

TEST(SegmentPointSet, BorrowingSkipsNearDuplicatesAndEmptySegmentsUseTheirBounds)
{
    TSegmentPointSet set = EvenSegments(100);
    // Segment 3 holds one point at 250; segment 2's candidates: 249 lies
    // within 0.5 % of its own |X| below it, 240 does not.
    AddSegmentPoint(set, 2, 240, 1, 1, spInside);
    AddSegmentPoint(set, 2, 249, 2, 2, spInside);
    AddSegmentPoint(set, 3, 250, 3, 3, spInside);
    ASSERT_TRUE(BorrowFromLowerSegments(set, 3));
    EXPECT_EQ(set.Segments[3].Points[0].X, 240);
    EXPECT_EQ(set.Segments[3].Points[0].Kind, spBorrowed);
    EXPECT_EQ(set.Segments[3].Points[0].Index, 1);

    // Segment 5 is empty: candidates are compared with its bounds 400 and
    // 500, so 399 (below 400 by less than 0.5 % of 399) is not taken from
    // below, and 501 not from above.
    AddSegmentPoint(set, 4, 390, 4, 4, spInside);
    AddSegmentPoint(set, 4, 399, 5, 5, spInside);
    AddSegmentPoint(set, 6, 501, 6, 6, spInside);
    AddSegmentPoint(set, 6, 510, 7, 7, spInside);
    ASSERT_TRUE(BorrowFromLowerSegments(set, 5));
    EXPECT_EQ(set.Segments[5].Points[0].X, 390);
    TSegmentPointSet other = EvenSegments(100);
    other.Segments[6] = set.Segments[6];
    ASSERT_TRUE(BorrowFromUpperSegments(other, 5));
    EXPECT_EQ(other.Segments[5].Points[0].X, 510);
    EXPECT_FALSE(BorrowFromUpperSegments(other, 8));
}

} // namespace
