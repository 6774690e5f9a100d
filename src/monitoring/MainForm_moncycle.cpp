// The monitoring cycle on the main window: Start and Stop on the Monitoring
// page and in the Transmitter menu, and the window's side of the cycle
// (monitoring/MonitoringCycle): its page, buttons and menu items, its lamp,
// the identification and the error question it asks for.

#include "comm/RequestEngine.h"
#include "model/Definice.h"
#include "monitoring/MonitoringCycle.h"
#include "platform/Clock.h"
#include "shell/MainForm.h"

namespace {

const QString kLampOn = QStringLiteral("background-color: rgb(0, 128, 0); border: 1px solid black; border-radius: 9px;");
const QString kLampOff = QStringLiteral("background-color: white; border: 1px solid black; border-radius: 9px;");

} // namespace

void TMainForm::InitMonitoringCycle()
{
    StepRoutines[prMonitoring] = [this] { Monitorovani(); };
    // The cycle's timers tick through the window's handlers.
    TTimer* MonitorTimer = MonitoringCycle->MonitorTimer;
    TTimer* MonPeriodTimer = MonitoringCycle->MonPeriodTimer;
    MonitorTimer->OnTimer = [this] { MonitorTimerTimer(); };
    MonPeriodTimer->OnTimer = [this] { MonPeriodTimerTimer(); };

    TMonitoringHost& host = MonitoringCycle->Host;
    host.ShowRunning = [this](bool running) { ShowMonitoringRunning(running); };
    host.ShowLamp = [this](bool on) { SetMonitorLamp(on); };
    host.ShowRecord = [this](const QString& line) { ShowMonMemoLine(line); };
    host.ShowSeries = [this](const TMonitorSeries&) { MonitorSeriesChanged(); };
    host.Identify = [this] { ReadVyrCislo(); };
    host.AskToRepeatRead = [this] { ErrorRWP52(false); };
    host.WaitForQuietLink = [this] {
        MonStopBtn->setEnabled(false);
        for (int i = 0; i < 10 && LinkState.LinkBusy; ++i) {
            ProcessMessages();
            MSecDelay(50);
        }
        MonStopBtn->setEnabled(true);
    };
    host.DropHeldAnswers = [this] { DropHeldAnswers(); };
    host.RestorePagesModel = [this] { RestorePagesModel(); };
    host.Stopped = [this] { EnableControls(true); };

    connect(MonStartBtn, &QAbstractButton::clicked, this, [this] { MonStartBtnClick(MonStartBtn); });
    connect(MonStopBtn, &QAbstractButton::clicked, this, [this] { MonStopBtnClick(MonStopBtn); });
    // Each menu item does what its button does, and only while the button is
    // enabled (the button's click does nothing otherwise).
    connect(MonStartMnu, &QAction::triggered, this, [this] { MonStartBtn->click(); });
    connect(MonStopMnu, &QAction::triggered, this, [this] { MonStopBtn->click(); });
    connect(MonGrafMnu, &QAction::triggered, this, [this] { MonGraphBtn->click(); });
    connect(MonParMnu, &QAction::triggered, this, [this] { MonParBtn->click(); });
}

void TMainForm::SetMonitorLamp(bool on)
{
    Shape1->setStyleSheet(on ? kLampOn : kLampOff);
}

void TMainForm::ShowMonitoringRunning(bool running)
{
    if (running)
        Zalozka->ShowPage(TabSheet9);
    MonStartBtn->setEnabled(!running);
    MonStopBtn->setEnabled(running);
    MonStartMnu->setVisible(!running);
    MonStopMnu->setVisible(running);
    MonParBtn->setEnabled(!running);
    MonParMnu->setEnabled(!running);
    if (running)
        EnableControls(false);
}

void TMainForm::MonStartBtnClick(QObject*)
{
    MonitoringCycle->Start();
}

void TMainForm::Monitorovani()
{
    MonitoringCycle->Step();
}

void TMainForm::MonitorTimerTimer()
{
    MonitoringCycle->PollTick();
}

void TMainForm::MonPeriodTimerTimer()
{
    MonitoringCycle->PeriodTick();
}

void TMainForm::MonStopBtnClick(QObject* sender)
{
    MonitoringCycle->Stop(sender != this);
}
