// The monitoring cycle without a window: the request engine on a simulated
// line, on virtual time, and a host that records what the cycle reports.

#include "SimDevice.h"
#include "SimLine.h"
#include "comm/RequestEngine.h"
#include "model/Definice.h"
#include "model/ModelTables.h"
#include "monitoring/MonitorParams.h"
#include "monitoring/MonitoringCycle.h"
#include "platform/Clock.h"
#include "platform/CommPortDriver.h"
#include "platform/Cp1250.h"
#include "platform/NumberFormat.h"
#include "shell/ProgramState.h"
#include "support/MessageBoxScript.h"

#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace {

constexpr uint8_t kTypeIndex = 1;
const QString kRule = "=================================================";
const QString kHeader = "Date[yymmdd]  Time[hhmmss]  PV  St_Mess_1  Error  St_Mess_2";

// The fixture is the cycle's host: it records what the cycle reports.
class MonitoringCycleTest : public ::testing::Test, public TMonitoringHost {
protected:
    MonitoringCycleTest()
    {
        ResetProgramState();
        BuildModelTables();
        VirtualTime::Enable();
        VirtualTime::SetDateTime(QDateTime(QDate(2026, 12, 14), QTime(9, 5)));
        SetLocaleDecimalSeparator(QChar('.'));
        device.Transmitter().Params().SetFloats(50, 0, {150.0, -50.0, 0.039, 0.0184});
        device.Transmitter().SetPv(21.5);
        engine = std::make_unique<TRequestEngine>(new TSimLine(&device));
        engine->Link.Port = 1;
        engine->ApplyCommSettings();
        EXPECT_TRUE(engine->CommPortDriver->Connect());
        cycle = std::make_unique<TMonitoringCycle>(*engine, *this);
        // The dispatcher: outcomes enter the running operation's step.
        engine->OnOutcome = [this] {
            if (ProcessRecord.Process == prMonitoring)
                cycle->Step();
        };
        MonitorParams.LogFileName = folder.filePath("run.log");
    }
    ~MonitoringCycleTest() override
    {
        cycle.reset();
        engine.reset();
        SetLocaleDecimalSeparator(std::nullopt);
        VirtualTime::Disable();
    }

    void ShowRunning(bool running) override { events << (running ? "running" : "stopped"); }
    void ShowLamp(bool on) override { lamp << on; }
    void ShowRecord(const QString& line) override
    {
        if (!line.isEmpty())
            lines << line;
    }
    void ShowSeries(const TMonitorSeries& series) override { seriesShown << int(series.Points().size()); }
    // The identification of the link's transmitter, handed over as the
    // program does once it has identified one.
    void Identify() override
    {
        events << QString("identify %1").arg(engine->Link.TransmitterAddress);
        RVCPomVar.SerialNumber = 1234567;
        RVCPomVar.TypeIndex = kTypeIndex;
        RVCPomVar.Flags = Sim().Profile().Flags;
        ProcessRecord.Process = ProcessRecord.PendingProcess;
        ProcessRecord.State = ProcessRecord.PendingState;
        cycle->Step();
    }
    void AskToRepeatRead() override { events << "ask to repeat"; }
    void WaitForQuietLink() override { events << "wait"; }
    void DropHeldAnswers() override { events << "drop held"; }
    void RestorePagesModel() override { events << "pages model"; }
    void Stopped() override { events << "unlock"; }

    TSimTransmitter& Sim() { return device.Transmitter(); }
    QString Requests() const
    {
        QStringList sent;
        for (const TSimRequest& r : device.Log())
            sent << QString::number(r.Param);
        return sent.join(' ');
    }
    int Count(int param) const
    {
        int n = 0;
        for (const TSimRequest& r : device.Log())
            n += r.Param == param;
        return n;
    }
    // The record lines (those after the header's "-" rule).
    QStringList Records() const
    {
        const qsizetype header = lines.indexOf(kHeader);
        return header < 0 ? QStringList() : lines.mid(header + 2);
    }
    // Runs until `count` more cycles have ended and the next PV read waits
    // for its tick.
    void RunCycles(int count)
    {
        for (int n = 0; n < count; ++n) {
            const int sent = Count(0);
            for (int i = 0; i < 20000 && Count(0) == sent; ++i)
                VirtualTime::Advance(10);
            for (int i = 0; i < 20000 && !(ProcessRecord.State == 220 && cycle->Run().PvReadPrepared); ++i)
                VirtualTime::Advance(10);
        }
    }
    void StartAndWaitForThePoll()
    {
        ASSERT_TRUE(cycle->Start());
        for (int i = 0; i < 1000 && ProcessRecord.State != 220; ++i)
            VirtualTime::Advance(10);
        ASSERT_EQ(ProcessRecord.State, 220);
    }

    QTemporaryDir folder;
    TSimDevice device{SimProfileFw191(), 0};
    std::unique_ptr<TRequestEngine> engine;
    std::unique_ptr<TMonitoringCycle> cycle;
    QStringList lines;
    QStringList events;
    QList<bool> lamp;
    QList<int> seriesShown;
};

TEST_F(MonitoringCycleTest, ReadsThePreludeThenAPvAndStatusEveryPollWithItsRecordLampAndGraphPoint)
{
    MessageBoxScript boxes;
    StartAndWaitForThePoll();
    EXPECT_EQ(MonitorActive, 1);
    EXPECT_EQ(events, QStringList({"running", "identify 0"}));
    EXPECT_EQ(Requests(), "50 51 55");
    EXPECT_EQ(seriesShown, QList<int>({0})); // cleared at start
    ASSERT_EQ(lines.size(), 10);
    EXPECT_EQ(lines[2], " Start of the Monitoring:  14.12.2026 9:05:00");
    EXPECT_EQ(lines[5], QString("  Address: 0, Transmitter: %1, Serial Number: 01234567")
                            .arg(TransmitterType(kTypeIndex)->TypeCode.Text()));
    EXPECT_EQ(lines.mid(6), QStringList({"    Input Range: < -50 ; 150 > °C", kRule, kHeader,
                                         "-------------------------------------------------"}));
    EXPECT_TRUE(lamp.isEmpty());

    RunCycles(1);
    Sim().SetPv(-3.25);
    RunCycles(2);
    // Each cycle: the tick sends the PV read (lamp on), its answer lights it
    // again, the record is written after the status and the lamp goes off.
    EXPECT_EQ(Requests(), "50 51 55 0 215 0 215 0 215");
    EXPECT_EQ(lamp, QList<bool>({true, true, false, true, true, false, true, true, false}));
    EXPECT_EQ(Records(), QStringList({"261214 090502 21,5 OK 00 OK ", "261214 090504 -3,25 OK 00 OK ",
                                      "261214 090506 -3,25 OK 00 OK "}));
    EXPECT_EQ(seriesShown, QList<int>({0, 1, 2, 3}));
    ASSERT_EQ(cycle->Series().Points().size(), 3);
    EXPECT_DOUBLE_EQ(cycle->Series().Points()[1].y(), -3.25);
    EXPECT_EQ(cycle->Series().UnitCode(), 32);
    EXPECT_TRUE(boxes.Texts().isEmpty());

    // The log holds the same lines, Windows-1250 with CR LF.
    QByteArray expected;
    for (const QString& line : lines)
        expected += EncodeCp1250(line) + "\r\n";
    QFile log(MonitorParams.LogFileName);
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_EQ(log.readAll(), expected);
}

TEST_F(MonitoringCycleTest, WriteWhenWritesTheFirstRecordAndThoseItsTickedCriterionAsksFor)
{
    // Six cycles; the PV and faults of each are scripted by cycle number.
    struct Case {
        const char* name;
        std::function<void(TMonitorParams&)> criterion;
        std::function<void(TSimDevice&, int)> beforeCycle; // cycle 1..6
        QList<int> written;                                // cycles whose record is written
    };
    const QList<double> pvs = {100, 105, 111, 111, 50, -50};
    const auto errorInCycle3 = [](TSimDevice& d, int cycle) { d.Transmitter().SetErrorBits(cycle == 3 ? 0x05 : 0); };
    const auto silentStatusInCycle4 = [](TSimDevice& d, int cycle) {
        if (cycle == 4)
            d.AddFault(TSimFault::Silent(3).OnParam(215));
    };
    const QList<Case> cases = {
        // Criteria not ticked are not applied: an error state, a timeout and
        // changes of the PV write nothing by themselves.
        {"none ticked",
         [](TMonitorParams&) {},
         [&](TSimDevice& d, int cycle) {
             errorInCycle3(d, cycle);
             silentStatusInCycle4(d, cycle);
         },
         {1}},
        {"PV change 10 %", [](TMonitorParams& p) { p.OnPvChange = true; }, {}, {1, 5, 6}},
        {"transmitter error", [](TMonitorParams& p) { p.OnTransmitterError = true; }, errorInCycle3, {1, 3}},
        {"communication error", [](TMonitorParams& p) { p.OnCommError = true; }, silentStatusInCycle4, {1, 4}},
    };
    MessageBoxScript boxes;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MonitorParams.WriteAll = false;
        MonitorParams.OnPvChange = MonitorParams.OnTransmitterError = MonitorParams.OnCommError = false;
        c.criterion(MonitorParams);
        lines.clear();
        StartAndWaitForThePoll();
        QList<int> written;
        for (int cycle = 1; cycle <= 6; ++cycle) {
            Sim().SetPv(pvs[cycle - 1]);
            if (c.beforeCycle)
                c.beforeCycle(device, cycle);
            const qsizetype before = Records().size();
            RunCycles(1);
            if (Records().size() > before)
                written << cycle;
        }
        EXPECT_EQ(written, c.written);
        cycle->Stop(false);
        device.ClearFaults();
        Sim().SetErrorBits(0);
    }
}

TEST_F(MonitoringCycleTest, WithTimePeriodTheFirstCycleAfterEachPeriodWritesItsRecord)
{
    MonitorParams.WriteAll = false;
    MonitorParams.OnPvChange = MonitorParams.OnTransmitterError = MonitorParams.OnCommError = false;
    MonitorParams.OnPeriod = true;
    MonitorParams.RecordPeriodMs = 20000;
    StartAndWaitForThePoll();
    VirtualTime::Advance(61000);
    EXPECT_EQ(Count(215), 30);
    EXPECT_EQ(Records(), QStringList({"261214 090502 21,5 OK 00 OK ", "261214 090522 21,5 OK 00 OK ",
                                      "261214 090542 21,5 OK 00 OK "}))
        << Records().join('\n').toStdString();
}

TEST_F(MonitoringCycleTest, TheOperatorsStopAsksAndOnYesEndsTheRunAndGivesTheLinkItsAddressBack)
{
    device.AddTransmitter(SimProfileFw174(), 5).Params().SetFloats(50, 0, {150.0, -50.0, 0.039, 0.0184});
    engine->Link.TransmitterAddress = 3;
    MonitorParams.Address = 5;
    MessageBoxScript boxes;
    StartAndWaitForThePoll();
    RunCycles(1);
    EXPECT_EQ(engine->Link.TransmitterAddress, 5);
    EXPECT_EQ(device.Log().back().Dest, 5);
    EXPECT_FALSE(cycle->Start()) << "a second start does nothing";

    // No: the cycle goes on with the next tick.
    boxes.Answer(mrNo);
    cycle->Stop(true);
    EXPECT_EQ(MonitorActive, 1);
    RunCycles(1);
    EXPECT_EQ(Records().size(), 2);

    // A request open (a silent transmitter): the host lets the link quiet
    // down first, and the request is cancelled.
    device.AddFault(TSimFault::Silent().OnParam(0));
    VirtualTime::Advance(2000);
    ASSERT_EQ(LinkState.LinkBusy, 1);
    events.clear();
    lamp.clear();
    boxes.Answer(mrYes);
    cycle->Stop(true);
    EXPECT_EQ(boxes.Texts(), QStringList({"Do you really want to stop the monitoring mode?",
                                          "Do you really want to stop the monitoring mode?"}));
    EXPECT_EQ(events, QStringList({"wait", "drop held", "stopped", "pages model", "unlock"}));
    EXPECT_EQ(lamp, QList<bool>({false}));
    EXPECT_EQ(MonitorActive, 0);
    EXPECT_EQ(ProcessRecord.Process, 0);
    EXPECT_EQ(engine->Link.TransmitterAddress, 3);
    EXPECT_FALSE(cycle->MonitorTimer->Enabled());
    EXPECT_FALSE(cycle->MonPeriodTimer->Enabled());
    EXPECT_EQ(lines.mid(lines.size() - 3), QStringList({kRule, " End of the Monitoring:  14.12.2026 9:05:06", kRule}));
    // The open request was cancelled, and the log is closed.
    const qsizetype sent = device.Log().size();
    VirtualTime::Advance(10000);
    EXPECT_EQ(device.Log().size(), sent);
    cycle->WriteRecord("after the stop");
    QFile log(MonitorParams.LogFileName);
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_FALSE(log.readAll().contains("after the stop"));

    // Once stopped, a stop does nothing.
    events.clear();
    cycle->Stop(true);
    EXPECT_TRUE(events.isEmpty());
    EXPECT_EQ(boxes.Texts().size(), 2);
}

TEST_F(MonitoringCycleTest, AFailedReadOfThePreludeAsksTheProgramWhichMayRepeatIt)
{
    device.AddFault(TSimFault::Silent(3).OnParam(51));
    ASSERT_TRUE(cycle->Start());
    VirtualTime::Advance(5000);
    EXPECT_EQ(events, QStringList({"running", "identify 0", "ask to repeat"}));
    EXPECT_EQ(Requests(), "50 51 51 51");
    EXPECT_FALSE(cycle->MonitorTimer->Enabled());
    // Yes sends the request again after a probe, a read whose value has
    // another size than the answers the three sends before may still get;
    // the cycle goes on from its answer.
    LinkState.AttemptsLeft = 3;
    engine->SestavPrikaz();
    VirtualTime::Advance(3000);
    EXPECT_EQ(Requests(), "50 51 51 51 101 51 55");
    EXPECT_EQ(lines.mid(7, 2), QStringList({kRule, kHeader}));
    EXPECT_TRUE(cycle->MonitorTimer->Enabled());
}

} // namespace
