#pragma once
// The monitoring parameters dialog. It shows and edits MonitorParams, the
// one record the monitoring cycle reads: start-up puts the record into the
// controls (ShowParams), and every change the operator makes goes back into
// it at once (a number edit when it is left or Enter is pressed in it, after
// its check; the other controls when they are changed; the write-mode rule
// when the dialog closes). There is no Cancel that would undo a change.
//
// A number edit keeps its checked value in its Tag as well (in the unit the
// record holds: ms for the interval and the period).

#include "ui_MonParForm.h"

#include <QDialog>

class QLineEdit;

class TMonParForm : public QDialog, public Ui::TMonParForm {
    Q_OBJECT
public:
    explicit TMonParForm(QWidget* parent = nullptr);

    // Start-up: the layout and address lists, then ShowParams.
    void ReInit();
    // MonitorParams into the controls; each number edit passes its check, the
    // mode handler and the point symbol run, and the record takes what the
    // controls then hold.
    void ShowParams();

    void OrizniEdt(QLineEdit* edit);
    void MonIntervalEdtExit(QObject* sender);
    void MonNGrfPntEdtExit(QObject* sender);
    void MonDecNumPVEdtExit(QObject* sender);
    void MonModeAEdtExit(QObject* sender);
    void MonModeDEdtExit(QObject* sender);
    void MonMode1RBxClick(QObject* sender);
    void PntSymbCBoxChange(QObject* sender);
    void MonLogFileEdtBeforeDialog(QObject* sender);
    void FormClose(QObject* sender);

    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    // The controls' state into MonitorParams (the edits by their Tags).
    void StoreParams();
    bool showing_ = false; // ShowParams is filling the controls
};

extern TMonParForm* MonParForm;
