// The monitoring cycle against simulated transmitters, through the Monitoring
// page's buttons and the Transmitter menu, the real request engine and the
// record window and log, on virtual time.

#include "SimDevice.h"
#include "model/Definice.h"
#include "model/ModelTables.h"
#include "monitoring/MonGraphForm.h"
#include "monitoring/MonitorParams.h"
#include "monitoring/MonitoringCycle.h"
#include "platform/Clock.h"
#include "platform/Controls.h"
#include "platform/Cp1250.h"
#include "platform/NumberFormat.h"
#include "shell/MainForm.h"
#include "shell/SettingsForm.h"
#include "support/MessageBoxScript.h"
#include "support/ProgramOnSimulator.h"

#include <QFile>
#include <QTest>
#include <gtest/gtest.h>
#include <cmath>

// Readable failures.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace {

const QString kStop = "Do you really want to stop the monitoring mode?";
const QString kBreak = "Do you really want to break operation?";
const QString kReadError = "Error during reading the data from transmitter, repeat?";

const QStringList kStartLines = {
    " ",
    "=================================================",
    " Start of the Monitoring:  14.12.2026 9:05:00",
    "  Tavro-02 version 2.3.2",
    "-------------------------------------------------",
};
const QStringList kHeaderLines = {
    "    Input Range: < -50 ; 150 > °C",
    "=================================================",
    "Date[yymmdd]  Time[hhmmss]  PV  St_Mess_1  Error  St_Mess_2",
    "-------------------------------------------------",
};

class MonitoringCycle : public ProgramOnSimulator {
protected:
    void Start(const TSimProfile& profile = SimProfileFw191())
    {
        ProgramOnSimulator::Start(profile);
        SetLocaleDecimalSeparator(QChar('.'));
        VirtualTime::SetDateTime(QDateTime(QDate(2026, 12, 14), QTime(9, 5)));
        PrepareTransmitter(Sim());
        requests.clear();
        addresses.clear();
        QObject::connect(device.get(), &TSimDevice::RequestDecoded, [this](const TSimRequest& r) {
            requests << (r.Kind == 3 ? "w" : "r") + QString::number(r.Param);
            if (qEnvironmentVariableIsSet("TRACE_REQUESTS"))
                qInfo("%lld %s", TickCount(), qPrintable(requests.back()));
            addresses << r.Dest;
        });
    }
    void TearDown() override
    {
        SetLocaleDecimalSeparator(std::nullopt);
        ProgramOnSimulator::TearDown();
    }
    // A PV range of -50 .. 150 degC and a PV of 21.5.
    static void PrepareTransmitter(TSimTransmitter& t)
    {
        t.Params().SetFloats(50, 0, {150.0, -50.0, 0.039, 0.0184});
        t.SetPv(21.5);
    }
    TSimTransmitter& Sim() { return device->Transmitter(); }

    QStringList Memo() const
    {
        const QString text = MainForm->MonMemo->toPlainText();
        return text.isEmpty() ? QStringList() : text.split(QChar('\n'));
    }
    // The record lines in the window (those after the header's "-" rule).
    QStringList Records() const
    {
        QStringList lines = Memo();
        const int header = int(lines.indexOf(kHeaderLines[2]));
        if (header < 0)
            return {};
        lines = lines.mid(header + 2);
        while (!lines.isEmpty() && lines.back().startsWith("====="))
            lines.removeLast();
        if (!lines.isEmpty() && lines.back().startsWith(" End of the Monitoring"))
            lines.removeLast();
        while (!lines.isEmpty() && lines.back().startsWith("====="))
            lines.removeLast();
        return lines;
    }
    QByteArray Log() const
    {
        QFile file(MonitorParams.LogFileName);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }
    int Count(const QString& name) const { return int(requests.count(name)); }
    // Runs until `count` more cycles have ended and the next PV read waits
    // for its tick.
    void RunCycles(int count)
    {
        for (int n = 0; n < count; ++n) {
            const int sent = Count("r0");
            for (int i = 0; i < 20000 && Count("r0") == sent; ++i)
                VirtualTime::Advance(10);
            const TMonitoringCycle& cycle = *MainForm->MonitoringCycle;
            for (int i = 0; i < 20000 && !(ProcessRecord.State == 220 && cycle.Run().PvReadPrepared); ++i)
                VirtualTime::Advance(10);
        }
    }
    // Starts monitoring and runs until it waits for its first poll tick.
    void StartMonitoring()
    {
        MainForm->MonStartBtn->click();
        for (int i = 0; i < 1000 && ProcessRecord.State != 220; ++i)
            VirtualTime::Advance(10);
        ASSERT_EQ(ProcessRecord.State, 220);
    }
    bool Unlocked() const { return MainForm->ControlsUnlocked; }

    QStringList requests;
    QList<int> addresses;
};

TEST_F(MonitoringCycle, WritesTheHeaderAndARecordEveryPollIntoTheWindowAndTheLog)
{
    Start();
    MessageBoxScript boxes;
    MainForm->MonStartMnu->trigger();
    EXPECT_EQ(MonitorActive, 1);
    EXPECT_EQ(MainForm->Zalozka->currentWidget(), MainForm->TabSheet9);
    EXPECT_FALSE(MainForm->MonStartBtn->isEnabled());
    EXPECT_TRUE(MainForm->MonStopBtn->isEnabled());
    EXPECT_FALSE(MainForm->MonParBtn->isEnabled());
    EXPECT_FALSE(MainForm->MonParMnu->isEnabled());
    EXPECT_FALSE(MainForm->MonStartMnu->isVisible());
    EXPECT_TRUE(MainForm->MonStopMnu->isVisible());
    EXPECT_TRUE(MainForm->PrevodnikMnu->isEnabled()); // the Transmitter menu stays usable
    EXPECT_FALSE(Unlocked());

    // The identification, the range, the unit and the display scale; the
    // first PV read waits for the first tick.
    VirtualTime::Advance(1900);
    EXPECT_EQ(requests.join(' '), "r101 r110 r111 r120 r120 r50 r51 r55");
    EXPECT_EQ(Memo(), kStartLines + QStringList{"  Address: 0, Transmitter: Q7731H10, Serial Number: 01234567"} +
                          kHeaderLines);
    // A second start does nothing, whether from the button or the menu.
    MainForm->MonStartBtnClick(MainForm->MonStartBtn);
    MainForm->MonStartMnu->trigger();
    EXPECT_EQ(Count("r101"), 1);

    RunCycles(1);
    EXPECT_TRUE(MainForm->Shape1->styleSheet().contains("white"));
    Sim().SetPv(21.299999237060547);
    RunCycles(4);
    // The simulated transmitter's identification ends 0.8 s after Start.
    EXPECT_EQ(Records(), QStringList({"261214 090503 21,5 OK 00 OK ", "261214 090505 21,29999924 OK 00 OK ",
                                      "261214 090507 21,29999924 OK 00 OK ", "261214 090509 21,29999924 OK 00 OK ",
                                      "261214 090511 21,29999924 OK 00 OK "}));
    // Each cycle reads the PV and then the status, a poll apart.
    EXPECT_EQ(requests.mid(8).join(' '), "r0 r215 r0 r215 r0 r215 r0 r215 r0 r215");
    ASSERT_EQ(MainForm->MonitoringCycle->Series().Points().size(), 5);
    EXPECT_DOUBLE_EQ(MainForm->MonitoringCycle->Series().Points()[0].y(), 21.5);
    EXPECT_EQ(MainForm->MonitoringCycle->Series().UnitCode(), 32);

    // Stop asks; No goes on with the next tick.
    boxes.Answer(mrNo);
    MainForm->MonStopBtn->click();
    EXPECT_EQ(MonitorActive, 1);
    RunCycles(1);
    EXPECT_EQ(Records().size(), 6);
    boxes.Answer(mrYes);
    MainForm->MonStopMnu->trigger();
    EXPECT_EQ(boxes.Texts(), QStringList({kStop, kStop}));
    EXPECT_EQ(MonitorActive, 0);
    EXPECT_EQ(ProcessRecord.Process, 0);
    EXPECT_TRUE(Unlocked());
    EXPECT_TRUE(MainForm->MonStartBtn->isEnabled());
    EXPECT_FALSE(MainForm->MonStopBtn->isEnabled());
    EXPECT_TRUE(MainForm->MonParBtn->isEnabled());
    EXPECT_TRUE(MainForm->MonStartMnu->isVisible());
    EXPECT_FALSE(MainForm->MonStopMnu->isVisible());
    EXPECT_EQ(Memo().mid(Memo().size() - 3),
              QStringList({"=================================================",
                           " End of the Monitoring:  14.12.2026 9:05:13",
                           "================================================="}));
    // The stop menu item does nothing once the button is disabled.
    MainForm->MonStopMnu->trigger();
    EXPECT_EQ(boxes.Texts().size(), 2);

    // The log holds the same lines, Windows-1250 with CR LF.
    QByteArray expected;
    for (const QString& line : Memo())
        expected += EncodeCp1250(line) + "\r\n";
    EXPECT_EQ(Log(), expected);
    EXPECT_TRUE(Log().contains("150 > \xB0" "C\r\n"));
    const int before = Count("r0");
    VirtualTime::Advance(10000);
    EXPECT_EQ(Count("r0"), before);
}

TEST_F(MonitoringCycle, ThePvItsRangeAndTheGraphAreInTheDisplayUnitOfTheWatchedTransmitter)
{
    // Transmitters that measure in V or A and show mV or µA. Nothing was
    // read onto the pages, so only what the watched transmitter reports can
    // give the factor. The values are exact in the wire's floats, so that
    // the texts show no rounding of their own.
    struct Case {
        const char* name;
        uint8_t rangeCode, flags, unitCode;
        double startY, endY, pv;  // transmitter units
        QString rangeLine, pvText;
        double shownStartY, shownEndY, shownPv;
    };
    const QList<Case> cases = {
        {"R05, x 1000", 5, 0x02, 36, -0.015625, 0.0625, 0.015625,
         "    Input Range: < -15.625 ; 62.5 > mV", "15,625", -15.625, 62.5, 15.625},
        {"R71, x 10^6", 71, 0x42, 249, -std::ldexp(1.0, -16), std::ldexp(1.0, -14), std::ldexp(1.0, -16),
         "    Input Range: < -15.258789 ; 61.035156 > µA", "15,258789", -15.2587890625, 61.03515625,
         15.2587890625},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TSimProfile profile = SimProfileFw185(); // a type that takes every input range
        profile.RangeCode = c.rangeCode;
        profile.Flags = c.flags;
        profile.ConnCode = 6;
        Start(profile);
        Sim().Params().SetFloats(50, 0, {c.endY, c.startY, c.endY, c.startY});
        Sim().Params().SetInt(51, c.unitCode);
        Sim().SetPv(c.pv);
        MonitorParams.PvDigits = 8;
        MessageBoxScript boxes;
        StartMonitoring();
        RunCycles(1);
        EXPECT_EQ(requests.mid(0, 8).join(' '), "r101 r110 r111 r120 r120 r50 r51 r55");
        EXPECT_EQ(Memo()[6], c.rangeLine);
        EXPECT_TRUE(Log().contains(EncodeCp1250(c.rangeLine)));
        ASSERT_EQ(Records().size(), 1);
        EXPECT_TRUE(Records()[0].endsWith(" " + c.pvText + " OK 00 OK ")) << Records()[0].toStdString();
        ASSERT_EQ(MainForm->MonitoringCycle->Series().Points().size(), 1);
        EXPECT_DOUBLE_EQ(MainForm->MonitoringCycle->Series().Points()[0].y(), c.shownPv);
        // The value axis spans 0.5 % of the PV range in the same unit.
        const double margin = (c.shownEndY - c.shownStartY) * 0.0025;
        EXPECT_DOUBLE_EQ(MainForm->MonitoringCycle->Series().AxisMin(), c.shownPv - margin);
        EXPECT_DOUBLE_EQ(MainForm->MonitoringCycle->Series().AxisMax(), c.shownPv + margin);
        boxes.Answer(mrYes);
        MainForm->MonStopBtn->click();
    }
}

TEST_F(MonitoringCycle, ASilentTransmitterGivesTimeoutRecordsAndThePortClosedRefusals)
{
    Start();
    MessageBoxScript boxes;
    StartMonitoring();
    RunCycles(1);
    device->AddFault(TSimFault::Silent(3).OnParam(0));
    RunCycles(2);
    // Three sends 1.2 s apart, the timeout with PV 0, then the status read
    // answered all the same.
    EXPECT_EQ(requests.mid(8).join(' '), "r0 r215 r0 r0 r0 r215 r0 r215");
    const QStringList records = Records();
    ASSERT_EQ(records.size(), 3);
    EXPECT_TRUE(records[1].endsWith(" 0 ERROR:_Timeout 00 OK ")) << records[1].toStdString();
    EXPECT_TRUE(records[2].endsWith(" 21,5 OK 00 OK "));
    EXPECT_EQ(MainForm->MonitoringCycle->Series().Points().size(), 2); // none for the timeout

    MainForm->RequestEngine->CommPortDriver->Disconnect();
    const int sent = int(requests.size());
    for (int i = 0; i < 2; ++i)
        VirtualTime::Advance(2000);
    EXPECT_EQ(int(requests.size()), sent);
    ASSERT_EQ(Records().size(), 5);
    for (const QString& record : Records().mid(3))
        EXPECT_TRUE(record.endsWith(" 0 ERROR:_Unknown_Answer:_300 00 ERROR:_Unknown_Answer:_300 "))
            << record.toStdString();
    EXPECT_TRUE(boxes.Texts().isEmpty());
    EXPECT_EQ(MonitorActive, 1);
}

TEST_F(MonitoringCycle, AFailedIdentificationWritesItsLinesAndStopsWithoutAsking)
{
    Start();
    device->AddFault(TSimFault::Silent().OnParam(101).Always());
    MessageBoxScript boxes;
    boxes.Answer(mrNo);
    MainForm->MonStartBtn->click();
    for (int i = 0; i < 1000 && MonitorActive; ++i)
        VirtualTime::Advance(10);
    EXPECT_EQ(boxes.Texts(), QStringList({kReadError}));
    EXPECT_EQ(Memo().mid(5), QStringList({"  Address: 0, ERROR! Communication with the Transmitter was not established!",
                                          " ", "=================================================",
                                          " End of the Monitoring:  14.12.2026 9:05:03",
                                          "================================================="}));
    EXPECT_EQ(MonitorActive, 0);
    EXPECT_EQ(ProcessRecord.Process, 0);
    EXPECT_TRUE(Unlocked());
    EXPECT_FALSE(MainForm->MonitoringCycle->MonitorTimer->Enabled());
}

TEST_F(MonitoringCycle, AFailedReadOfThePreludeAsksAndYesRepeatsIt)
{
    for (const int param : {50, 51, 55}) {
        SCOPED_TRACE(param);
        Start();
        device->AddFault(TSimFault::Silent(3).OnParam(param));
        MessageBoxScript boxes;
        boxes.Answer(mrYes);
        StartMonitoring();
        EXPECT_EQ(boxes.Texts(), QStringList({kReadError}));
        EXPECT_EQ(Count("r" + QString::number(param)), 4);
        EXPECT_EQ(Memo().mid(6), kHeaderLines);
        RunCycles(1);
        EXPECT_EQ(Records().size(), 1);
    }
}

TEST_F(MonitoringCycle, StopDuringTheIdentificationAsksNothingAndWritesTheEndLines)
{
    Start();
    device->AddFault(TSimFault::Silent().OnParam(101).Always());
    MessageBoxScript boxes;
    MainForm->MonStartBtn->click();
    VirtualTime::Advance(100);
    ASSERT_EQ(ProcessRecord.Process, prIdentification);
    MainForm->MonStopBtn->click();
    EXPECT_TRUE(boxes.Texts().isEmpty());
    EXPECT_EQ(MonitorActive, 0);
    EXPECT_EQ(ProcessRecord.Process, 0);
    EXPECT_TRUE(Unlocked());
    EXPECT_EQ(Memo().size(), 8);
    EXPECT_TRUE(Memo()[6].startsWith(" End of the Monitoring:  "));
    const int sent = int(requests.size());
    VirtualTime::Advance(10000);
    EXPECT_EQ(int(requests.size()), sent); // the open read was cancelled
}

TEST_F(MonitoringCycle, WatchesATransmitterAtAnotherAddressAndGivesThePagesTheirOwnModelBack)
{
    Start();
    TSimTransmitter& other = device->AddTransmitter(SimProfileFw174(), 5);
    PrepareTransmitter(other);
    other.SetPv(-3.25);
    MonitorParams.Address = 5;
    const std::pair<int, int> pagesModel{RVCVar.TypeIndex, RVCVar.FirmwareIndex};
    MessageBoxScript boxes;
    StartMonitoring();
    RunCycles(2);
    EXPECT_EQ(Memo()[5], "  Address: 5, Transmitter: Q7842L20, Serial Number: 01234567");
    EXPECT_EQ(Records().size(), 2);
    EXPECT_TRUE(Records()[0].endsWith(" -3,25 OK 00 OK "));
    EXPECT_EQ(addresses.count(5), addresses.size());
    EXPECT_EQ(MainForm->RequestEngine->Link.TransmitterAddress, 5);
    EXPECT_NE(MainForm->CapabilitiesShown, pagesModel); // the watched model's, while it runs
    boxes.Answer(mrYes);
    MainForm->MonStopBtn->click();
    EXPECT_EQ(Tag(SettingsForm->DAEdt), 0);
    EXPECT_EQ(SettingsForm->DAEdt->text(), " 0");
    EXPECT_EQ(MainForm->RequestEngine->Link.TransmitterAddress, 0);
    EXPECT_EQ(MainForm->CapabilitiesShown, pagesModel);
    EXPECT_EQ(RVCPomVar.TypeIndex, RVCVar.TypeIndex);
}

TEST_F(MonitoringCycle, TheLogIsAppendedToOrRewrittenAtEachStart)
{
    for (const bool append : {true, false}) {
        SCOPED_TRACE(append ? "append" : "rewrite");
        Start();
        QFile::remove(MonitorParams.LogFileName);
        MonitorParams.LogAppend = append;
        MessageBoxScript boxes;
        for (int run = 0; run < 2; ++run) {
            StartMonitoring();
            RunCycles(1);
            boxes.Answer(mrYes);
            MainForm->MonStopBtn->click();
        }
        // The window holds both runs; the log both or only the second.
        const QStringList memo = Memo();
        int secondStart = 0;
        for (int i = 0; i < memo.size(); ++i)
            if (memo[i].startsWith(" Start of the Monitoring:"))
                secondStart = i - 2;
        ASSERT_GT(secondStart, 0);
        QByteArray both, second;
        for (int i = 0; i < memo.size(); ++i) {
            const QByteArray line = EncodeCp1250(memo[i]) + "\r\n";
            both += line;
            if (i >= secondStart)
                second += line;
        }
        EXPECT_EQ(Log(), append ? both : second);
    }
}

TEST_F(MonitoringCycle, StopDuringAnOpenRequestAsksAndOnYesCancelsIt)
{
    for (const int answer : {mrNo, mrYes}) {
        SCOPED_TRACE(answer == mrYes ? "Yes" : "No");
        Start();
        MessageBoxScript boxes;
        StartMonitoring();
        device->AddFault(TSimFault::Silent().OnParam(0).Always());
        VirtualTime::Advance(2000); // the tick sends the PV read, which goes unanswered
        ASSERT_EQ(LinkState.LinkBusy, 1);
        boxes.Answer(answer);
        MainForm->MonStopBtn->click();
        EXPECT_EQ(boxes.Texts(), QStringList({kStop}));
        if (answer == mrNo) {
            EXPECT_EQ(MonitorActive, 1);
            RunCycles(1); // the read's remaining sends and its timeout
            EXPECT_TRUE(Records().back().endsWith(" 0 ERROR:_Timeout 00 OK "));
            continue;
        }
        EXPECT_EQ(MonitorActive, 0);
        EXPECT_EQ(LinkState.LinkBusy, 0);
        EXPECT_TRUE(Unlocked());
        const int sent = int(requests.size());
        VirtualTime::Advance(10000);
        EXPECT_EQ(int(requests.size()), sent); // no re-send of the cancelled read
        EXPECT_TRUE(Memo().back().startsWith("====="));
    }
}

TEST_F(MonitoringCycle, TheCycleRunsOnWhileTheStopConfirmationIsOpenButNotWhileTheEscQuestionIs)
{
    // The seconds of a record's time stamp field ("261214 090503 ...").
    const auto secondOf = [](const QString& record) {
        const QString time = record.section(QChar(' '), 1, 1);
        return time.mid(0, 2).toInt() * 3600 + time.mid(2, 2).toInt() * 60 + time.mid(4, 2).toInt();
    };
    Start();
    MessageBoxScript boxes;
    StartMonitoring();
    RunCycles(1);

    // A minute with the stop confirmation open, answered No: every poll of
    // that minute has its record, and the next follows without a gap.
    qsizetype before = Records().size();
    boxes.Answer(mrNo, [] { VirtualTime::Advance(60000); });
    MainForm->MonStopBtn->click();
    EXPECT_GE(Records().size() - before, 29);
    EXPECT_LE(Records().size() - before, 31);
    RunCycles(1);
    const QStringList records = Records();
    for (int i = 1; i < records.size(); ++i)
        EXPECT_EQ(secondOf(records[i]) - secondOf(records[i - 1]), 2) << records[i].toStdString();

    // The Esc question holds the cycle: an answer arriving meanwhile is only
    // noted, and No continues with it.
    before = Records().size();
    const int pvReads = Count("r0");
    const int statusReads = Count("r215");
    boxes.Answer(mrNo, [&] {
        VirtualTime::Advance(10000);
        EXPECT_EQ(Records().size(), before);
        EXPECT_EQ(Count("r0") - pvReads, 1); // sent by the tick, its answer held
        EXPECT_EQ(Count("r215"), statusReads);
    });
    QTest::keyClick(MainForm->MonMemo, Qt::Key_Escape);
    RunCycles(1);
    EXPECT_GT(Records().size(), before);

    // Yes after a minute with the box open: that minute's records, then a
    // clean stop with nothing sent afterwards.
    before = Records().size();
    boxes.Answer(mrYes, [] { VirtualTime::Advance(60000); });
    MainForm->MonStopBtn->click();
    EXPECT_GE(Records().size() - before, 29);
    EXPECT_LE(Records().size() - before, 31);
    EXPECT_EQ(boxes.Texts(), QStringList({kStop, kBreak, kStop}));
    EXPECT_EQ(MonitorActive, 0);
    EXPECT_EQ(ProcessRecord.Process, 0);
    EXPECT_EQ(LinkState.LinkBusy, 0);
    EXPECT_EQ(HoldDispatch, 0);
    EXPECT_TRUE(Unlocked());
    EXPECT_TRUE(MainForm->MonStartBtn->isEnabled());
    EXPECT_TRUE(Memo().at(Memo().size() - 2).startsWith(" End of the Monitoring:  14.12.2026 9:07:"));
    QByteArray expected;
    for (const QString& line : Memo())
        expected += EncodeCp1250(line) + "\r\n";
    EXPECT_EQ(Log(), expected);
    const int sent = int(requests.size());
    VirtualTime::Advance(10000);
    EXPECT_EQ(int(requests.size()), sent);
}

TEST_F(MonitoringCycle, EscBreaksMonitoringOffWithOneQuestionAlsoDuringItsIdentification)
{
    for (const bool duringIdentification : {false, true}) {
        SCOPED_TRACE(duringIdentification ? "during the identification" : "in the cycle");
        Start();
        MessageBoxScript boxes;
        if (duringIdentification) {
            MainForm->MonStartBtn->click();
            VirtualTime::Advance(1);
            ASSERT_EQ(ProcessRecord.Process, prIdentification);
        } else {
            StartMonitoring();
            RunCycles(1);
        }
        // No lets the cycle go on.
        boxes.Answer(mrNo);
        QTest::keyClick(MainForm->MonMemo, Qt::Key_Escape);
        EXPECT_EQ(MonitorActive, 1);
        boxes.Answer(mrYes);
        QTest::keyClick(MainForm->MonMemo, Qt::Key_Escape);
        EXPECT_EQ(boxes.Texts(), QStringList({kBreak, kBreak}));
        EXPECT_EQ(MonitorActive, 0);
        EXPECT_EQ(ProcessRecord.Process, 0);
        EXPECT_TRUE(Unlocked());
        EXPECT_TRUE(MainForm->MonStartBtn->isEnabled());
        EXPECT_TRUE(Memo().back().startsWith("====="));
        const int sent = int(requests.size());
        VirtualTime::Advance(10000);
        EXPECT_EQ(int(requests.size()), sent);
    }
}

TEST_F(MonitoringCycle, APollTickBeforeARe_SendSendsNothing)
{
    Start();
    // The tick falls 5 ms after the PV read's timeout, while the engine waits
    // 10 ms to send it again with the link idle.
    MonitorParams.PollIntervalMs = 1205;
    // Answers that take a while: an answer does not end the wait for the
    // re-send before the re-send is due.
    device->SetTurnaround(50);
    MessageBoxScript boxes;
    StartMonitoring();
    device->AddFault(TSimFault::Silent(1).OnParam(0));
    RunCycles(2);
    EXPECT_EQ(requests.mid(8).join(' '), "r0 r0 r215 r0 r215");
    EXPECT_EQ(Records().size(), 2);
    for (const QString& record : Records())
        EXPECT_TRUE(record.endsWith(" 21,5 OK 00 OK ")) << record.toStdString();
}

TEST_F(MonitoringCycle, StartDoesNotTakeOverAnotherOperationWaitingBetweenItsReads)
{
    Start();
    MessageBoxScript boxes;
    boxes.Answer(mrOk); // the span row changed for these tests no longer fits the range
    MainForm->PrevodnikLoadBtn->click();
    for (int i = 0; i < 3000 && ProcessRecord.Process != 0; ++i)
        VirtualTime::Advance(10);
    ASSERT_EQ(ConfigSource, csTransmitter);
    MainForm->VstTimerEnCBx->setChecked(true);
    MainForm->PVReadBtn->click();
    for (int i = 0; i < 1000 && !(ProcessRecord.Process == prReadPV && ProcessRecord.State == 1 &&
                                  !LinkState.LinkBusy);
         ++i)
        VirtualTime::Advance(10);
    ASSERT_EQ(ProcessRecord.State, 1);
    // The Transmitter menu is disabled, but its shortcut still fires.
    EXPECT_FALSE(MainForm->PrevodnikMnu->isEnabled());
    MainForm->MonStartMnu->trigger();
    EXPECT_EQ(MonitorActive, 0);
    EXPECT_EQ(ProcessRecord.Process, prReadPV);
    EXPECT_TRUE(Memo().isEmpty());
}

TEST_F(MonitoringCycle, ViewGraphDuringARunDrawsEveryPointAsItComes)
{
    Start();
    MessageBoxScript boxes;
    MainForm->MonStartMnu->trigger();
    VirtualTime::Advance(1900);
    RunCycles(3);
    MainForm->MonGrafMnu->trigger(); // usable while monitoring runs
    ASSERT_TRUE(MonGraphForm->isVisible());
    EXPECT_EQ(MonGraphForm->Monitor_XYLine->Count(), 3);
    RunCycles(1);
    const TMonitorSeries& series = MainForm->MonitoringCycle->Series();
    ASSERT_EQ(MonGraphForm->Monitor_XYLine->Count(), 4);
    EXPECT_EQ(MonGraphForm->Monitor_XYLine->XValue(3), series.Points()[3].x());
    EXPECT_EQ(MonGraphForm->MonitorPlot->LeftAxis.Min(), series.AxisMin());
    EXPECT_EQ(MonGraphForm->MonitorPlot->LeftAxis.Max(), series.AxisMax());
    EXPECT_EQ(Tag(MonGraphForm->MYcoorM), 32);
    boxes.Answer(mrYes);
    MainForm->MonStopBtn->click();
}

} // namespace
