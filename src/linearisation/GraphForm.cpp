/*
 * Draws either the linearisation's segment cubics or the cold-junction polynomial, depending on
 * whether the linearisation window shows its cold-junction page. All data comes from the shared
 * LinPom, PoleLnTb and PoleKPoln. FormShow runs on a programmatic show: it fills series 1 with the
 * points and series 2 with the curve, then sets the axes through PomAktLnTGraf or PomAktKPGraf.
 * FormShow leaves series 3 (the errors) unfilled. ErrRegrBtnClick switches between the
 * approximation and the error series, using the button's Tag to know which is showing. The error
 * labels' Tags carry 1-based table rows, which a click turns into a message.
 */
#include "linearisation/GraphForm.h"

#include "editor/EntryChecks.h"
#include "linearisation/ColdJunctionFit.h"
#include "linearisation/GraphAxis.h"
#include "linearisation/LinearForm.h"
#include "linearisation/SegmentFit.h"
#include "model/Definice.h"
#include "model/Konverze.h"
#include "model/LinTabulky.h"
#include "model/ModelTables.h"
#include "platform/Controls.h"
#include "platform/MessageBox.h"
#include "platform/XYPlot.h"
#include "texts/Retezce.h"

#include <QCursor>
#include <QKeyEvent>
#include <QMenu>
#include <algorithm>
#include <cmath>

TGraphForm* GraphForm = nullptr;

namespace {

// There are 640 intervals, so the curve has 641 samples. Each segment gets an equal share; with
// SegmentCount 8 that is 80 intervals each.
constexpr int kCurveIntervals = 640;
constexpr int kSegmentIntervals = kCurveIntervals / SegmentCount;

// Gives a caption followed by "< from ; to > [unit]", with both numbers formatted by
// MessageNumberG with argument 5.
QString AxisText(int caption, double from, double to, const QString& unit)
{
    return ProgramText(caption) +
           QStringLiteral("  < %1 ; %2 >  [%3]").arg(MessageNumberG(from, 5), MessageNumberG(to, 5), unit);
}

// Uses the same cubic as the cold-junction fit: a resistance in ohm gives a value in V.
double CjPolyValue(double r)
{
    const double* c = LinPom.CjPoly;
    return c[0] + c[1] * r + c[2] * r * r + c[3] * r * r * r;
}

// Segment d's coefficients sit in column d of LinCoef, with row k holding the x^k term. Column 0
// holds the bounds that FormShow and PomAktLnTGraf read, not a segment.
double SegmentCubic(int d, double x)
{
    const auto& a = LinPom.LinCoef;
    return a[0][d] + a[1][d] * x + a[2][d] * x * x + a[3][d] * x * x * x;
}

bool CjInOhm()
{
    return LinPom.CjXUnit != 0;
}

// A stored cold-junction resistance as the table's X column shows it.
double CjDisplayX(double resistance)
{
    // X unit 0 means degC, so the stored resistance is converted to a temperature; any other value
    // keeps ohm.
    return CjInOhm() ? resistance : Pt1000TemperatureExact(resistance);
}

uint8_t RangeIndex()
{
    return TLinearForm::SelectedRangeIndex();
}

QString LinXUnitName()
{
    // When there is no range record, the name for unit code 0 is used instead. Names are cut to 8
    // characters to keep the axis labels short.
    const TInputRangeRecord* range = InputRange(RangeIndex());
    return UnitName(range ? range->LinXUnit : 0).left(8);
}

QString PvUnitName()
{
    return UnitName(LinPom.UnitCode).left(8);
}

// Clamps a marker to 2..10 pixels. For example, a plot 400 pixels wide gives 400 * 0.015 = 6.
int MarkerSize(double pixels)
{
    return std::clamp(int(pixels), 2, 10);
}

} // namespace

TGraphForm::TGraphForm(QWidget* parent) : QDialog(parent)
{
    setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint |
                   Qt::WindowCloseButtonHint);

    XYPlot->LeftAxis.SetLabelFormat(QStringLiteral("###0.00##"));
    XYPlot->BottomAxis.SetLabelFormat(QStringLiteral("###0.##"));
    XYPlot->BottomAxis.SetTicksCount(9);
    XYPlot->BottomAxis.SetGridColor(QColor(192, 192, 192));

    // The series are created in the order points, curve, errors. The points show only crosses,
    // while the errors are drawn red with red crosses.
    sp_XYLine1 = new Tsp_XYLine(XYPlot);
    sp_XYLine1->SetLineVisible(false);
    sp_XYLine1->SetPointKind(Tsp_PointKind::Cross);

    sp_XYLine2 = new Tsp_XYLine(XYPlot);
    sp_XYLine2->SetLineColor(Qt::blue);
    sp_XYLine2->SetPointKind(Tsp_PointKind::Cross);
    sp_XYLine2->SetPointColor(Qt::black);
    sp_XYLine2->SetPointSize(1, 1);

    sp_XYLine3 = new Tsp_XYLine(XYPlot);
    sp_XYLine3->SetLineColor(Qt::red);
    sp_XYLine3->SetPointKind(Tsp_PointKind::Cross);
    sp_XYLine3->SetPointColor(Qt::red);

    connect(XYPlot, &Tsp_XYPlot::MouseUp, this, &TGraphForm::XYPlotMouseUp);
    connect(ErrRegrBtn, &QPushButton::clicked, this, &TGraphForm::ErrRegrBtnClick);
    connect(StornoBtn, &QPushButton::clicked, this, &TGraphForm::close);
    // The labels are not buttons, so their clicks are caught in eventFilter.
    MinErrLbl->installEventFilter(this);
    MaxErrLbl->installEventFilter(this);
}

bool TGraphForm::ColdJunctionGraph() const
{
    // With no linearisation window the answer is false, and the segment graph is drawn.
    return LinearForm && LinearForm->LinearPageCtrl->currentWidget() == LinearForm->KompenzTab;
}

void TGraphForm::ClearAllSeries()
{
    for (Tsp_XYLine* series : {sp_XYLine1, sp_XYLine2, sp_XYLine3})
        series->ClearSeries();
}

void TGraphForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // FormShow appends to the series without clearing them. A spontaneous show, such as a restore
    // by the window system, would otherwise add the points and the curve a second time.
    if (!event->spontaneous())
        FormShow();
}

void TGraphForm::FormShow()
{
    const bool approx = GraphApproxMode != 0;
    for (QWidget* control : {static_cast<QWidget*>(Nadpis2Lbl), static_cast<QWidget*>(MinErrLbl),
                             static_cast<QWidget*>(MaxErrLbl), static_cast<QWidget*>(ErrRegrBtn)})
        control->setVisible(approx);
    if (approx) {
        // Tag 0 means the approximation is showing, so the button offers the error graph.
        SetTag(ErrRegrBtn, 0);
        ErrRegrBtn->setText(ProgramText(txErrorGraphCaption));
        setWindowTitle(QLatin1Char(' ') + ProgramText(txApproxGraphCaption));
    }
    FormResize();
    sp_XYLine1->SetActive(approx);
    sp_XYLine2->SetActive(true);
    // The error series starts hidden, because the dialog always opens on the approximation.
    sp_XYLine3->SetActive(false);

    if (ColdJunctionGraph()) {
        if (approx)
            for (int i = 0; i < PoleKPoln.Count; ++i)
                sp_XYLine1->AddXY(CjDisplayX(PoleKPoln.X[i]), PoleKPoln.Y[i] * 1000);
        // The curve is sampled evenly in temperature, 200 / 640 = 0.3125 degC per interval, and
        // evaluated at the matching resistance. X is shown in the table's unit and Y in mV.
        for (int i = 0; i <= kCurveIntervals; ++i) {
            const double t = CjSpanStart + (CjSpanEnd - CjSpanStart) * i / kCurveIntervals;
            const double r = Pt1000Resistance(t);
            sp_XYLine2->AddXY(CjInOhm() ? r : t, CjPolyValue(r) * 1000);
        }
        // PomAktKPGraf labels the automatic left axis from its Min and Max, so the series must be
        // filled first.
        PomAktKPGraf();
    } else {
        if (approx)
            for (int i = 0; i < PoleLnTb.Count; ++i)
                sp_XYLine1->AddXY(PoleLnTb.X[i], PoleLnTb.Y[i]);
        // Column 0 of LinCoef holds the start (row 3) and end (row 2) of X for the whole curve.
        const double x0 = LinPom.LinCoef[3][0];
        const double x1 = LinPom.LinCoef[2][0];
        const uint8_t rangeIndex = RangeIndex();
        // Each segment is drawn over its own interval, so an inner boundary
        // comes twice and a gap between neighbours shows as a step.
        for (int d = 1; d <= SegmentCount; ++d)
            for (int i = 0; i <= kSegmentIntervals; ++i) {
                // k counts intervals across the whole curve. For example, segment 2 with 80
                // intervals runs k from 80 to 160, the second eighth of x0..x1.
                const int k = kSegmentIntervals * (d - 1) + i;
                const double xt = x0 + (x1 - x0) * k / kCurveIntervals;
                // Only X is converted to the range's display units; Y is the cubic's value as
                // stored.
                sp_XYLine2->AddXY(ToDisplayUnitsOfRange(rangeIndex, xt), SegmentCubic(d, xt));
            }
        PomAktLnTGraf();
    }
}

void TGraphForm::PomAktLnTGraf()
{
    XYPlot->BottomAxis.SetGridVisible(true);
    // The left axis is fixed rather than automatic. It spans the curve's Y bounds from column 0
    // widened to the table's Y extremes, so points off the curve still fall inside.
    XYPlot->LeftAxis.SetAutoMin(false);
    XYPlot->LeftAxis.SetAutoMax(false);
    const uint8_t rangeIndex = RangeIndex();
    XYPlot->BottomAxis.SetMinMax(ToDisplayUnitsOfRange(rangeIndex, LinPom.LinCoef[3][0]),
                                 ToDisplayUnitsOfRange(rangeIndex, LinPom.LinCoef[2][0]));
    // A falling fit stores Start of Y above End of Y: the smaller is the
    // axis's lower bound.
    double ymin = std::min(LinPom.LinCoef[1][0], LinPom.LinCoef[0][0]);
    double ymax = std::max(LinPom.LinCoef[1][0], LinPom.LinCoef[0][0]);
    ymin = std::min(ymin, MinYBodyLin());
    ymax = std::max(ymax, MaxYBodyLin());
    XYPlot->LeftAxis.SetMinMax(ymin, ymax);
    // The X label reads the bounds back from the axis, so it shows the display units just set.
    XAxeLbl->setText(AxisText(txXAxis, XYPlot->BottomAxis.Min(), XYPlot->BottomAxis.Max(), LinXUnitName()));
    YAxeLbl->setText(AxisText(txYAxis, ymin, ymax, PvUnitName()));
    UpdateMinimumSize();
}

void TGraphForm::ShowCjXAxis()
{
    // The cold-junction graph runs without a grid, while PomAktLnTGraf and the segment error graph
    // turn it on.
    XYPlot->BottomAxis.SetGridVisible(false);
    if (CjInOhm()) {
        const double r0 = Pt1000Resistance(CjSpanStart);
        const double r1 = Pt1000Resistance(CjSpanEnd);
        XYPlot->BottomAxis.SetMinMax(r0, r1);
        XAxeLbl->setText(AxisText(txXAxis, r0, r1, QStringLiteral("Ohm")));
    } else {
        XYPlot->BottomAxis.SetMinMax(CjSpanStart, CjSpanEnd);
        XAxeLbl->setText(AxisText(txXAxis, CjSpanStart, CjSpanEnd, QStringLiteral("\u00B0C")));
    }
}

void TGraphForm::PomAktKPGraf()
{
    // Automatic scaling takes the Y span from the curve and points already in the series.
    XYPlot->LeftAxis.SetAutoMin(true);
    XYPlot->LeftAxis.SetAutoMax(true);
    ShowCjXAxis();
    YAxeLbl->setText(AxisText(txYAxis, XYPlot->LeftAxis.Min(), XYPlot->LeftAxis.Max(), QStringLiteral("mV")));
    UpdateMinimumSize();
}

void TGraphForm::ErrRegrBtnClick()
{
    // The button's Tag 1: the errors are shown, and the click goes back to
    // the approximation; its caption names the graph it switches to.
    const bool toApproximation = Tag(ErrRegrBtn) == 1;
    // Points and curve are shown together, and the errors alone.
    sp_XYLine1->SetActive(toApproximation);
    sp_XYLine2->SetActive(toApproximation);
    sp_XYLine3->SetActive(!toApproximation);
    SetTag(ErrRegrBtn, toApproximation ? 0 : 1);
    ErrRegrBtn->setText(ProgramText(toApproximation ? txErrorGraphCaption : txApproxGraphCaption));
    setWindowTitle(QLatin1Char(' ') + ProgramText(toApproximation ? txApproxGraphCaption : txErrorGraphCaption));
    if (toApproximation) {
        if (ColdJunctionGraph())
            PomAktKPGraf();
        else
            PomAktLnTGraf();
        return;
    }

    Tsp_Axis& left = XYPlot->LeftAxis;
    left.SetAutoMin(true);
    left.SetAutoMax(true);
    // Only an error span below 2e-4 is widened; wider spans keep the automatic bounds.
    if (std::fabs(left.Max() - left.Min()) < 2e-4) {
        // Worked out first and set once: all errors 0 take every step.
        const TAxisRange range = WidenErrorAxis(left.Min(), left.Max());
        left.SetMinMax(range.Min, range.Max);
    }
    if (ColdJunctionGraph()) {
        ShowCjXAxis();
        YAxeLbl->setText(AxisText(txYAxis, left.Min(), left.Max(), QStringLiteral("mV")));
    } else {
        XYPlot->BottomAxis.SetGridVisible(true);
        const int n = PoleLnTb.Count;
        // The label gives the first and last table rows, not their minimum and maximum; an empty
        // table shows 0 for both.
        XAxeLbl->setText(AxisText(txXAxis, n > 0 ? PoleLnTb.X[0] : 0, n > 0 ? PoleLnTb.X[n - 1] : 0, LinXUnitName()));
        YAxeLbl->setText(AxisText(txYAxis, left.Min(), left.Max(), PvUnitName()));
    }
    UpdateMinimumSize();
}

void TGraphForm::ErrorPointMessage(int text, int row)
{
    // The Tag is a 1-based row, and a row outside the table's capacity leaves the message at [0 ;
    // 0].
    const int i = row - 1;
    double x = 0;
    double y = 0;
    if (ColdJunctionGraph()) {
        if (i >= 0 && i < CjPointCapacity) {
            x = CjDisplayX(PoleKPoln.X[i]);
            // The value is in mV, as plotted.
            y = PoleKPoln.Y[i] * 1000;
        }
    } else if (i >= 0 && i < LinPointCapacity) {
        x = PoleLnTb.X[i];
        y = PoleLnTb.Y[i];
    }
    ShowMessageBox(TMsgKind::Information,
                   ProgramText(text) + QStringLiteral("[ %1 ; %2 ].").arg(MessageNumberG(x, 5), MessageNumberG(y, 5)),
                   mbOK);
}

void TGraphForm::MinErrLblClick()
{
    ErrorPointMessage(txMinimumErrorAt, Tag(MinErrLbl));
}

void TGraphForm::MaxErrLblClick()
{
    ErrorPointMessage(txMaximumErrorAt, Tag(MaxErrLbl));
}

void TGraphForm::UpdateMinimumSize()
{
    FitLabelsToTexts();
    auto width = [](const QWidget* w) { return w->sizeHint().width(); };
    // The width sums the wider axis label, the wider error label, the heading labels, the button
    // and a 150 pixel margin.
    int w = std::max(width(YAxeLbl), width(XAxeLbl)) + std::max(width(MaxErrLbl), width(MinErrLbl));
    w = std::max(w, width(Nadpis1Lbl) + width(Nadpis2Lbl));
    w += ErrRegrBtn->width() + 150;
    // The window is held at this size by the window system (and by Qt's
    // own geometry), never by resizing it from within its resize event.
    setMinimumSize(w, 150);
}

void TGraphForm::FitLabelsToTexts()
{
    for (QLabel* label : {Nadpis1Lbl, Nadpis2Lbl, XAxeLbl, YAxeLbl, MinErrLbl, MaxErrLbl})
        label->resize(label->sizeHint());
}

void TGraphForm::FormResize()
{
    FitLabelsToTexts();
    const int panelWidth = GraphPanel->width();
    // Nadpis2Lbl sits 20 pixels left of the panel's centre, and the error labels are indented 5
    // pixels from it.
    Nadpis2Lbl->move(panelWidth / 2 - Nadpis2Lbl->width() / 2 - 20, Nadpis2Lbl->y());
    MinErrLbl->move(Nadpis2Lbl->x() + 5, MinErrLbl->y());
    MaxErrLbl->move(Nadpis2Lbl->x() + 5, MaxErrLbl->y());
    // Both buttons keep 20 pixels from the dialog's right edge whatever its width.
    ErrRegrBtn->move(width() - 20 - ErrRegrBtn->width(), ErrRegrBtn->y());
    StornoBtn->move(width() - 20 - StornoBtn->width(), StornoBtn->y());
    // Marker sizes follow the plot size only after an approximation; the curve's own markers keep
    // 1 by 1.
    if (GraphApproxMode) {
        const int h = MarkerSize(XYPlot->width() * 0.015);
        const int v = MarkerSize(XYPlot->height() * 0.02);
        sp_XYLine1->SetPointSize(h, v);
        sp_XYLine3->SetPointSize(h, v);
    }
}

void TGraphForm::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    FormResize();
}

void TGraphForm::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool TGraphForm::eventFilter(QObject* watched, QEvent* event)
{
    // A left-button release on a label counts as its click, and the event still goes on to
    // QDialog.
    if (event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        if (watched == MinErrLbl)
            MinErrLblClick();
        else if (watched == MaxErrLbl)
            MaxErrLblClick();
    }
    return QDialog::eventFilter(watched, event);
}

void TGraphForm::XYPlotMouseUp(Qt::MouseButton button, QPoint position)
{
    // Only a right click acts, and only while the linearisation window exists.
    if (button != Qt::RightButton || !LinearForm)
        return;
    TLinearForm& lin = *LinearForm;
    // The clicked pixel is turned into axis values, and the units come from the Tags of the
    // coordinate menu items.
    ClickX = XYPlot->BottomAxis.PixelToValue(position.x());
    ClickY = XYPlot->LeftAxis.PixelToValue(position.y());
    lin.XcoorM->setText(
        QStringLiteral(" X= %1  %2").arg(MessageNumberG(ClickX, 8), UnitName(uint8_t(Tag(lin.XcoorM)))));
    lin.YcoorM->setText(
        QStringLiteral(" Y= %1  %2").arg(MessageNumberG(ClickY, 8), UnitName(uint8_t(Tag(lin.YcoorM)))));
    // The add-point item is hidden while the dialog is visible with the error series active.
    lin.AddPointPMnu->setVisible(!(isVisible() && sp_XYLine3->Active()));
    lin.LinPopupMnu->popup(QCursor::pos());
}
