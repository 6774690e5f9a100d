#pragma once
// The approximation graph: the linearisation's eight cubic segments or the
// cold-junction polynomial, shown modally by the linearisation window. Which
// one follows the linearisation window's page (its cold-junction page gives
// the cold-junction graph). After an approximation (GraphApproxMode) it also
// shows the table points, the extreme errors and a button that switches to
// the graph of the approximation errors; otherwise the stored curve alone.
//
// The fits fill the error series and the error labels (through the
// linearisation window); FormShow adds the points and the curve.

#include "ui_GraphForm.h"

#include <QDialog>

class Tsp_XYLine;

class TGraphForm : public QDialog, public Ui::TGraphForm {
    Q_OBJECT
public:
    explicit TGraphForm(QWidget* parent = nullptr);

    Tsp_XYLine* sp_XYLine1; // table points
    Tsp_XYLine* sp_XYLine2; // curve
    Tsp_XYLine* sp_XYLine3; // approximation errors

    void FormShow();
    void FormResize();
    void PomAktLnTGraf();
    void PomAktKPGraf();
    void ErrRegrBtnClick();
    void MinErrLblClick();
    void MaxErrLblClick();
    void XYPlotMouseUp(Qt::MouseButton button, QPoint position);
    void ClearAllSeries();
    // The graph drawn is the cold-junction one.
    bool ColdJunctionGraph() const;

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The smallest size that shows the panel's texts; set as the window's
    // minimum whenever they change.
    void UpdateMinimumSize();
    // The panel's labels are as wide as their texts.
    void FitLabelsToTexts();
    void ShowCjXAxis();
    void ErrorPointMessage(int text, int row);
};

extern TGraphForm* GraphForm;
