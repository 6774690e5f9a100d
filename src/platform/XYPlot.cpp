#include "platform/XYPlot.h"

#include "platform/NumberFormat.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>
#include <QPolygonF>
#include <algorithm>
#include <cmath>
#include <numeric>

namespace {
constexpr int kPad = 4;  // blank border around everything
constexpr int kTick = 4; // length of a tick mark
constexpr int kGap = 2;  // between a tick mark and its label
constexpr qint64 kMsPerDay = 24LL * 60 * 60 * 1000;
constexpr double kSecondsPerDay = 24.0 * 60 * 60;

bool IsTimeOfDay(const QString& pattern)
{
    return pattern == QLatin1String("h:nn:ss");
}

QString FormatTimeOfDay(double dateTime)
{
    const qint64 ms = std::llround(std::abs(dateTime) * double(kMsPerDay)) % kMsPerDay;
    return FormatC("%d:%02d:%02d", int(ms / 3600000), int(ms / 60000 % 60), int(ms / 1000 % 60));
}

// The decimals of a numeric pattern: those always shown and those shown
// when not zero.
struct TDecimals {
    int always = 0;
    int optional = 0;
};

TDecimals DecimalsOf(const QString& pattern)
{
    TDecimals decimals;
    const qsizetype point = pattern.indexOf(QLatin1Char('.'));
    if (point >= 0) {
        for (qsizetype i = point + 1; i < pattern.size(); ++i) {
            if (pattern[i] == QLatin1Char('0') && decimals.optional == 0)
                ++decimals.always;
            else if (pattern[i] == QLatin1Char('#'))
                ++decimals.optional;
        }
    }
    return decimals;
}

QString FormatDecimals(const QString& pattern, double value)
{
    const TDecimals decimals = DecimalsOf(pattern);
    QString text = FormatC("%.*f", decimals.always + decimals.optional, value);
    if (decimals.always + decimals.optional > 0) {
        qsizetype drop = 0;
        while (drop < decimals.optional && text[text.size() - 1 - drop] == QLatin1Char('0'))
            ++drop;
        text.chop(drop);
        if (text.endsWith(QLatin1Char('.')))
            text.chop(1);
    }
    if (text.startsWith(QLatin1Char('-')) && text.count(QLatin1Char('0')) + text.count(QLatin1Char('.')) == text.size() - 1)
        text.remove(0, 1); // a value that rounds to zero shows no sign
    return LocalizeDecimal(text);
}

// The whole multiples k * step within lo .. hi, each given by value(k). A
// thousandth of a step of slack takes in a multiple that rounding put just
// beyond an end.
template <typename Value>
QList<double> Multiples(double lo, double hi, double step, Value value)
{
    QList<double> ticks;
    const double first = std::ceil(lo / step - 1e-3);
    // Counted in ints: far from zero k + 1 may not change a double.
    const double count = std::min(std::floor(hi / step + 1e-3) - first + 1, 1000.0);
    for (int i = 0; i < count; ++i)
        ticks.append(value(first + i));
    return ticks;
}

// Ticks of a numeric axis: the smallest step of 1, 2 or 5 x 10^n that is at
// least `wanted`, and never finer than the pattern's last decimal, so that
// no two labels round to the same text.
QList<double> NumberTicks(double lo, double hi, double wanted, const QString& pattern)
{
    const TDecimals decimals = DecimalsOf(pattern);
    const int finest = -(decimals.always + decimals.optional);
    wanted = std::max(wanted, std::pow(10.0, finest));
    int exponent = std::max(finest, int(std::floor(std::log10(wanted))));
    int mantissa = 1;
    // Each multiple is worked out from its decimal digits, so that it is the
    // double nearest to the round number.
    auto stepValue = [&](double k) {
        return exponent < 0 ? k * mantissa / std::pow(10.0, -exponent) : k * mantissa * std::pow(10.0, exponent);
    };
    while (stepValue(1) < wanted * (1 - 1e-9)) {
        if (mantissa == 5) {
            mantissa = 1;
            ++exponent;
        } else {
            mantissa = mantissa == 1 ? 2 : 5;
        }
    }
    return Multiples(lo, hi, stepValue(1), stepValue);
}

// Ticks of a time-of-day axis (values in days): whole seconds, minutes and
// hours. Beyond half a day the step is a whole number of hours chosen so that
// no two ticks of the span fall on the same time of day, since the labels
// show nothing else.
QList<double> TimeTicks(double lo, double hi, double wanted)
{
    static constexpr int kLadder[] = {1,   2,   5,    10,   15,   30,    60,    120,  300,
                                      600, 900, 1800, 3600, 7200, 10800, 21600, 43200};
    const double from = lo * kSecondsPerDay;
    const double to = hi * kSecondsPerDay;
    wanted *= kSecondsPerDay;
    double step = 0;
    for (const int seconds : kLadder) {
        if (seconds >= wanted * (1 - 1e-9)) {
            step = seconds;
            break;
        }
    }
    const double fewestHours = std::max(1.0, std::ceil(wanted / 3600 - 1e-9));
    if (step == 0 && fewestHours > 1e9) // ages: no time of day to tell apart
        step = fewestHours * 3600;
    for (qint64 hours = qint64(fewestHours); step == 0; ++hours) {
        // Ticks h hours apart repeat their time of day every 24 / gcd(h, 24).
        if (24 / std::gcd(hours, qint64(24)) > std::floor((to - from) / (double(hours) * 3600)))
            step = double(hours) * 3600;
    }
    return Multiples(from, to, step, [step](double k) { return k * step / kSecondsPerDay; });
}

QList<double> RoundTicks(const QString& pattern, double lo, double hi, int count)
{
    count = std::max(2, count);
    if (!(std::isfinite(lo) && std::isfinite(hi) && std::isfinite(hi - lo) && hi > lo)) {
        QList<double> ticks; // nothing round to find: the ends and evenly between
        for (int i = 0; i < count; ++i) {
            const double t = double(i) / double(count - 1);
            ticks.append(lo * (1 - t) + hi * t);
        }
        return ticks;
    }
    QList<double> ticks;
    // A step at least the even spacing gives at most `count` ticks; when that
    // leaves fewer than two, one more try with a step about a notch finer.
    for (const double finer : {1.0, 2.5}) {
        const double wanted = (hi - lo) / (count - 1) / finer;
        ticks = IsTimeOfDay(pattern) ? TimeTicks(lo, hi, wanted) : NumberTicks(lo, hi, wanted, pattern);
        if (ticks.size() >= 2)
            return ticks;
    }
    if (ticks.isEmpty()) // the whole span lies between two labels' values
        ticks.append((lo + hi) / 2);
    return ticks;
}
} // namespace

QString FormatAxisValue(const QString& pattern, double value)
{
    if (IsTimeOfDay(pattern))
        return FormatTimeOfDay(value);
    return FormatDecimals(pattern, value);
}

// ---- Tsp_Axis

Tsp_Axis::Tsp_Axis(Tsp_XYPlot& plot, Orientation orientation)
    : plot_(plot)
    , orientation_(orientation)
{
}

void Tsp_Axis::SetMinMax(double min, double max)
{
    min_ = min;
    max_ = max;
    autoMin_ = false;
    autoMax_ = false;
    plot_.update();
}

bool Tsp_Axis::ActiveExtreme(bool largest, double& value) const
{
    bool found = false;
    for (const Tsp_XYLine* line : plot_.Series()) {
        if (!line->Active() || line->Count() == 0)
            continue;
        const double v = line->Extreme(!Horizontal(), largest);
        if (!found || (largest ? v > value : v < value))
            value = v;
        found = true;
    }
    return found;
}

double Tsp_Axis::Min() const
{
    double v = min_;
    return autoMin_ && ActiveExtreme(false, v) ? v : min_;
}

double Tsp_Axis::Max() const
{
    double v = max_;
    return autoMax_ && ActiveExtreme(true, v) ? v : max_;
}

void Tsp_Axis::SetAutoMin(bool on)
{
    min_ = Min(); // turning it off keeps the automatic value
    autoMin_ = on;
    plot_.update();
}

void Tsp_Axis::SetAutoMax(bool on)
{
    max_ = Max();
    autoMax_ = on;
    plot_.update();
}

void Tsp_Axis::SetTicksCount(int count)
{
    ticksCount_ = std::max(2, count);
    plot_.update();
}

void Tsp_Axis::SetLabelFormat(const QString& pattern)
{
    labelFormat_ = pattern;
    plot_.update();
}

void Tsp_Axis::SetGridVisible(bool visible)
{
    gridVisible_ = visible;
    plot_.update();
}

void Tsp_Axis::SetGridColor(const QColor& color)
{
    gridColor_ = color;
    plot_.update();
}

double Tsp_Axis::ZeroSpanMargin(double value) const
{
    // On a time axis a tenth of the date would be centuries.
    return IsTimeOfDay(labelFormat_) ? 1 / kSecondsPerDay : std::max(1.0, std::abs(value) / 10);
}

double Tsp_Axis::DrawnMin() const
{
    const double lo = std::min(Min(), Max());
    const double hi = std::max(Min(), Max());
    return hi > lo ? lo : lo - ZeroSpanMargin(lo);
}

double Tsp_Axis::DrawnMax() const
{
    const double lo = std::min(Min(), Max());
    const double hi = std::max(Min(), Max());
    return hi > lo ? hi : hi + ZeroSpanMargin(hi);
}

QList<double> Tsp_Axis::TickValues() const
{
    return RoundTicks(labelFormat_, DrawnMin(), DrawnMax(), ticksCount_);
}

double Tsp_Axis::Scale::ToPixel(double value) const
{
    return origin + (value - lo) / (hi - lo) * length;
}

double Tsp_Axis::Scale::ToValue(double pixel) const
{
    // Interpolated so that both ends of the field give their bound exactly.
    const double t = (pixel - origin) / length;
    return lo * (1 - t) + hi * t;
}

Tsp_Axis::Scale Tsp_Axis::ScaleIn(const QRect& field) const
{
    if (Horizontal())
        return {DrawnMin(), DrawnMax(), double(field.left()), double(field.width() - 1)};
    return {DrawnMin(), DrawnMax(), double(field.bottom()), -double(field.height() - 1)};
}

double Tsp_Axis::PixelToValue(double pixel) const
{
    return ScaleIn(plot_.FieldRect()).ToValue(pixel);
}

double Tsp_Axis::ValueToPixel(double value) const
{
    return ScaleIn(plot_.FieldRect()).ToPixel(value);
}

// ---- Tsp_XYLine

Tsp_XYLine::Tsp_XYLine(Tsp_XYPlot* plot)
    : QObject(plot)
    , plot_(plot)
{
    plot_->series_.append(this);
    plot_->update();
}

Tsp_XYLine::~Tsp_XYLine()
{
    if (plot_) {
        plot_->series_.removeOne(this);
        plot_->update();
    }
}

void Tsp_XYLine::Changed()
{
    if (plot_)
        plot_->update();
}

void Tsp_XYLine::ClearSeries()
{
    points_.clear();
    Changed();
}

void Tsp_XYLine::AddXY(double x, double y)
{
    points_.append(QPointF(x, y));
    Changed();
}

void Tsp_XYLine::DeletePoint(int index)
{
    if (index < 0 || index >= Count())
        return;
    points_.removeAt(index);
    Changed();
}

double Tsp_XYLine::Extreme(bool ofY, bool largest) const
{
    if (points_.isEmpty())
        return 0.0;
    double value = ofY ? points_[0].y() : points_[0].x();
    for (const QPointF& p : points_) {
        const double v = ofY ? p.y() : p.x();
        if (largest ? v > value : v < value)
            value = v;
    }
    return value;
}

double Tsp_XYLine::MinY() const { return Extreme(true, false); }
double Tsp_XYLine::MaxY() const { return Extreme(true, true); }
double Tsp_XYLine::MinX() const { return Extreme(false, false); }
double Tsp_XYLine::MaxX() const { return Extreme(false, true); }

void Tsp_XYLine::SetActive(bool active)
{
    active_ = active;
    Changed();
}

void Tsp_XYLine::SetLineVisible(bool visible)
{
    lineVisible_ = visible;
    Changed();
}

void Tsp_XYLine::SetLineColor(const QColor& color)
{
    lineColor_ = color;
    Changed();
}

void Tsp_XYLine::SetPointVisible(bool visible)
{
    pointVisible_ = visible;
    Changed();
}

void Tsp_XYLine::SetPointKind(Tsp_PointKind kind)
{
    pointKind_ = kind;
    Changed();
}

void Tsp_XYLine::SetPointSize(int hSize, int vSize)
{
    pointHSize_ = std::max(1, hSize);
    pointVSize_ = std::max(1, vSize);
    Changed();
}

void Tsp_XYLine::SetPointColor(const QColor& color)
{
    pointColor_ = color;
    Changed();
}

void Tsp_XYLine::Paint(QPainter& painter, const QRect& field) const
{
    const Tsp_Axis::Scale sx = plot_->BottomAxis.ScaleIn(field);
    const Tsp_Axis::Scale sy = plot_->LeftAxis.ScaleIn(field);
    if (lineVisible_ && points_.size() > 1) {
        QPolygonF line;
        for (const QPointF& p : points_)
            line.append(QPointF(sx.ToPixel(p.x()), sy.ToPixel(p.y())));
        painter.setPen(QPen(lineColor_, 0));
        painter.drawPolyline(line);
    }
    if (!pointVisible_)
        return;
    painter.setPen(QPen(pointColor_, 0));
    painter.setBrush(pointColor_);
    // Markers wholly outside the field are left out (their pixels need not
    // even fit in an int).
    const QRectF near = QRectF(field).adjusted(-pointHSize_, -pointVSize_, pointHSize_, pointVSize_);
    for (const QPointF& p : points_) {
        const QPointF at(sx.ToPixel(p.x()), sy.ToPixel(p.y()));
        if (!near.contains(at))
            continue;
        const QPoint c(qRound(at.x()), qRound(at.y()));
        // The marker's pixels run from r.left() to r.right() inclusive.
        const QRect r(c.x() - (pointHSize_ - 1) / 2, c.y() - (pointVSize_ - 1) / 2, pointHSize_, pointVSize_);
        switch (pointKind_) {
        case Tsp_PointKind::Cross:
            painter.drawLine(r.left(), c.y(), r.right(), c.y());
            painter.drawLine(c.x(), r.top(), c.x(), r.bottom());
            break;
        case Tsp_PointKind::Ellipse:
            painter.drawEllipse(r.adjusted(0, 0, -1, -1));
            break;
        case Tsp_PointKind::Rectangle:
            painter.fillRect(r, pointColor_);
            break;
        case Tsp_PointKind::Diamond:
            painter.drawPolygon(QPolygon({QPoint(c.x(), r.top()), QPoint(r.right(), c.y()),
                                          QPoint(c.x(), r.bottom()), QPoint(r.left(), c.y())}));
            break;
        }
    }
}

// ---- Tsp_XYPlot

Tsp_XYPlot::Tsp_XYPlot(QWidget* parent)
    : QWidget(parent)
    , LeftAxis(*this, Tsp_Axis::Orientation::Vertical)
    , BottomAxis(*this, Tsp_Axis::Orientation::Horizontal)
{
}

Tsp_XYPlot::~Tsp_XYPlot()
{
    // The series are children destroyed after this; they must not call back.
    for (Tsp_XYLine* line : series_)
        line->plot_ = nullptr;
}

QRect Tsp_XYPlot::FieldRect() const
{
    const QFontMetrics metrics = fontMetrics();
    int leftLabels = 0;
    for (const double v : LeftAxis.TickValues())
        leftLabels = std::max(leftLabels, metrics.horizontalAdvance(LeftAxis.Label(v)));
    const QList<double> bottomTicks = BottomAxis.TickValues();
    const int firstBottom = metrics.horizontalAdvance(BottomAxis.Label(bottomTicks.first()));
    const int lastBottom = metrics.horizontalAdvance(BottomAxis.Label(bottomTicks.last()));
    // One pixel of frame lies around the field on every side.
    const int left = std::max(kPad + leftLabels + kGap + kTick, firstBottom / 2 + kPad) + 1;
    const int right = std::max(kPad, lastBottom / 2 + kPad) + 1;
    const int top = std::max(kPad, metrics.height() / 2 + kPad) + 1;
    const int bottom = kPad + metrics.height() + kGap + kTick + 1;
    // At least 2 x 2 pixels, so that both ends of each axis have a pixel.
    return QRect(left, top, std::max(2, width() - left - right), std::max(2, height() - top - bottom));
}

void Tsp_XYPlot::CopyToClipboard()
{
    QGuiApplication::clipboard()->setPixmap(grab());
}

void Tsp_XYPlot::PaintAxis(QPainter& painter, const Tsp_Axis& axis, const QRect& field) const
{
    const Tsp_Axis::Scale scale = axis.ScaleIn(field);
    const QFontMetrics metrics = fontMetrics();
    for (const double v : axis.TickValues()) {
        const int at = qRound(scale.ToPixel(v));
        const QString text = axis.Label(v);
        const int textWidth = metrics.horizontalAdvance(text);
        if (axis.Horizontal()) {
            painter.drawLine(at, field.bottom() + 1, at, field.bottom() + kTick);
            painter.drawText(at - textWidth / 2, field.bottom() + 1 + kTick + kGap + metrics.ascent(), text);
        } else {
            painter.drawLine(field.left() - kTick, at, field.left() - 1, at);
            painter.drawText(field.left() - 1 - kTick - kGap - textWidth,
                             at - metrics.height() / 2 + metrics.ascent(), text);
        }
    }
}

void Tsp_XYPlot::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect field = FieldRect();
    painter.fillRect(rect(), palette().window());
    painter.fillRect(field, Qt::white);

    painter.setClipRect(field);
    // Grids first, under the series.
    for (const Tsp_Axis* axis : {&BottomAxis, &LeftAxis}) {
        if (!axis->GridVisible())
            continue;
        painter.setPen(QPen(axis->GridColor(), 0));
        const Tsp_Axis::Scale scale = axis->ScaleIn(field);
        for (const double v : axis->TickValues()) {
            const int at = qRound(scale.ToPixel(v));
            if (axis->Horizontal())
                painter.drawLine(at, field.top(), at, field.bottom());
            else
                painter.drawLine(field.left(), at, field.right(), at);
        }
    }
    for (const Tsp_XYLine* line : series_) {
        if (line->Active())
            line->Paint(painter, field);
    }
    painter.setClipping(false);

    painter.setPen(QPen(palette().windowText().color(), 0));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(field.adjusted(-1, -1, 0, 0)); // the frame just outside the field
    PaintAxis(painter, BottomAxis, field);
    PaintAxis(painter, LeftAxis, field);
}

void Tsp_XYPlot::mouseReleaseEvent(QMouseEvent* event)
{
    emit MouseUp(event->button(), event->position().toPoint());
    QWidget::mouseReleaseEvent(event);
}
