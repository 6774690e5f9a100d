// The monitoring cycle: Start and Stop on the Monitoring page and in the
// Transmitter menu, and the operation that identifies the watched transmitter,
// reads its PV range, unit and display scale and then, on every poll tick,
// reads its PV and status and writes the record line when the write mode asks
// for it. The lines themselves are monitoring/MonitorRecords; the window and
// the log are monitoring/MainForm_monitoring.cpp.

#include "comm/Frames.h"
#include "model/Definice.h"
#include "model/Konverze.h"
#include "model/ModelTables.h"
#include "monitoring/MonitorParams.h"
#include "monitoring/MonitorRecords.h"
#include "platform/Clock.h"
#include "platform/Controls.h"
#include "platform/MessageBox.h"
#include "shell/MainForm.h"
#include "shell/SettingsForm.h"
#include "texts/Retezce.h"

#include <QDate>
#include <cmath>

namespace {

// Steps of the monitoring operation.
enum : int {
    msStart = 10,
    msIdentify = 20,
    msIdentified = 30,
    msSpan = 32,
    msUnit = 34,
    msDisplayScale = 36,
    msHeader = 40,
    msCycle = 200,
    msPrepare = 210,
    msPv = 220,
    msReadStatus = 300,
    msStatus = 310,
    msWrite = 400,
};

// The local wall-clock moment as a date-time number: days since
// 30 December 1899 with the day fraction.
double NowMoment()
{
    const QDateTime now = CurrentDateTime();
    const qint64 days = now.date().toJulianDay() - QDate(1899, 12, 30).toJulianDay();
    return double(days) + now.time().msecsSinceStartOfDay() / 86400000.0;
}

const QString kLampOn = QStringLiteral("background-color: rgb(0, 128, 0); border: 1px solid black; border-radius: 9px;");
const QString kLampOff = QStringLiteral("background-color: white; border: 1px solid black; border-radius: 9px;");

} // namespace

void TMainForm::InitMonitoringCycle()
{
    StepRoutines[prMonitoring] = [this] { Monitorovani(); };
    MonitorTimer->SetPrecise(true);
    MonPeriodTimer->SetPrecise(true);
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

void TMainForm::SetMonitorWatchedAddress()
{
    SetTag(SettingsForm->DAEdt, Monitor.Address);
    RequestEngine->Link.TransmitterAddress = Monitor.Address;
}

void TMainForm::MonStartBtnClick(QObject*)
{
    // The menu's shortcut reaches here while the menu is disabled: another
    // operation (also one waiting between two reads, with the link idle)
    // keeps its transmitter.
    if (LinkState.LinkBusy || MonitorActive || ProcessRecord.Process != 0)
        return;
    MonitorActive = 1;
    Zalozka->ShowPage(TabSheet9);
    MonStartBtn->setEnabled(false);
    MonStopBtn->setEnabled(true);
    MonStartMnu->setVisible(false);
    MonStopMnu->setVisible(true);
    MonParBtn->setEnabled(false);
    MonParMnu->setEnabled(false);
    MonitorTimer->SetEnabled(false);
    MonPeriodTimer->SetEnabled(false);
    EnableControls(false);

    Monitor = TMonitorRun{};
    Monitor.SavedAddress = uint8_t(Tag(SettingsForm->DAEdt));
    OpenMonitorLog();
    MonitorSeries.Clear();
    MonitorSeriesChanged();
    PrintMonMemo(MonStartLines(NowMoment()));
    Monitor.Address = MonitorParams.Address;

    ProcessRecord.Process = prMonitoring;
    ProcessRecord.State = msStart;
    Monitorovani();
}

void TMainForm::Monitorovani()
{
    // The criteria of "Write when:", each only when its box is ticked.
    const TMonitorParams& params = MonitorParams;
    auto commCriterion = [&] {
        if (!params.WriteAll && params.OnCommError)
            Monitor.RecordDue = true;
    };
    // What the window, the log and the graph show of a transmitter value.
    auto shown = [&](double value) { return ToDisplayUnitsWith(value, Monitor.DisplayScale, Monitor.Flags); };

    for (;;) {
        if (ProcessRecord.Process != prMonitoring)
            return;
        // A failed read of the prelude asks whether to repeat it.
        const int state = ProcessRecord.State;
        if ((state == msSpan || state == msUnit || state == msDisplayScale) &&
            LinkState.ResultCode != ExpectedResult) {
            ErrorRWP52(false);
            return;
        }
        switch (state) {
        case msStart:
            MonitorTimer->SetInterval(params.PollIntervalMs);
            MonPeriodTimer->SetInterval(params.RecordPeriodMs);
            MonPeriodTimer->SetEnabled(!params.WriteAll && params.OnPeriod);
            Monitor.LastPv = 0;
            ProcessRecord.State = msIdentify;
            continue;
        case msIdentify:
            SetMonitorWatchedAddress();
            ProcessRecord.PendingProcess = prMonitoring;
            ProcessRecord.PendingState = msIdentified;
            ReadVyrCislo();
            return;
        case msIdentified: {
            Monitor.SerialNumber = RVCPomVar.SerialNumber > 0 ? RVCPomVar.SerialNumber : 0;
            Monitor.Flags = RVCPomVar.Flags;
            if (Monitor.SerialNumber > 0) {
                const TTransmitterTypeRecord* type = TransmitterType(RVCPomVar.TypeIndex);
                PrintMonMemo(MonAddressLine(Monitor.Address, type ? type->TypeCode.Text() : QString(),
                                            Monitor.SerialNumber));
            }
            RequestEngine->PrepareRequest(rkRead, dtFloats, 50);
            RequestBlock.BlockHeader[0] = 0;
            RequestBlock.BlockHeader[1] = 0;
            RequestBlock.BlockHeader[2] = 1;
            RequestBlock.BlockHeader[3] = 4;
            ExpectedResult = rcApplicationOk;
            ProcessRecord.State = msSpan;
            SestavPrikaz();
            return;
        }
        case msSpan:
            for (int i = 0; i < 4; ++i)
                Monitor.Span[i] = RequestBlock.ValueArray[i];
            RequestEngine->PrepareRequest(rkRead, dtInt16, 51);
            ExpectedResult = rcApplicationOk;
            ProcessRecord.State = msUnit;
            SestavPrikaz();
            return;
        case msUnit:
            Monitor.UnitCode = uint8_t(RequestBlock.ValueInt16 & 0xFF);
            // The unit names what the transmitter displays; its PV, range
            // and graph are shown scaled to it.
            RequestEngine->PrepareRequest(rkRead, dtFloat, 55);
            ExpectedResult = rcApplicationOk;
            ProcessRecord.State = msDisplayScale;
            SestavPrikaz();
            return;
        case msDisplayScale:
            Monitor.DisplayScale = RequestBlock.ValueReal;
            ProcessRecord.State = msHeader;
            continue;
        case msHeader:
            // The span row holds end of Y, start of Y, end of X, start of X.
            PrintMonMemo(MonRangeLines(shown(Monitor.Span[1]), shown(Monitor.Span[0]), Monitor.UnitCode,
                                       params.Layout));
            MonitorTimer->SetEnabled(true);
            Monitor.PeriodRecord = true;
            Monitor.PeriodElapsed = false;
            ProcessRecord.State = msPrepare;
            continue;
        case msCycle:
            Monitor.PeriodRecord = Monitor.PeriodElapsed;
            Monitor.PeriodElapsed = false;
            ProcessRecord.State = msPrepare;
            continue;
        case msPrepare:
            Monitor.RecordDue = params.WriteAll || Monitor.PeriodRecord;
            SetMonitorWatchedAddress();
            RequestEngine->PrepareRequest(rkRead, dtFloat, 0);
            RequestBlock.ValueInt16 = 0;
            RequestBlock.ValueReal = 0;
            // The next poll tick sends it.
            Monitor.PvReadPrepared = true;
            ProcessRecord.State = msPv;
            return;
        case msPv: {
            Monitor.PvReadPrepared = false;
            SetMonitorLamp(true);
            const TMonStamp stamp = MonStampAt(NowMoment());
            const double pv = RequestBlock.ValueReal;
            Monitor.RecordLine = MonRecordHead(stamp, shown(pv), LinkState.ResultCode, params);
            if (LinkState.ResultCode != rcApplicationOk) {
                commCriterion();
            } else {
                MonitorSeries.AddPoint(stamp.Moment, shown(pv), params.GraphPointCount, shown(Monitor.Span[1]),
                                       shown(Monitor.Span[0]), Monitor.UnitCode);
                MonitorSeriesChanged();
            }
            // Compared with the previous read, a failed one included; the
            // threshold is taken in this order so that 7 % of 100 is 7.
            if (!params.WriteAll && params.OnPvChange &&
                std::fabs(pv - Monitor.LastPv) >= double(params.PvChangePercent) * std::fabs(Monitor.LastPv) / 100.0)
                Monitor.RecordDue = true;
            Monitor.LastPv = pv;
            ProcessRecord.State = msReadStatus;
            continue;
        }
        case msReadStatus:
            RequestEngine->PrepareRequest(rkRead, dtInt16, 215);
            RequestBlock.ValueInt16 = 0;
            ProcessRecord.State = msStatus;
            SestavPrikaz();
            return;
        case msStatus: {
            const uint8_t status = uint8_t(RequestBlock.ValueInt16 & 0xFF);
            Monitor.RecordLine += MonRecordTail(status, LinkState.ResultCode);
            if (LinkState.ResultCode != rcApplicationOk)
                commCriterion();
            if (status != 0 && !params.WriteAll && params.OnTransmitterError)
                Monitor.RecordDue = true;
            ProcessRecord.State = msWrite;
            continue;
        }
        case msWrite:
            if (Monitor.RecordDue)
                PrintMonMemo(Monitor.RecordLine);
            SetMonitorLamp(false);
            ProcessRecord.State = msCycle;
            continue;
        default:
            return;
        }
    }
}

void TMainForm::MonitorTimerTimer()
{
    // Only the PV read the cycle prepared, and only onto an idle link: in the
    // moment before a re-send the link looks idle, and a send there would go
    // twice and pair the answers with the wrong requests.
    if (!MonitorActive || ProcessRecord.Process != prMonitoring || ProcessRecord.State != msPv ||
        !Monitor.PvReadPrepared || LinkState.LinkBusy || RequestEngine->ResendPending())
        return;
    SetMonitorLamp(true);
    Monitor.PvReadPrepared = false;
    SestavPrikaz();
}

void TMainForm::MonPeriodTimerTimer()
{
    Monitor.PeriodElapsed = true;
}

void TMainForm::MonStopBtnClick(QObject* sender)
{
    if (!MonitorActive)
        return;
    // The program stops monitoring from the endings of an operation (Esc,
    // the error question, a refused identification): the operator has
    // answered there, and no request is open any more.
    const bool byOperator = sender != this;
    if (byOperator && LinkState.LinkBusy) {
        // An answer or timeout due soon lets the cycle reach a quiet moment.
        MonStopBtn->setEnabled(false);
        for (int i = 0; i < 10 && LinkState.LinkBusy; ++i) {
            ProcessMessages();
            MSecDelay(50);
        }
        MonStopBtn->setEnabled(true);
        if (!MonitorActive)
            return;
    }
    // During the identification nothing is asked. While the confirmation is
    // open the cycle runs on: its answers are dispatched and its records
    // written, so that No leaves no gap in the log. A request still open
    // after Yes (a silent transmitter) is cancelled.
    if (byOperator && ProcessRecord.Process == prMonitoring &&
        ShowMessageBox(TMsgKind::Confirmation, ProgramText(txStopMonitoring), mbYes | mbNo) != mrYes)
        return;
    // The cycle may have been stopped meanwhile (the error question of its
    // prelude).
    if (!MonitorActive)
        return;

    CancelRequest();
    DropHeldAnswers();
    MonitorActive = 0;
    Monitor.PvReadPrepared = false;
    MonStartBtn->setEnabled(true);
    MonStopBtn->setEnabled(false);
    MonStartMnu->setVisible(true);
    MonStopMnu->setVisible(false);
    MonParBtn->setEnabled(true);
    MonParMnu->setEnabled(true);
    MonitorTimer->SetEnabled(false);
    MonPeriodTimer->SetEnabled(false);
    SetMonitorLamp(false);

    PrintMonMemo(MonEndLines(NowMoment()));
    CloseMonitorLog();

    SettingsForm->DAEdt->setText(QStringLiteral(" %1").arg(Monitor.SavedAddress));
    SettingsForm->AdrEdtExit(SettingsForm->DAEdt);
    // The pages get their own model's identification and controls back.
    RestorePagesModel();

    ProcessRecord = TProcessRecord{};
    EnableControls(true);
}
