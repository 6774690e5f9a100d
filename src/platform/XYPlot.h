#pragma once
// The program's chart: a plot (Tsp_XYPlot) with a left (value) and a bottom
// axis, and line series (Tsp_XYLine) drawn on it in the order they were
// created. It is a plain QPainter widget, so drawing, scaling and the
// pixel <-> value mapping are fully ours and give the same result on every
// machine and offscreen.
//
// In a form the plot is a QWidget promoted to Tsp_XYPlot (header
// "platform/XYPlot.h"); its series are made in the window's constructor.
// Windows use it the way they speak of it:
//
//     auto* line = new Tsp_XYLine(MonitorPlot);     // owned by the plot
//     line->SetLineColor(QColor(0, 0, 128));
//     line->SetPointColor(Qt::red);
//     line->SetPointKind(Tsp_PointKind::Diamond);
//     line->SetPointSize(7, 7);
//     MonitorPlot->LeftAxis.SetLabelFormat("###0.##");
//     MonitorPlot->BottomAxis.SetLabelFormat("h:nn:ss");
//     line->AddXY(NowAsDateTime(), pv);
//     MonitorPlot->LeftAxis.SetMinMax(line->MinY() - m, line->MaxY() + m);
//     double x = MonitorPlot->BottomAxis.PixelToValue(pos.x());
//
// Axis ranges:
// - SetMinMax(min, max) sets the range and turns both automatic limits off.
// - With AutoMin (AutoMax) on, the axis's minimum (maximum) is the smallest
//   (largest) coordinate, unrounded, over all points of the active series:
//   X for the bottom axis, Y for the left axis. With no active point the
//   last set value stays. Turning an automatic limit off keeps the value it
//   had, so Min() and Max() read the same before and after.
// - Min() and Max() give the range as set (or automatic). What is drawn is
//   that range in ascending order; a range of zero width is drawn as
//   v - d .. v + d with d = max(1, |v| / 10) (one second on a time axis), so
//   neither draws nor maps through a division by zero. PixelToValue and
//   ValueToPixel use the drawn range and undo each other to the rounding of a
//   double; the field's first pixel column (bottom pixel row) is exactly the
//   drawn minimum, its last column (top row) exactly the maximum.
//
// Tick labels: the multiples of one round step inside the drawn range, its
// ends included, at most TicksCount of them. The step is 1, 2 or 5 x 10^n
// and never finer than the label pattern's last decimal; on a time-of-day
// axis it is whole seconds (1, 2, 5, 10, 15, 30), minutes (the same) or
// hours (1, 2, 3, 6, 12, and beyond a number of hours that brings no time of
// day twice). So every label differs from the others and reads round. Where
// such a step leaves fewer than two ticks, a step about a notch finer is
// tried (it may give more than TicksCount); a span too narrow for any round
// value gets one tick in its middle. The grid, when visible, draws a line at
// every tick.

#include <QColor>
#include <QList>
#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QString>
#include <QWidget>

class QPainter;
class Tsp_XYPlot;

// Text of one axis label. Patterns understood:
// - numeric "###0.##", "###0.00##" (generally "#...0" then "." with
//   "0"s for decimals always shown and "#"s for decimals shown when not
//   zero): rounded to all decimals, trailing zeros dropped down to the "0"s,
//   the system's decimal separator, no thousands grouping, never "-0";
// - "h:nn:ss": the value is a date-time (days since 30 December 1899) and
//   the text its time of day, hours without a leading zero, rounded to the
//   millisecond and then cut to whole seconds.
QString FormatAxisValue(const QString& pattern, double value);

enum class Tsp_PointKind { Cross, Ellipse, Rectangle, Diamond };

class Tsp_Axis {
public:
    enum class Orientation { Horizontal, Vertical };
    Tsp_Axis(Tsp_XYPlot& plot, Orientation orientation);
    Tsp_Axis(const Tsp_Axis&) = delete;
    Tsp_Axis& operator=(const Tsp_Axis&) = delete;

    void SetMinMax(double min, double max);
    double Min() const;
    double Max() const;
    void SetAutoMin(bool on);
    bool AutoMin() const { return autoMin_; }
    void SetAutoMax(bool on);
    bool AutoMax() const { return autoMax_; }

    void SetTicksCount(int count);
    int TicksCount() const { return ticksCount_; }
    void SetLabelFormat(const QString& pattern);
    QString LabelFormat() const { return labelFormat_; }
    void SetGridVisible(bool visible);
    bool GridVisible() const { return gridVisible_; }
    void SetGridColor(const QColor& color);
    QColor GridColor() const { return gridColor_; }

    // Widget coordinates: x for the bottom axis, y for the left axis.
    double PixelToValue(double pixel) const;
    double ValueToPixel(double value) const;

    // The range drawn and mapped (ascending, never of zero width).
    double DrawnMin() const;
    double DrawnMax() const;
    QList<double> TickValues() const;
    QString Label(double value) const { return FormatAxisValue(labelFormat_, value); }

private:
    friend class Tsp_XYLine;
    friend class Tsp_XYPlot;
    // The drawn range laid on the field's pixels: pixel = origin + t * length
    // with t = (value - lo) / (hi - lo); length is negative upwards.
    struct Scale {
        double lo, hi, origin, length;
        double ToPixel(double value) const;
        double ToValue(double pixel) const;
    };
    Scale ScaleIn(const QRect& field) const;
    bool Horizontal() const { return orientation_ == Orientation::Horizontal; }
    bool ActiveExtreme(bool largest, double& value) const;
    double ZeroSpanMargin(double value) const;

    Tsp_XYPlot& plot_;
    Orientation orientation_;
    double min_ = 0.0;
    double max_ = 1.0;
    bool autoMin_ = false;
    bool autoMax_ = false;
    int ticksCount_ = 5;
    QString labelFormat_ = QStringLiteral("###0.##");
    bool gridVisible_ = false;
    QColor gridColor_ = QColor(192, 192, 192); // silver
};

// One line series: points in the order they were appended, drawn as a line
// through them and a marker on each. An inactive series is neither drawn nor
// counted for automatic limits; it keeps its points.
class Tsp_XYLine : public QObject {
    Q_OBJECT
public:
    explicit Tsp_XYLine(Tsp_XYPlot* plot);
    ~Tsp_XYLine() override;

    void ClearSeries();
    void AddXY(double x, double y);
    void DeletePoint(int index); // an index out of range deletes nothing
    int Count() const { return int(points_.size()); }
    double XValue(int index) const { return points_.at(index).x(); }
    double YValue(int index) const { return points_.at(index).y(); }
    // Smallest and largest coordinate of the points; 0 with no point.
    double MinY() const;
    double MaxY() const;
    double MinX() const;
    double MaxX() const;

    void SetActive(bool active);
    bool Active() const { return active_; }

    void SetLineVisible(bool visible);
    bool LineVisible() const { return lineVisible_; }
    void SetLineColor(const QColor& color);
    QColor LineColor() const { return lineColor_; }

    // A marker is HSize x VSize pixels centred on its point, drawn and
    // filled in the point colour (a cross is two lines of that colour).
    void SetPointVisible(bool visible);
    bool PointVisible() const { return pointVisible_; }
    void SetPointKind(Tsp_PointKind kind);
    Tsp_PointKind PointKind() const { return pointKind_; }
    void SetPointSize(int hSize, int vSize);
    int PointHSize() const { return pointHSize_; }
    int PointVSize() const { return pointVSize_; }
    void SetPointColor(const QColor& color);
    QColor PointColor() const { return pointColor_; }

private:
    friend class Tsp_Axis;
    friend class Tsp_XYPlot;
    double Extreme(bool ofY, bool largest) const;
    void Changed();
    void Paint(QPainter& painter, const QRect& field) const;

    Tsp_XYPlot* plot_;
    QList<QPointF> points_;
    bool active_ = true;
    bool lineVisible_ = true;
    QColor lineColor_ = Qt::black;
    bool pointVisible_ = true;
    Tsp_PointKind pointKind_ = Tsp_PointKind::Rectangle;
    int pointHSize_ = 5;
    int pointVSize_ = 5;
    QColor pointColor_ = Qt::black;
};

class Tsp_XYPlot : public QWidget {
    Q_OBJECT
public:
    explicit Tsp_XYPlot(QWidget* parent = nullptr);
    ~Tsp_XYPlot() override;

    Tsp_Axis LeftAxis;
    Tsp_Axis BottomAxis;

    // The series in drawing order.
    const QList<Tsp_XYLine*>& Series() const { return series_; }

    // The white field inside the axes where the series are drawn.
    QRect FieldRect() const;

    // Puts a picture of the plot on the clipboard.
    void CopyToClipboard();

signals:
    // A mouse button was released over the plot (widget coordinates).
    void MouseUp(Qt::MouseButton button, QPoint position);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    friend class Tsp_XYLine;
    void PaintAxis(QPainter& painter, const Tsp_Axis& axis, const QRect& field) const;

    QList<Tsp_XYLine*> series_;
};
