// A transmitter that falls behind and answers later than the answer timeout,
// through the main window, the real request engine and the simulator, on
// virtual time: its late answers arrive while later requests are open.

#include "SimDevice.h"
#include "model/Definice.h"
#include "platform/Clock.h"
#include "shell/MainForm.h"
#include "support/MessageBoxScript.h"
#include "support/ProgramOnSimulator.h"

#include <QRegularExpression>
#include <QTimer>
#include <gtest/gtest.h>
#include <string>

namespace {

class LateAnswers : public ProgramOnSimulator {
protected:
    void Start()
    {
        ProgramOnSimulator::Start(SimProfileFw191());
        // Every answer takes a while, so that a late one can come while
        // the next request waits for its own.
        device->SetTurnaround(50);
        // A PV whose float has no zero byte: its low half read as a 16-bit
        // status is an error state.
        device->Transmitter().SetPv(23.17);
    }

    void RunUntilIdle()
    {
        for (int i = 0; i < 6000 && ProcessRecord.Process != 0; ++i)
            VirtualTime::Advance(10);
        VirtualTime::Advance(10);
    }
    // Reads the configuration with the Read button; returns the messages
    // shown.
    std::string Read()
    {
        MessageBoxScript boxes;
        MainForm->PrevodnikLoadBtn->click();
        RunUntilIdle();
        return boxes.Texts().join(" | ").toStdString();
    }
    // The record lines of the monitoring window.
    static QStringList Records()
    {
        QStringList records;
        const QRegularExpression record("^\\d{6} \\d{6} ");
        for (const QString& line : MainForm->MonMemo->toPlainText().split(QChar('\n')))
            if (record.match(line).hasMatch())
                records << line;
        return records;
    }
    // Starts the program and reads the configuration: the record as the
    // transmitter has it.
    TConfigRecord StartAndRead()
    {
        Start();
        EXPECT_EQ(Read(), "");
        return ConfigRecord;
    }
    // Starts monitoring and lets it run for a while.
    static void Monitor()
    {
        MainForm->MonStartBtn->click();
        VirtualTime::Advance(10000);
    }
    // The record as it was read at first; the working time counts on.
    static void ExpectReadAgain(TConfigRecord first)
    {
        first.WorkingTime = ConfigRecord.WorkingTime;
        EXPECT_EQ(ConfigRecord, first);
    }
};

} // namespace

TEST_F(LateAnswers, MonitoringRecordsNoErrorStateAndTheNextReadGivesTheTransmittersValues)
{
    const TConfigRecord first = StartAndRead();
    MessageBoxScript boxes;
    Monitor();
    // A dozen answers come 1.5 s late, each after its request's timeout and
    // each holding back those behind it: a re-send is answered by the late
    // answer to the send before it, and the next request (after a PV read,
    // the status read, whose value has another size) goes out at once.
    device->AddFault(TSimFault::Late(1500).Times(12));
    VirtualTime::Advance(40000);

    // While the transmitter falls behind, a request may run out of attempts
    // queued behind the answers before it; every value recorded is the
    // transmitter's, and once it has caught up every record is right.
    const QStringList records = Records();
    ASSERT_GE(records.size(), 15);
    const QRegularExpression transmitters("^\\d{6} \\d{6} (23,17000008 OK|0 ERROR:_\\S+) 00 (OK|ERROR:_\\S+) $");
    for (const QString& record : records)
        EXPECT_TRUE(transmitters.match(record).hasMatch()) << record.toStdString();
    for (const QString& record : records.mid(records.size() - 8))
        EXPECT_TRUE(record.endsWith(" 23,17000008 OK 00 OK ")) << record.toStdString();
    int pvReads = 0;
    for (const TSimRequest& r : device->Log())
        pvReads += r.Param == 0 ? 1 : 0;
    EXPECT_GT(pvReads, records.size());

    boxes.Answer(mrYes);
    MainForm->MonStopBtn->click();
    ASSERT_EQ(MonitorActive, 0);
    VirtualTime::Advance(2000);
    EXPECT_EQ(Read(), "");
    ExpectReadAgain(first);
}

TEST_F(LateAnswers, AReadWhoseFirstAnswerComesLateGivesTheTransmittersValues)
{
    const TConfigRecord first = StartAndRead();
    // The serial number is answered just past its timeout, after its re-send
    // has gone; the range code goes out after the re-send's answer.
    device->AddFault(TSimFault::Late(1250).OnParam(101));
    device->ClearLog();
    EXPECT_EQ(Read(), "");
    ExpectReadAgain(first);
    QList<int> identification;
    for (const TSimRequest& r : device->Log().mid(0, 3))
        identification << r.Param;
    EXPECT_EQ(identification, QList<int>({101, 101, 110})) << "the range code is read once";
}

TEST_F(LateAnswers, AReadWithOneAnswerLateAnywhereGivesTheTransmittersValues)
{
    // Parameters of every kind of the read: range value (1), correction (3),
    // a table row (50), lead resistance (71), input range (110), identification
    // text (120), output offset (163). Each answer comes once just past the
    // answer timeout, once held back well beyond it; the re-send that follows
    // is answered too, after it.
    const TConfigRecord first = StartAndRead();
    for (const int param : {1, 3, 50, 71, 110, 120, 163}) {
        for (const int late : {1250, 1300, 1500, 2000}) {
            device->ClearFaults();
            device->AddFault(TSimFault::Late(late).OnParam(param));
            ConfigRecord = TConfigRecord{};
            EXPECT_EQ(Read(), "") << param << " late by " << late;
            ExpectReadAgain(first);
            VirtualTime::Advance(3000);
        }
    }
}

TEST_F(LateAnswers, MonitoringRecoversOnceTheTransmitterAnswersAtOnceAgain)
{
    // Six answers held 6 s each at a 2 s poll: the transmitter answers at
    // once again after about 16 s. From 20 s after the hold began every
    // record is the transmitter's, one per poll.
    StartAndRead();
    MessageBoxScript boxes;
    Monitor();
    const int before = int(Records().size());
    device->AddFault(TSimFault::Held(6000).Times(6));
    VirtualTime::Advance(20000);
    const int recovered = int(Records().size());
    VirtualTime::Advance(20000);
    const QStringList records = Records();
    EXPECT_EQ(records.size() - recovered, 10);
    for (int i = recovered; i < records.size(); ++i)
        EXPECT_TRUE(records[i].endsWith(" 23,17000008 OK 00 OK ")) << records[i].toStdString();
    for (int i = before; i < records.size(); ++i)
        EXPECT_FALSE(records[i].contains(" OK ") && !records[i].contains(" 23,17000008 OK ")) << records[i].toStdString();
    boxes.Answer(mrYes);
    MainForm->MonStopBtn->click();
}

TEST_F(LateAnswers, AReadAfterMonitoringWasStoppedOnASilentLineGivesTheTransmittersValues)
{
    // The line falls silent during monitoring, and the operator stops while
    // a PV read waits for its re-send's answer, then reads at once: the
    // transmitter holds its answers back 2 s, or it stops for 8 s and goes
    // on just after the Read has begun, answering every frame it got.
    for (const bool stops : {false, true}) {
        SCOPED_TRACE(stops ? "stopped" : "held");
        const TConfigRecord first = StartAndRead();
        MessageBoxScript boxes;
        Monitor();
        if (stops)
            device->SetStopped(true);
        else
            device->AddFault(TSimFault::Late(2000).Times(3));
        for (int i = 0; i < 400 && device->Log().back().Param != 0; ++i)
            VirtualTime::Advance(10);
        VirtualTime::Advance(stops ? 8000 : 1500);
        boxes.Answer(mrYes);
        MainForm->MonStopBtn->click();
        ASSERT_EQ(MonitorActive, 0);

        device->ClearLog();
        if (stops)
            QTimer::singleShot(0, [this] { device->SetStopped(false); });
        EXPECT_EQ(Read(), "");
        ExpectReadAgain(first);
        // The Read begins with the serial number, after the PV reads a
        // stopped transmitter had kept and a probe.
        QList<int> params;
        for (const TSimRequest& r : device->Log())
            params << r.Param;
        EXPECT_LT(params.indexOf(101), params.indexOf(111)) << "the serial number is read first";
    }
}
