#include "monitoring/MonitoringCycle.h"

#include "comm/Frames.h"
#include "comm/RequestEngine.h"
#include "model/Definice.h"
#include "model/Konverze.h"
#include "model/ModelTables.h"
#include "monitoring/MonitorParams.h"
#include "monitoring/MonitorRecords.h"
#include "platform/Clock.h"
#include "platform/MessageBox.h"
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

} // namespace

TMonitoringCycle::TMonitoringCycle(TRequestEngine& engine, TMonitoringHost& host, QObject* parent)
    : QObject(parent),
      MonitorTimer(new TTimer(this, 2000, false)),
      MonPeriodTimer(new TTimer(this, 300000, false)),
      engine_(engine),
      host_(host)
{
    MonitorTimer->SetPrecise(true);
    MonPeriodTimer->SetPrecise(true);
    MonitorTimer->OnTimer = [this] { PollTick(); };
    MonPeriodTimer->OnTimer = [this] { PeriodTick(); };
}

void TMonitoringCycle::WatchAddress()
{
    engine_.Link.TransmitterAddress = run_.Address;
}

void TMonitoringCycle::SendPreludeRead(int next)
{
    ExpectedResult = rcApplicationOk;
    ProcessRecord.State = next;
    engine_.SestavPrikaz();
}

bool TMonitoringCycle::Start()
{
    // The menu's shortcut reaches here while the menu is disabled: another
    // operation (also one waiting between two reads, with the link idle)
    // keeps its transmitter.
    if (LinkState.LinkBusy || MonitorActive || ProcessRecord.Process != 0)
        return false;
    MonitorActive = 1;
    host_.ShowRunning(true);
    MonitorTimer->SetEnabled(false);
    MonPeriodTimer->SetEnabled(false);

    run_ = TRun{};
    run_.SavedAddress = engine_.Link.TransmitterAddress;
    OpenLog();
    series_.Clear();
    SeriesChanged();
    WriteRecords(MonStartLines(NowMoment()));
    run_.Address = MonitorParams.Address;

    ProcessRecord.Process = prMonitoring;
    ProcessRecord.State = msStart;
    Step();
    return true;
}

void TMonitoringCycle::Step()
{
    // The criteria of "Write when:", each only when its box is ticked.
    const TMonitorParams& params = MonitorParams;
    auto commCriterion = [&] {
        if (!params.WriteAll && params.OnCommError)
            run_.RecordDue = true;
    };
    // What the window, the log and the graph show of a transmitter value.
    auto shown = [&](double value) { return ToDisplayUnitsWith(value, run_.DisplayScale, run_.Flags); };

    for (;;) {
        if (ProcessRecord.Process != prMonitoring)
            return;
        // A failed read of the prelude asks whether to repeat it.
        const int state = ProcessRecord.State;
        if ((state == msSpan || state == msUnit || state == msDisplayScale) &&
            LinkState.ResultCode != ExpectedResult) {
            host_.AskToRepeatRead();
            return;
        }
        switch (state) {
        case msStart:
            MonitorTimer->SetInterval(params.PollIntervalMs);
            MonPeriodTimer->SetInterval(params.RecordPeriodMs);
            MonPeriodTimer->SetEnabled(!params.WriteAll && params.OnPeriod);
            run_.LastPv = 0;
            ProcessRecord.State = msIdentify;
            continue;
        case msIdentify:
            WatchAddress();
            ProcessRecord.PendingProcess = prMonitoring;
            ProcessRecord.PendingState = msIdentified;
            host_.Identify();
            return;
        case msIdentified: {
            run_.SerialNumber = RVCPomVar.SerialNumber > 0 ? RVCPomVar.SerialNumber : 0;
            run_.Flags = RVCPomVar.Flags;
            if (run_.SerialNumber > 0) {
                const TTransmitterTypeRecord* type = TransmitterType(RVCPomVar.TypeIndex);
                WriteRecord(MonAddressLine(run_.Address, type ? type->TypeCode.Text() : QString(),
                                           run_.SerialNumber));
            }
            engine_.PrepareRequest(rkRead, dtFloats, 50);
            RequestBlock.BlockHeader[0] = 0;
            RequestBlock.BlockHeader[1] = 0;
            RequestBlock.BlockHeader[2] = 1;
            RequestBlock.BlockHeader[3] = 4;
            SendPreludeRead(msSpan);
            return;
        }
        case msSpan:
            for (int i = 0; i < 4; ++i)
                run_.Span[i] = RequestBlock.ValueArray[i];
            engine_.PrepareRequest(rkRead, dtInt16, 51);
            SendPreludeRead(msUnit);
            return;
        case msUnit:
            run_.UnitCode = uint8_t(RequestBlock.ValueInt16 & 0xFF);
            // The unit names what the transmitter displays; its PV, range
            // and graph are shown scaled to it.
            engine_.PrepareRequest(rkRead, dtFloat, 55);
            SendPreludeRead(msDisplayScale);
            return;
        case msDisplayScale:
            run_.DisplayScale = RequestBlock.ValueReal;
            ProcessRecord.State = msHeader;
            continue;
        case msHeader:
            // The span row holds end of Y, start of Y, end of X, start of X.
            WriteRecords(
                MonRangeLines(shown(run_.Span[1]), shown(run_.Span[0]), run_.UnitCode, params.Layout));
            MonitorTimer->SetEnabled(true);
            run_.PeriodRecord = true;
            run_.PeriodElapsed = false;
            ProcessRecord.State = msPrepare;
            continue;
        case msCycle:
            run_.PeriodRecord = run_.PeriodElapsed;
            run_.PeriodElapsed = false;
            ProcessRecord.State = msPrepare;
            continue;
        case msPrepare:
            run_.RecordDue = params.WriteAll || run_.PeriodRecord;
            WatchAddress();
            engine_.PrepareRequest(rkRead, dtFloat, 0);
            RequestBlock.ValueInt16 = 0;
            RequestBlock.ValueReal = 0;
            // The next poll tick sends it.
            run_.PvReadPrepared = true;
            ProcessRecord.State = msPv;
            return;
        case msPv: {
            run_.PvReadPrepared = false;
            host_.ShowLamp(true);
            const TMonStamp stamp = MonStampAt(NowMoment());
            const double pv = RequestBlock.ValueReal;
            run_.RecordLine = MonRecordHead(stamp, shown(pv), LinkState.ResultCode, params);
            if (LinkState.ResultCode != rcApplicationOk) {
                commCriterion();
            } else {
                series_.AddPoint(stamp.Moment, shown(pv), params.GraphPointCount, shown(run_.Span[1]),
                                 shown(run_.Span[0]), run_.UnitCode);
                SeriesChanged();
            }
            // Compared with the previous read, a failed one included; the
            // threshold is taken in this order so that 7 % of 100 is 7.
            if (!params.WriteAll && params.OnPvChange &&
                std::fabs(pv - run_.LastPv) >= double(params.PvChangePercent) * std::fabs(run_.LastPv) / 100.0)
                run_.RecordDue = true;
            run_.LastPv = pv;
            ProcessRecord.State = msReadStatus;
            continue;
        }
        case msReadStatus:
            engine_.PrepareRequest(rkRead, dtInt16, 215);
            RequestBlock.ValueInt16 = 0;
            ProcessRecord.State = msStatus;
            engine_.SestavPrikaz();
            return;
        case msStatus: {
            const uint8_t status = uint8_t(RequestBlock.ValueInt16 & 0xFF);
            run_.RecordLine += MonRecordTail(status, LinkState.ResultCode);
            if (LinkState.ResultCode != rcApplicationOk)
                commCriterion();
            if (status != 0 && !params.WriteAll && params.OnTransmitterError)
                run_.RecordDue = true;
            ProcessRecord.State = msWrite;
            continue;
        }
        case msWrite:
            if (run_.RecordDue)
                WriteRecord(run_.RecordLine);
            host_.ShowLamp(false);
            ProcessRecord.State = msCycle;
            continue;
        default:
            return;
        }
    }
}

void TMonitoringCycle::PollTick()
{
    // Only the PV read the cycle prepared, and only onto an idle link: in the
    // moment before a re-send the link looks idle, and a send there would go
    // twice and pair the answers with the wrong requests.
    if (!MonitorActive || ProcessRecord.Process != prMonitoring || ProcessRecord.State != msPv ||
        !run_.PvReadPrepared || LinkState.LinkBusy || engine_.ResendPending())
        return;
    host_.ShowLamp(true);
    run_.PvReadPrepared = false;
    engine_.SestavPrikaz();
}

void TMonitoringCycle::PeriodTick()
{
    run_.PeriodElapsed = true;
}

void TMonitoringCycle::Stop(bool byOperator)
{
    if (!MonitorActive)
        return;
    // The program stops monitoring from the endings of an operation (Esc,
    // the error question, a refused identification): the operator has
    // answered there, and no request is open any more.
    if (byOperator && LinkState.LinkBusy) {
        // An answer or timeout due soon lets the cycle reach a quiet moment.
        host_.WaitForQuietLink();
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

    engine_.CancelRequest();
    host_.DropHeldAnswers();
    MonitorActive = 0;
    run_.PvReadPrepared = false;
    host_.ShowRunning(false);
    MonitorTimer->SetEnabled(false);
    MonPeriodTimer->SetEnabled(false);
    host_.ShowLamp(false);

    WriteRecords(MonEndLines(NowMoment()));
    CloseLog();

    engine_.Link.TransmitterAddress = run_.SavedAddress;
    host_.RestorePagesModel();

    ProcessRecord = TProcessRecord{};
    host_.Stopped();
}

void TMonitoringCycle::WriteRecord(const QString& line)
{
    host_.ShowRecord(line);
    if (!line.isEmpty())
        log_.WriteLine(line);
}

void TMonitoringCycle::WriteRecords(const QStringList& lines)
{
    for (const QString& line : lines)
        WriteRecord(line);
}

void TMonitoringCycle::OpenLog()
{
    if (!MonitorParams.LogEnabled)
        return;
    const QString fileName = MonitorLogFileName(MonitorParams.LogFileName);
    if (!log_.Open(fileName, MonitorParams.LogAppend))
        ShowMessageBox(TMsgKind::Warning, ProgramText(txLogCannotOpen).arg(fileName), mbOK);
}

void TMonitoringCycle::CloseLog()
{
    log_.Close();
}

void TMonitoringCycle::SeriesChanged()
{
    host_.ShowSeries(series_);
}
