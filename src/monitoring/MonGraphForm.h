#pragma once
// The monitoring graph: the PV history of the current run (the main window's
// MonitorSeries) on a time axis, with a pop-up for the coordinates of the
// clicked point, copying, grids and clearing. Shown without modality; it
// lives until the program ends.

#include "ui_MonGraphForm.h"

#include <QWidget>

class QMenu;
class TMonitorSeries;

// How an item of the dialog's "Graph Point Symbols:" list draws the points.
struct TPointSymbol {
    bool Visible;
    Tsp_PointKind Kind;
    int Size; // width and height in pixels
};
TPointSymbol PointSymbolOfItem(int item);

class TMonGraphForm : public QWidget, public Ui::TMonGraphForm {
    Q_OBJECT
public:
    explicit TMonGraphForm(QWidget* parent = nullptr);

    Tsp_XYLine* Monitor_XYLine;
    QMenu* PopupMenu;

    // Draws the series as it stands: its points, the value axis range it
    // holds, and its unit for the pop-up (MYcoorM's Tag).
    void ShowSeries(const TMonitorSeries& series);
    // The markers of the dialog's point-symbol item.
    void ApplyPointSymbol(int item);

    void MonitorPlotMouseUp(Qt::MouseButton button, QPoint position);
    void MClipBrdCopyPMnuClick(QObject* sender);
    void MGridEnableMnuClick(QObject* sender);
    void MGraphClearMnuClick(QObject* sender);
    void FormResize(QObject* sender);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};

// The pop-up's captions of a point of the plot: " X= 14:05:30" (the time of
// day of a date-time) and " Y= 21.5 °C" (8 significant digits, the system's
// decimal separator, the unit's name).
QString MonGraphXCaption(double dateTime);
QString MonGraphYCaption(double value, uint8_t unitCode);

extern TMonGraphForm* MonGraphForm;
