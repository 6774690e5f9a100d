// The main window's way into the monitoring windows: "View Graph" and
// "Parameters" with their menu items.

#include "monitoring/MonGraphForm.h"
#include "monitoring/MonParForm.h"
#include "shell/MainForm.h"

void TMainForm::InitMonitoringWindows()
{
    connect(MonGraphBtn, &QAbstractButton::clicked, this, [this] { MonGraphBtnClick(MonGraphBtn); });
    connect(MonParBtn, &QAbstractButton::clicked, this, [this] { MonParBtnClick(MonParBtn); });
    connect(MonGrafMnu, &QAction::triggered, this, [this] { MonGrafMnuClick(MonGrafMnu); });
    connect(MonParMnu, &QAction::triggered, this, [this] { MonParMnuClick(MonParMnu); });
}

void TMainForm::MonGraphBtnClick(QObject*)
{
    MonitorSeriesChanged();
    MonGraphForm->show();
    MonGraphForm->raise();
    MonGraphForm->activateWindow();
}

void TMainForm::MonParBtnClick(QObject*)
{
    // The dialog holds MonitorParams as it left them (start-up showed the
    // record in it); showing them again would pass the interval through its
    // check once more and round a typed 1.06 s to 1.1 s.
    MonParForm->exec();
}

void TMainForm::MonGrafMnuClick(QObject*)
{
    if (MonGraphBtn->isEnabled())
        MonGraphBtnClick(MonGrafMnu);
}

void TMainForm::MonParMnuClick(QObject*)
{
    if (MonParBtn->isEnabled())
        MonParBtnClick(MonParMnu);
}
