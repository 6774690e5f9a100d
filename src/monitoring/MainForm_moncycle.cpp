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

// The window's side of the monitoring cycle; a child of the window, it owns
// the cycle.
class TMainFormMonitoring final : public QObject, public TMonitoringHost {
public:
    explicit TMainFormMonitoring(TMainForm& form) : QObject(&form), Cycle(*form.RequestEngine, *this), form_(form) {}

    TMonitoringCycle Cycle;

    void ShowRunning(bool running) override { form_.ShowMonitoringRunning(running); }
    void ShowLamp(bool on) override { form_.SetMonitorLamp(on); }
    void ShowRecord(const QString& line) override { form_.ShowMonMemoLine(line); }
    void ShowSeries(const TMonitorSeries&) override { form_.MonitorSeriesChanged(); }
    void Identify() override { form_.ReadVyrCislo(); }
    void AskToRepeatRead() override { form_.ErrorRWP52(false); }
    void WaitForQuietLink() override
    {
        form_.MonStopBtn->setEnabled(false);
        for (int i = 0; i < 10 && LinkState.LinkBusy; ++i) {
            ProcessMessages();
            MSecDelay(50);
        }
        form_.MonStopBtn->setEnabled(true);
    }
    void DropHeldAnswers() override { form_.DropHeldAnswers(); }
    void RestorePagesModel() override { form_.RestorePagesModel(); }
    void Stopped() override { form_.EnableControls(true); }

private:
    TMainForm& form_;
};

} // namespace

void TMainForm::InitMonitoringCycle()
{
    MonitoringCycle = &(new TMainFormMonitoring(*this))->Cycle;
    StepRoutines[prMonitoring] = [this] { Monitorovani(); };
    // The cycle's timers tick through the window's handlers.
    TTimer* MonitorTimer = MonitoringCycle->MonitorTimer;
    TTimer* MonPeriodTimer = MonitoringCycle->MonPeriodTimer;
    MonitorTimer->OnTimer = [this] { MonitorTimerTimer(); };
    MonPeriodTimer->OnTimer = [this] { MonPeriodTimerTimer(); };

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
