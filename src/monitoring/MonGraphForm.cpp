/*
 * Draws the monitoring series in a plot window and offers a right-click pop-up with the time and
 * value under the cursor. The main window passes the cycle's series to ShowSeries. ShowSeries
 * redraws every point and stores the series' unit code in MYcoorM's Tag, which MonitorPlotMouseUp
 * reads back for the value caption. Clearing from the pop-up empties the cycle's series through
 * the main window when one exists. Resizing sets each axis's tick count from the window size.
 */
#include "monitoring/MonGraphForm.h"

#include "model/ModelTables.h"
#include "monitoring/MonitoringCycle.h"
#include "platform/Controls.h"
#include "platform/MessageBox.h"
#include "platform/NumberFormat.h"
#include "shell/MainForm.h"
#include "texts/Retezce.h"

#include <QCursor>
#include <QKeyEvent>
#include <QMenu>
#include <QTime>
#include <algorithm>
#include <cmath>

// Null until it is created elsewhere; MonitorSeriesChanged and PntSymbCBoxChange skip the graph
// while it is null.
TMonGraphForm* MonGraphForm = nullptr;

namespace {
constexpr int kMinimumSide = 200;
constexpr int kPixelsPerTick = 80;
constexpr int kMinimumTicks = 3;
constexpr double kMsPerDay = 24.0 * 60 * 60 * 1000;
} // namespace

TPointSymbol PointSymbolOfItem(int item)
{
    // Items 4 and 5 draw 5-pixel markers and every other item draws 7-pixel ones. Item 0 hides the
    // markers, 1 draws crosses, and 3 and 5 draw rectangles. Item 2, item 4 and any other index, a
    // negative one included, draw visible ellipses.
    const int size = item == 4 || item == 5 ? 5 : 7;
    switch (item) {
    case 0: return {false, Tsp_PointKind::Ellipse, size};
    case 1: return {true, Tsp_PointKind::Cross, size};
    case 3:
    case 5: return {true, Tsp_PointKind::Rectangle, size};
    default: return {true, Tsp_PointKind::Ellipse, size};
    }
}

QString MonGraphXCaption(double dateTime)
{
    // The time of day, rounded to the millisecond and shown in whole seconds.
    const qint64 ms = std::llround(std::fmod(std::abs(dateTime), 1.0) * kMsPerDay) % qint64(kMsPerDay);
    return QTime::fromMSecsSinceStartOfDay(int(ms)).toString(QStringLiteral(" X= h:mm:ss"));
}

QString MonGraphYCaption(double value, uint8_t unitCode)
{
    return LocalizeDecimal(FormatC(" Y= %.*g", 8, value)) + QChar(' ') + UnitName(unitCode);
}

TMonGraphForm::TMonGraphForm(QWidget* parent) : QWidget(parent)
{
    setupUi(this);
    setMinimumSize(kMinimumSide, kMinimumSide);

    Monitor_XYLine = new Tsp_XYLine(MonitorPlot);
    Monitor_XYLine->setObjectName(QStringLiteral("Monitor_XYLine"));
    Monitor_XYLine->SetLineColor(QColor(0, 0, 128)); // navy
    Monitor_XYLine->SetPointColor(Qt::red);
    Monitor_XYLine->SetPointKind(Tsp_PointKind::Diamond);
    // These markers hold until ApplyPointSymbol sets those of the dialog's item.
    Monitor_XYLine->SetPointSize(7, 7);

    MonitorPlot->LeftAxis.SetLabelFormat(QStringLiteral("###0.##"));
    MonitorPlot->LeftAxis.SetGridVisible(true);
    MonitorPlot->BottomAxis.SetLabelFormat(QStringLiteral("h:nn:ss"));
    MonitorPlot->BottomAxis.SetGridVisible(true);
    // The time axis follows the points, while the value axis keeps the range ShowSeries last gave
    // it.
    MonitorPlot->BottomAxis.SetAutoMin(true);
    MonitorPlot->BottomAxis.SetAutoMax(true);
    MonitorPlot->BottomAxis.SetTicksCount(6);

    PopupMenu = new QMenu(this);
    PopupMenu->setObjectName(QStringLiteral("PopupMenu"));
    PopupMenu->addAction(MXcoorM);
    PopupMenu->addAction(MYcoorM);
    PopupMenu->addSeparator();
    PopupMenu->addAction(MClipBrdCopyPMnu);
    PopupMenu->addAction(MGridEnableMnu);
    PopupMenu->addAction(MGraphClearMnu);

    connect(MonitorPlot, &Tsp_XYPlot::MouseUp, this, &TMonGraphForm::MonitorPlotMouseUp);
    connect(MClipBrdCopyPMnu, &QAction::triggered, this, [this] { MClipBrdCopyPMnuClick(MClipBrdCopyPMnu); });
    connect(MGridEnableMnu, &QAction::triggered, this, [this] { MGridEnableMnuClick(MGridEnableMnu); });
    connect(MGraphClearMnu, &QAction::triggered, this, [this] { MGraphClearMnuClick(MGraphClearMnu); });
}

void TMonGraphForm::ShowSeries(const TMonitorSeries& series)
{
    // Each call rebuilds the line from every point of the series.
    Monitor_XYLine->ClearSeries();
    for (const QPointF& point : series.Points())
        Monitor_XYLine->AddXY(point.x(), point.y());
    // An empty series leaves the value axis on its previous range.
    if (!series.Points().isEmpty())
        MonitorPlot->LeftAxis.SetMinMax(series.AxisMin(), series.AxisMax());
    SetTag(MYcoorM, series.UnitCode());
}

void TMonGraphForm::ApplyPointSymbol(int item)
{
    const TPointSymbol symbol = PointSymbolOfItem(item);
    Monitor_XYLine->SetPointVisible(symbol.Visible);
    Monitor_XYLine->SetPointKind(symbol.Kind);
    Monitor_XYLine->SetPointSize(symbol.Size, symbol.Size);
}

void TMonGraphForm::MonitorPlotMouseUp(Qt::MouseButton button, QPoint position)
{
    if (button != Qt::RightButton)
        return;
    // The values of the clicked pixel, not of the nearest point.
    MXcoorM->setText(MonGraphXCaption(MonitorPlot->BottomAxis.PixelToValue(position.x())));
    // The unit code comes from the Tag that ShowSeries set, cut to a byte.
    MYcoorM->setText(MonGraphYCaption(MonitorPlot->LeftAxis.PixelToValue(position.y()), uint8_t(Tag(MYcoorM))));
    PopupMenu->popup(QCursor::pos());
}

void TMonGraphForm::MClipBrdCopyPMnuClick(QObject*)
{
    MonitorPlot->CopyToClipboard();
}

void TMonGraphForm::MGridEnableMnuClick(QObject*)
{
    // Each axis is flipped on its own, so axes whose grids differ stay different.
    MonitorPlot->LeftAxis.SetGridVisible(!MonitorPlot->LeftAxis.GridVisible());
    MonitorPlot->BottomAxis.SetGridVisible(!MonitorPlot->BottomAxis.GridVisible());
}

void TMonGraphForm::MGraphClearMnuClick(QObject*)
{
    if (ShowMessageBox(TMsgKind::Confirmation, ProgramText(txEraseGraph), mbYes | mbNo) != mrYes)
        return;
    // The points are the cycle's: they go there too, or the next point would
    // bring them back.
    if (MainForm) {
        MainForm->MonitoringCycle->Series().Clear();
        MainForm->MonitorSeriesChanged();
    } else {
        // Without a main window, only the plot is emptied.
        Monitor_XYLine->ClearSeries();
    }
}

void TMonGraphForm::FormResize(QObject*)
{
    // The window's minimum size keeps it at least 200 x 200 pixels. The plot
    // fills the window, so its size is the window's (the plot itself may not
    // be laid out yet when this runs).
    MonitorPlot->LeftAxis.SetTicksCount(std::max(kMinimumTicks, height() / kPixelsPerTick));
    // The tick count is max(3, pixels / 80). At the 200-pixel minimum, 200 / 80 = 2 is raised to
    // 3, and an 800-pixel width gives 10.
    MonitorPlot->BottomAxis.SetTicksCount(std::max(kMinimumTicks, width() / kPixelsPerTick));
}

void TMonGraphForm::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    FormResize(this);
}

void TMonGraphForm::keyPressEvent(QKeyEvent* event)
{
    // Esc closes the window, and every other key goes on to QWidget.
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}
