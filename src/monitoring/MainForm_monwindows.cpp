// The main window's way into the monitoring windows: "View Graph" and
// "Parameters" (their menu items click them, see InitMonitoringCycle).

#include "monitoring/MonGraphForm.h"
#include "monitoring/MonParForm.h"
#include "shell/MainForm.h"

void TMainForm::InitMonitoringWindows()
{
    connect(MonGraphBtn, &QAbstractButton::clicked, this, [this] { MonGraphBtnClick(MonGraphBtn); });
    connect(MonParBtn, &QAbstractButton::clicked, this, [this] { MonParBtnClick(MonParBtn); });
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
