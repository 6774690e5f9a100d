/*
 * Tests the XY plot widget: axis labels from format patterns, the choice of tick values, exact
 * pixel-to-value mapping, automatic limits taken from active series, zero and reversed ranges,
 * marker shapes, line and grid colours, point storage and copying to the clipboard. Most tests
 * share a 400 x 300 plot holding one red series drawn as 1 x 1 rectangles with no line. A drawn
 * point is therefore one red pixel on the white field, checked in a picture grabbed from the
 * widget at the pixel the axes map its values to. The decimal separator is changed only inside a
 * test and is set back to '.' before it ends.
 */
#include "platform/NumberFormat.h"
#include "platform/XYPlot.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QSignalSpy>
#include <QTest>
#include <cmath>
#include <gtest/gtest.h>

namespace {

// Builds a date-time as a day number plus the fraction of a day. For example, 14:05:30 is 50730 s,
// so day 46000 becomes 46000 + 50730/86400, about 46000.587153. The h:nn:ss labels show only the
// time within the day.
double TimeOfDay(int day, int h, int m, double s) { return day + (h * 3600 + m * 60 + s) / 86400.0; }

TEST(XYPlotLabels, PatternsRoundAndDropOptionalZeros)
{
    struct Case {
        const char* pattern;
        double value;
        const char* text;
    };
    // A '0' digit always shows, and a '#' digit shows only when it is not zero after rounding to
    // the pattern's decimals. For example, 0.996 rounds to 1.00 under "###0.##", whose optional
    // zeros drop to "1". The value -0.001 rounds to zero and shows "0" with no sign. Under
    // "###0.00##", 2.12346 at four places gives 2.1235, while 1.00001 keeps only its two required
    // zeros.
    const Case cases[] = {
        {"###0.##", 0.0, "0"},
        {"###0.##", 12.5, "12.5"},
        {"###0.##", -3.14159, "-3.14"},
        {"###0.##", 0.996, "1"},
        {"###0.##", 1234567.891, "1234567.89"},
        {"###0.##", -0.001, "0"},
        {"###0.00##", 5.0, "5.00"},
        {"###0.00##", 1.5, "1.50"},
        {"###0.00##", 2.12346, "2.1235"},
        {"###0.00##", 1.00001, "1.00"},
        {"###0.00##", -0.00004, "0.00"},
        {"###0.00##", -803.10351, "-803.1035"},
        {"h:nn:ss", TimeOfDay(46000, 14, 5, 30), "14:05:30"},
        {"h:nn:ss", TimeOfDay(46000, 9, 5, 7), "9:05:07"},
        {"h:nn:ss", TimeOfDay(46000, 0, 0, 0), "0:00:00"},
        {"h:nn:ss", TimeOfDay(46000, 23, 59, 59.4), "23:59:59"},
        {"h:nn:ss", TimeOfDay(46000, 10, 0, 0.9996), "10:00:01"}, // to the ms first
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatAxisValue(c.pattern, c.value), QString(c.text)) << c.pattern << " " << c.value;

    // Only the decimal mark follows the separator. It is reset to '.' so the checks after it, and
    // other tests, see the point again.
    SetLocaleDecimalSeparator(QChar(','));
    EXPECT_EQ(FormatAxisValue("###0.00##", 1.5), QString("1,50"));
    SetLocaleDecimalSeparator(QChar('.'));
}

TEST(XYPlotTicks, LabelsSitAtRoundStepsInsideTheRangeAndAllDiffer)
{
    const double day = 46000; // a date in the monitoring graph's date-time
    struct Case {
        const char* pattern;
        double min, max;
        int count;
        std::vector<const char*> labels;
    };
    // Ticks go at round steps within the count. For example, -200..850 with 9 ticks takes a step
    // of 200 and gives six labels from -200 to 800. Likewise, 18.37..412.9 takes a step of 50 and
    // starts at 50, the first multiple inside the range. The three-day case steps 15 hours: 0, 15,
    // 30, 45 and 60 hours show as 0, 15, 6, 21 and 12 o'clock, so no time repeats, and 75 hours
    // lies past the end.
    const Case cases[] = {
        // The approximation graph: value axis to a fit's extremes, the X span.
        {"###0.00##", -50.0001, 100.9999, 5, {"-50.00", "0.00", "50.00", "100.00"}},
        {"###0.##", -200, 850, 9, {"-200", "0", "200", "400", "600", "800"}},
        {"###0.##", 18.37, 412.9, 9, {"50", "100", "150", "200", "250", "300", "350", "400"}},
        // A widened error axis: no step finer than the last decimal shown.
        {"###0.00##", -0.00004, 0.00023, 5, {"0.00", "0.0001", "0.0002"}},
        {"###0.00##", 1e-5, 3e-5, 5, {"0.00"}}, // narrower than a decimal: one label
        {"###0.##", -0.02, 0.065, 5, {"0", "0.05"}},
        {"###0.##", 0.1, 1.3, 3, {"0.5", "1"}}, // one round tick at most 3: a notch finer
        // The monitoring graph's time axis.
        {"h:nn:ss", TimeOfDay(day, 4, 50, 31.6), TimeOfDay(day, 4, 50, 34.4), 6, {"4:50:32", "4:50:33", "4:50:34"}},
        {"h:nn:ss", TimeOfDay(day, 4, 50, 32.1), TimeOfDay(day, 4, 50, 32.9), 6, {"4:50:32"}},
        {"h:nn:ss", TimeOfDay(day, 4, 50, 32), TimeOfDay(day, 4, 52, 2), 6, {"4:51:00", "4:51:30", "4:52:00"}},
        {"h:nn:ss", TimeOfDay(day, 9, 58, 17), TimeOfDay(day, 10, 8, 17), 10,
         {"10:00:00", "10:02:00", "10:04:00", "10:06:00", "10:08:00"}},
        {"h:nn:ss", TimeOfDay(day, 23, 10, 0), TimeOfDay(day + 1, 4, 40, 0), 4, {"0:00:00", "2:00:00", "4:00:00"}},
        // Days: whole hours that bring no time of day twice.
        {"h:nn:ss", day, day + 3, 6, {"0:00:00", "15:00:00", "6:00:00", "21:00:00", "12:00:00"}},
    };
    // One plot and its bottom axis serve every case. Each case sets the format, tick count and
    // range afresh before reading the ticks.
    Tsp_XYPlot plot;
    plot.resize(400, 300);
    Tsp_Axis& axis = plot.BottomAxis;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pattern << " " << c.min << " .. " << c.max << " / " << c.count);
        axis.SetLabelFormat(c.pattern);
        axis.SetTicksCount(c.count);
        axis.SetMinMax(c.min, c.max);
        QStringList labels;
        // Each tick must lie inside the set range; a tick is never pushed out to a round value
        // beyond either end.
        for (const double v : axis.TickValues()) {
            EXPECT_GE(v, c.min);
            EXPECT_LE(v, c.max);
            labels.append(axis.Label(v));
        }
        QStringList expected;
        for (const char* text : c.labels)
            expected.append(text);
        // The labels are joined with " | " so that a failure prints the whole list next to the
        // expected one.
        EXPECT_EQ(labels.join(" | ").toStdString(), expected.join(" | ").toStdString());
    }

    // A single monitoring point: a second either side, not a tenth of the date.
    Tsp_XYLine* line = new Tsp_XYLine(&plot);
    // The series' only X is 4:50:32.4, so the widened span runs from 4:50:31.4 to 4:50:33.4. The
    // whole seconds inside it are :32 and :33, which are the two expected labels.
    line->AddXY(TimeOfDay(day, 4, 50, 32.4), 1.0);
    axis.SetLabelFormat("h:nn:ss");
    axis.SetTicksCount(6);
    // The range the last case set is still there, so turning on both automatic limits must replace
    // it with the range taken from this series.
    axis.SetAutoMin(true);
    axis.SetAutoMax(true);
    QStringList labels;
    for (const double v : axis.TickValues())
        labels.append(axis.Label(v));
    EXPECT_EQ(labels.join(" | ").toStdString(), "4:50:32 | 4:50:33");
}

// Gives each test a fresh 400 x 300 plot and one series created on it. The series draws each point
// as a single red pixel with no connecting line, so a pixel check meets exactly that point.
class XYPlotTest : public ::testing::Test {
protected:
    XYPlotTest()
    {
        plot.resize(400, 300);
        line->SetLineVisible(false);
        line->SetPointColor(Qt::red);
        line->SetPointKind(Tsp_PointKind::Rectangle);
        line->SetPointSize(1, 1);
    }

    // Rounds each axis's fractional pixel to the nearest whole one, the pixel a 1 x 1 marker at
    // those values is expected to cover.
    QPoint PixelOf(double x, double y) const
    {
        return QPoint(qRound(plot.BottomAxis.ValueToPixel(x)), qRound(plot.LeftAxis.ValueToPixel(y)));
    }
    // Renders the widget with grab, so the plot need not be shown on screen.
    QImage Picture() { return plot.grab().toImage(); }

    Tsp_XYPlot plot;
    // Declared after plot, so plot is already constructed when its address is passed to the
    // series.
    Tsp_XYLine* line = new Tsp_XYLine(&plot);
};

TEST_F(XYPlotTest, PixelAndValueMapExactlyBothWaysAndPointsAreDrawnWhereTheyMap)
{
    plot.BottomAxis.SetMinMax(0.0, 100.0);
    plot.LeftAxis.SetMinMax(-50.0, 150.0);
    // FieldRect is the drawing area inside the axes. Its edge pixels are the exact ends of each
    // range, and the left axis grows upward: its minimum is on the bottom row.
    const QRect f = plot.FieldRect();
    ASSERT_GT(f.width(), 100);
    ASSERT_GT(f.height(), 100);

    EXPECT_EQ(plot.BottomAxis.PixelToValue(f.left()), 0.0);
    EXPECT_EQ(plot.BottomAxis.PixelToValue(f.right()), 100.0);
    EXPECT_EQ(plot.LeftAxis.PixelToValue(f.bottom()), -50.0);
    EXPECT_EQ(plot.LeftAxis.PixelToValue(f.top()), 150.0);
    EXPECT_EQ(plot.BottomAxis.ValueToPixel(0.0), f.left());
    EXPECT_EQ(plot.BottomAxis.ValueToPixel(100.0), f.right());
    EXPECT_EQ(plot.LeftAxis.ValueToPixel(-50.0), f.bottom());
    EXPECT_EQ(plot.LeftAxis.ValueToPixel(150.0), f.top());
    for (int x = f.left(); x <= f.right(); ++x)
        EXPECT_NEAR(plot.BottomAxis.ValueToPixel(plot.BottomAxis.PixelToValue(x)), x, 1e-9);
    for (int y = f.top(); y <= f.bottom(); ++y)
        EXPECT_NEAR(plot.LeftAxis.ValueToPixel(plot.LeftAxis.PixelToValue(y)), y, 1e-9);
    // Pixels left to right are f.width() - 1 steps apart. In a field 301 pixels wide, for example,
    // halfway is 150 pixels in, which maps to 50.
    const double halfway = (f.width() - 1) / 2.0;
    EXPECT_DOUBLE_EQ(plot.BottomAxis.PixelToValue(f.left() + halfway), 50.0);

    line->AddXY(25.0, 75.0);
    line->AddXY(100.0, -50.0);
    const QImage picture = Picture();
    EXPECT_EQ(picture.pixelColor(PixelOf(25.0, 75.0)), QColor(Qt::red));
    EXPECT_EQ(picture.pixelColor(PixelOf(100.0, -50.0)), QColor(Qt::red)); // the field's last pixel

    // A click reports its position; the axes turn it into the values there.
    QSignalSpy released(&plot, &Tsp_XYPlot::MouseUp);
    // MouseUp must carry the button and the widget position of the release.
    QTest::mouseRelease(&plot, Qt::RightButton, {}, PixelOf(25.0, 75.0));
    ASSERT_EQ(released.count(), 1);
    EXPECT_EQ(released[0][0].value<Qt::MouseButton>(), Qt::RightButton);
    const QPoint at = released[0][1].toPoint();
    // One pixel step in value is allowed: 100/(width - 1) on X and 200/(height - 1) on Y, because
    // the click was rounded to a whole pixel.
    EXPECT_NEAR(plot.BottomAxis.PixelToValue(at.x()), 25.0, 100.0 / (f.width() - 1));
    EXPECT_NEAR(plot.LeftAxis.PixelToValue(at.y()), 75.0, 200.0 / (f.height() - 1));
}

TEST_F(XYPlotTest, AutomaticLimitsAreTheUnroundedExtremesOfTheActiveSeries)
{
    // The inactive series' -7 and 100 lie outside the active points' extremes, so they would widen
    // the limits if they were counted.
    auto* inactive = new Tsp_XYLine(&plot);
    inactive->AddXY(-7.0, 100.0);
    inactive->SetActive(false);
    line->AddXY(1.25, 10.03);
    line->AddXY(5.5, -3.17);
    line->AddXY(2.0, 4.0);

    // A fixed range is set first, so the automatic flags turned on after it must replace it with
    // exact, unrounded extremes.
    plot.LeftAxis.SetMinMax(0.0, 1.0);
    plot.LeftAxis.SetAutoMin(true);
    plot.LeftAxis.SetAutoMax(true);
    plot.BottomAxis.SetAutoMin(true);
    plot.BottomAxis.SetAutoMax(true);
    EXPECT_EQ(plot.LeftAxis.Min(), -3.17);
    EXPECT_EQ(plot.LeftAxis.Max(), 10.03);
    EXPECT_EQ(plot.BottomAxis.Min(), 1.25);
    EXPECT_EQ(plot.BottomAxis.Max(), 5.5);
    const QRect f = plot.FieldRect();
    EXPECT_EQ(plot.LeftAxis.PixelToValue(f.bottom()), -3.17); // drawn as read

    // Turning a series on or off changes the automatic limits as soon as they are read, with no
    // redraw in between.
    inactive->SetActive(true);
    EXPECT_EQ(plot.LeftAxis.Max(), 100.0);
    EXPECT_EQ(plot.BottomAxis.Min(), -7.0);
    inactive->SetActive(false);

    // Turning the automatic limit off keeps its value; SetMinMax turns both off.
    plot.LeftAxis.SetAutoMin(false);
    // This point's -20 lies below the kept minimum, yet the minimum stays at -3.17. The maximum
    // stays too, since 10.03 is still the highest Y.
    line->AddXY(3.0, -20.0);
    EXPECT_EQ(plot.LeftAxis.Min(), -3.17);
    EXPECT_EQ(plot.LeftAxis.Max(), 10.03);
    plot.BottomAxis.SetMinMax(-1.0, 1.0);
    EXPECT_FALSE(plot.BottomAxis.AutoMin());
    EXPECT_FALSE(plot.BottomAxis.AutoMax());
    EXPECT_EQ(plot.BottomAxis.Max(), 1.0);

    // With no active point the set range stays.
    plot.LeftAxis.SetMinMax(2.0, 3.0);
    plot.LeftAxis.SetAutoMin(true);
    plot.LeftAxis.SetAutoMax(true);
    // With the only active series cleared, no point counts (the other series is still inactive).
    // The automatic limits then keep 2 and 3.
    line->ClearSeries();
    EXPECT_EQ(plot.LeftAxis.Min(), 2.0);
    EXPECT_EQ(plot.LeftAxis.Max(), 3.0);
}

TEST_F(XYPlotTest, ZeroSpanAndReversedRangesDrawAndMapSanely)
{
    struct Case {
        double min, max;
    };
    // Covers equal ends at several magnitudes, from 1e-9 up to 1e300, plus one reversed pair.
    const Case cases[] = {{5.0, 5.0}, {0.0, 0.0}, {-1e-9, -1e-9}, {1e300, 1e300}, {10.0, -10.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.min << " .. " << c.max);
        plot.BottomAxis.SetMinMax(c.min, c.max);
        plot.LeftAxis.SetMinMax(c.min, c.max);
        line->ClearSeries();
        line->AddXY(c.min, c.max);
        EXPECT_EQ(plot.LeftAxis.Min(), c.min); // read back as set
        EXPECT_EQ(plot.LeftAxis.Max(), c.max);
        EXPECT_FALSE(Picture().isNull());

        const QRect f = plot.FieldRect();
        const double lo = std::min(c.min, c.max);
        const double hi = std::max(c.min, c.max);
        // The drawn range must have a positive span even when the set one is zero or reversed, so
        // that both mappings stay finite.
        EXPECT_LT(plot.BottomAxis.DrawnMin(), plot.BottomAxis.DrawnMax());
        for (const double v : {lo, hi}) {
            const double x = plot.BottomAxis.ValueToPixel(v);
            ASSERT_TRUE(std::isfinite(x));
            EXPECT_GE(x, f.left());
            EXPECT_LE(x, f.right());
            const double span = plot.BottomAxis.DrawnMax() - plot.BottomAxis.DrawnMin();
            // The tolerance scales with the drawn span, so the same check holds at 1e-9 and at
            // 1e300.
            EXPECT_NEAR(plot.BottomAxis.PixelToValue(x), v, span * 1e-12);
        }
        if (lo == hi) { // a single value sits in the middle of the field
            EXPECT_NEAR(plot.BottomAxis.ValueToPixel(lo), f.left() + (f.width() - 1) / 2.0, 1e-6);
            EXPECT_NEAR(plot.LeftAxis.ValueToPixel(lo), f.top() + (f.height() - 1) / 2.0, 1e-6);
        } else { // drawn ascending
            // The reversed pair 10 .. -10 is drawn with -10 at the left and bottom edges.
            EXPECT_EQ(plot.BottomAxis.ValueToPixel(lo), f.left());
            EXPECT_EQ(plot.LeftAxis.ValueToPixel(lo), f.bottom());
        }
    }

    // Points far off the axes draw nothing but their line towards the field.
    plot.BottomAxis.SetMinMax(0.0, 10.0);
    plot.LeftAxis.SetMinMax(0.0, 10.0);
    line->SetLineVisible(true);
    // This point is far outside both axes. Only its line segment toward (5, 5) may reach the
    // field, and drawing must still produce a picture.
    line->AddXY(1e200, -1e200);
    line->AddXY(5.0, 5.0);
    EXPECT_FALSE(Picture().isNull());

    plot.resize(1, 1); // no room for a field at all
    // Even a 1 x 1 widget must give a field at least 2 pixels wide, so the pixel span is not zero
    // and PixelToValue stays finite.
    EXPECT_GE(plot.FieldRect().width(), 2);
    EXPECT_TRUE(std::isfinite(plot.LeftAxis.PixelToValue(0)));
    EXPECT_FALSE(Picture().isNull());
}

TEST_F(XYPlotTest, MarkersHaveTheirShapeAndSize)
{
    struct Case {
        Tsp_PointKind kind;
        int hSize, vSize;
        std::vector<QPoint> painted, blank; // offsets from the point's pixel
    };
    // Offsets are measured from the centre pixel. A 7 x 7 rectangle covers -3..3 both ways, so (4,
    // 0) is blank. A 7 x 7 ellipse reaches (3, 0) but not the corner (3, 3). The diamond reaches
    // its four tips and (1, 1), but (2, 2) is 4 steps out and stays blank. The cross covers only
    // its two arms, so (1, 1) is blank.
    const Case cases[] = {
        {Tsp_PointKind::Rectangle, 7, 7, {{0, 0}, {-3, -3}, {3, 3}, {-3, 3}}, {{4, 0}, {0, -4}, {-4, -4}}},
        {Tsp_PointKind::Rectangle, 5, 5, {{-2, -2}, {2, 2}}, {{3, 0}, {0, 3}}},
        {Tsp_PointKind::Rectangle, 3, 7, {{-1, -3}, {1, 3}}, {{2, 0}, {0, 4}}},
        {Tsp_PointKind::Ellipse, 7, 7, {{0, 0}, {3, 0}, {-3, 0}, {0, 3}, {0, -3}, {1, 1}}, {{3, 3}, {-3, -3}, {4, 0}}},
        {Tsp_PointKind::Ellipse, 5, 5, {{0, 0}, {2, 0}, {0, -2}}, {{2, 2}, {3, 0}}},
        {Tsp_PointKind::Diamond, 7, 7, {{0, 0}, {3, 0}, {0, -3}, {-3, 0}, {0, 3}, {1, 1}}, {{2, 2}, {-3, 3}, {4, 0}}},
        {Tsp_PointKind::Cross, 7, 7, {{0, 0}, {3, 0}, {-3, 0}, {0, 3}, {0, -3}}, {{1, 1}, {3, 3}, {4, 0}}},
        {Tsp_PointKind::Cross, 1, 1, {{0, 0}}, {{1, 0}, {0, 1}}},
    };
    plot.BottomAxis.SetMinMax(0.0, 10.0);
    plot.LeftAxis.SetMinMax(0.0, 10.0);
    line->AddXY(5.0, 5.0);
    const QPoint at = PixelOf(5.0, 5.0);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.kind) << " " << c.hSize << "x" << c.vSize);
        line->SetPointKind(c.kind);
        line->SetPointSize(c.hSize, c.vSize);
        EXPECT_EQ(line->PointHSize(), c.hSize);
        EXPECT_EQ(line->PointVSize(), c.vSize);
        const QImage picture = Picture();
        for (const QPoint& d : c.painted)
            EXPECT_EQ(picture.pixelColor(at + d), QColor(Qt::red)) << d.x() << "," << d.y();
        for (const QPoint& d : c.blank)
            EXPECT_EQ(picture.pixelColor(at + d), QColor(Qt::white)) << d.x() << "," << d.y();
    }
    // Hiding the markers, or making the series inactive, must leave the centre pixel white.
    line->SetPointVisible(false);
    EXPECT_EQ(Picture().pixelColor(at), QColor(Qt::white));
    line->SetPointVisible(true);
    line->SetActive(false);
    EXPECT_EQ(Picture().pixelColor(at), QColor(Qt::white));
}

TEST_F(XYPlotTest, LineAndGridAreDrawnInTheirColours)
{
    plot.BottomAxis.SetMinMax(0.0, 10.0);
    plot.LeftAxis.SetMinMax(0.0, 10.0);
    plot.BottomAxis.SetTicksCount(3); // ticks at 0, 5 and 10
    plot.LeftAxis.SetTicksCount(3);
    line->SetLineVisible(true);
    line->SetLineColor(Qt::blue);
    line->SetPointVisible(false);
    const QRect f = plot.FieldRect();
    // This row sits 40 pixels above the field's bottom, and its value is read back from that row.
    // The horizontal series then lies exactly on one pixel row, not between two.
    const int row = f.bottom() - 40;
    const double y = plot.LeftAxis.PixelToValue(row); // about 2, on a whole pixel
    line->AddXY(0.0, y);
    line->AddXY(10.0, y);
    EXPECT_EQ(PixelOf(7.5, y).y(), row);
    EXPECT_EQ(Picture().pixelColor(PixelOf(7.5, y)), QColor(Qt::blue));
    // (5, 7.5) is on the vertical gridline at 5, away from the series, so it stays white while the
    // grid is off.
    EXPECT_EQ(Picture().pixelColor(PixelOf(5.0, 7.5)), QColor(Qt::white));

    plot.BottomAxis.SetGridVisible(true);
    // The grid is drawn light grey, 192 in each channel.
    EXPECT_EQ(Picture().pixelColor(PixelOf(5.0, 7.5)), QColor(192, 192, 192));
    EXPECT_EQ(Picture().pixelColor(PixelOf(7.5, 5.0)), QColor(Qt::white)); // left grid still off
    plot.LeftAxis.SetGridVisible(true);
    EXPECT_EQ(Picture().pixelColor(PixelOf(7.5, 5.0)), QColor(192, 192, 192));
    EXPECT_EQ(Picture().pixelColor(PixelOf(7.5, y)), QColor(Qt::blue)); // the series lies over the grid
}

TEST_F(XYPlotTest, PointsAreAppendedDeletedAndMeasured)
{
    EXPECT_EQ(line->MinY(), 0.0);
    EXPECT_EQ(line->MaxY(), 0.0);
    const double ys[] = {4.5, -2.25, 8.0, 8.0, 0.5};
    for (int i = 0; i < 5; ++i)
        line->AddXY(i, ys[i]);
    EXPECT_EQ(line->Count(), 5);
    EXPECT_EQ(line->MinY(), -2.25);
    EXPECT_EQ(line->MaxY(), 8.0);

    line->DeletePoint(0); // the oldest goes, the order stays
    line->DeletePoint(5); // out of range: nothing
    line->DeletePoint(-1);
    ASSERT_EQ(line->Count(), 4);
    // After the first point is deleted, the indices shift down: the point at X = 1 is now index 0,
    // and 0.5 is at index 3.
    EXPECT_EQ(line->XValue(0), 1.0);
    EXPECT_EQ(line->YValue(3), 0.5);
    line->DeletePoint(0);
    // The extremes are recomputed after each deletion. With -2.25 gone the Y values are 8, 8 and
    // 0.5, and the X values run from 2 to 4.
    EXPECT_EQ(line->MinY(), 0.5);
    EXPECT_EQ(line->MaxY(), 8.0);
    EXPECT_EQ(line->MinX(), 2.0);
    EXPECT_EQ(line->MaxX(), 4.0);

    line->ClearSeries();
    EXPECT_EQ(line->Count(), 0);
}

TEST_F(XYPlotTest, CopyPutsThePictureOfThePlotOnTheClipboard)
{
    line->AddXY(0.5, 0.5);
    const QImage picture = Picture();
    EXPECT_FALSE(picture.isNull());
    // The grabbed picture matches the widget's 400 x 300 size.
    EXPECT_EQ(picture.size(), QSize(400, 300));

    plot.CopyToClipboard();
    const QImage copied = QGuiApplication::clipboard()->image();
    EXPECT_EQ(copied.size(), picture.size());
    // The clipboard may return a different pixel format, so its image is converted to the grab's
    // format before the two are compared.
    EXPECT_EQ(copied.convertToFormat(picture.format()), picture);
}

} // namespace
