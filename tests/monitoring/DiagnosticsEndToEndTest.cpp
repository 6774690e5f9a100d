// The working time, the PV reading and the output test against simulated
// transmitters of each firmware generation, through the buttons and menu
// items, the real request engine and the scheduler, on virtual time.

#include "SimDevice.h"
#include "SimFrames.h"
#include "model/Definice.h"
#include "platform/Clock.h"
#include "platform/Controls.h"
#include "platform/NumberFormat.h"
#include "shell/MainForm.h"
#include "support/MessageBoxScript.h"
#include "support/ProgramOnSimulator.h"

#include <QTest>
#include <gtest/gtest.h>
#include <cmath>
#include <functional>

namespace {

// The identification requests that open every operation; the log is emptied after the
// configuration read, so each tool's expected log is these five followed by the tool's own
// requests.
const QString kIdent = "r101 r110 r111 r120 r120";

// Runs the program against a simulated transmitter with its configuration already read, and
// records the virtual time of each decoded request in `times`, index for index with the device
// log, so that tests can check both which requests went out and how far apart they were.
class DiagnosticsEndToEnd : public ProgramOnSimulator {
protected:
    // The program on a transmitter of this profile, its configuration read
    // (a tool asks for that first otherwise), the log emptied.
    void Start(const TSimProfile& profile, const std::function<void(TSimTransmitter&)>& arrange = {})
    {
        // The locale's decimal separator is set to a point, so that texts such as "  1.0" are
        // compared the same way on any system; TearDown clears it again.
        ProgramOnSimulator::Start(profile);
        SetLocaleDecimalSeparator(QChar('.'));
        // The arrangement runs before the configuration read, so the read already picks up what it
        // sets, such as the output's gain and offset that the output test arranges.
        if (arrange)
            arrange(Sim());
        {
            // This script lives only through the configuration read, so any box during the read is
            // answered, and its scope ends before the test creates its own script.
            MessageBoxScript boxes;
            MainForm->PrevodnikLoadBtn->click();
            RunUntilIdle();
        }
        // Being in a helper, this fatal assertion returns only from Start, not from the test, so a
        // failed read shows up here but the test body still runs.
        ASSERT_EQ(ConfigSource, csTransmitter);
        // Emptied before the request handler is connected, so the configuration read's requests
        // neither appear in the log nor leave entries in `times`.
        ClearLog();
        // Each decoded request appends the current tick, which keeps `times[i]` paired with
        // `Log()[i]` as long as both are cleared together through ClearLog.
        QObject::connect(device.get(), &TSimDevice::RequestDecoded,
                         [this](const TSimRequest& r) { times.append(TickCount()); });
    }
    void TearDown() override
    {
        // Clears the separator set in Start, so later tests see the system's own.
        SetLocaleDecimalSeparator(std::nullopt);
        ProgramOnSimulator::TearDown();
    }
    TSimTransmitter& Sim() { return device->Transmitter(); }
    // Clears the log and the times together; clearing only one would shift TimesOf's pairing.
    void ClearLog()
    {
        device->ClearLog();
        times.clear();
    }

    void RunUntilIdle()
    {
        // Steps in 10 ms while an operation runs or the link is held, at most 3000 steps (30 s of
        // virtual time); the last 10 ms lets the work queued after the final step run.
        for (int i = 0; i < 3000 && (ProcessRecord.Process != 0 || LinkState.LinkBusy); ++i)
            VirtualTime::Advance(10);
        VirtualTime::Advance(10);
    }
    // Moves time on until the log holds `count` requests for `name`.
    void RunUntil(const QString& name, int count)
    {
        // Counts exact matches in the split log, so "r0" does not match "r02"; after 30 s of
        // virtual time the assertion fails and prints the whole log.
        for (int i = 0; i < 3000 && Requests().split(' ').count(name) < count; ++i)
            VirtualTime::Advance(10);
        ASSERT_EQ(Requests().split(' ').count(name), count) << Requests().toStdString();
    }
    // "r220 w220": the requests as the transmitter saw them.
    QString Requests() const
    {
        QStringList names;
        // Kind 3 is logged as a write ("w"); every other kind is logged as a read ("r").
        for (const TSimRequest& r : device->Log())
            names << (r.Kind == 3 ? "w" : "r") + QString::number(r.Param);
        return names.join(' ');
    }
    // The values the program wrote to 220, as the transmitter took them.
    QList<double> Written() const
    {
        QList<double> values;
        // The value is decoded from the first 32-bit word of the write's frame, so the tests see
        // the number after the program's conversion for the firmware, not the number typed on the
        // page.
        for (const TSimRequest& r : device->Log())
            if (r.Kind == 3 && r.Param == 220)
                values << SimFrame::PatternValue(SimFrame::U32At(r.Value, 0));
        return values;
    }
    QList<qint64> TimesOf(const QString& name) const
    {
        QList<qint64> at;
        // Relies on `times` having one entry per logged request in the same order; the name is
        // built exactly as in Requests().
        for (int i = 0; i < device->Log().size(); ++i) {
            const TSimRequest& r = device->Log()[i];
            if ((r.Kind == 3 ? "w" : "r") + QString::number(r.Param) == name)
                at << times[i];
        }
        return at;
    }
    // The load button is enabled only while no operation locks the window, so it serves as the
    // sign that the window is free.
    static bool Unlocked() { return MainForm->PrevodnikLoadBtn->isEnabled(); }

    QList<qint64> times; // of each logged request
};

struct Generation {
    const char* name;
    TSimProfile (*profile)();
    QString pvReads; // after 220: the PV, and the output signal from 1.90
};
const Generation kGenerations[] = {
    {"1.60", SimProfileFw160, "r0"},
    {"1.85", SimProfileFw185, "r0"},
    {"1.95", SimProfileFw195, "r0 r30"},
};

// On 1.60 the counter runs in tens of seconds: 360 gives 3600 s, shown as "1 hour, 0 seconds". The
// other two count seconds: 90061 = 86400 + 3600 + 60 + 1. A second read a virtual minute later
// must show 60 s more, so the simulated counter runs on virtual time.
TEST_F(DiagnosticsEndToEnd, WorkingTimeByGenerationCountsOnWithTheTransmittersClock)
{
    struct Case {
        const Generation& g;
        qint64 counted;
        int32_t seconds;
        QString text;
    } cases[] = {
        {kGenerations[0], 360, 3600, "1 hour, 0 seconds"}, // tens of seconds
        {kGenerations[1], 90061, 90061, "1 day, 1 hour, 1 minute, 1 seconds"},
        {kGenerations[2], 90061, 90061, "1 day, 1 hour, 1 minute, 1 seconds"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.g.name);
        Start(c.g.profile());
        MessageBoxScript boxes;
        Sim().SetWorkingTime(c.counted);
        MainForm->ProCasBtn->click();
        // The window is locked as soon as the button is clicked, before any request has been
        // answered.
        EXPECT_FALSE(Unlocked());
        RunUntilIdle();
        EXPECT_EQ(Requests(), kIdent + " r200");
        EXPECT_EQ(ConfigRecord.WorkingTime, c.seconds);
        EXPECT_EQ(MainForm->ProCas2Lbl->text(), c.text);
        EXPECT_EQ(ProcessRecord.Process, 0);
        EXPECT_TRUE(Unlocked());

        VirtualTime::Advance(60000);
        MainForm->ProCasBtn->click();
        RunUntilIdle();
        EXPECT_EQ(ConfigRecord.WorkingTime, c.seconds + 60);
    }
}

// The PV of 325 lies midway in -200..850, so the output is 12 mA and the gauge sits at (12 - 4) /
// 16 * 100 = 50. An error state adds a read of 215, and below 1.90 the output value then follows
// the damping's sign: 22 mA for 0 or more, 3.5 mA for a negative value, with the gauge clamped to
// 100 or 0.
TEST_F(DiagnosticsEndToEnd, OnePvReadingByGenerationWithAndWithoutTheErrorState)
{
    const QStringList errorLines = {" 1 - Sensor Incorrectly Connected or Faulty",
                                    " 7 - Limit Comparator Current Signaling"};
    struct Case {
        const char* what;
        const Generation& g;
        int errorBits;
        double damping; // set on the pages before the reading; NaN keeps the read one
        QString output;
        int gauge;
    } cases[] = {
        {"no error", kGenerations[0], 0, NAN, "12 mA", 50},
        {"no error", kGenerations[1], 0, NAN, "12 mA", 50},
        {"no error", kGenerations[2], 0, NAN, "12 mA", 50},
        // Below 1.90 the output stands at an error output, outside the gauge's span.
        {"error, damping 0 or more", kGenerations[0], 0x41, NAN, "22 mA", 100},
        {"error, negative damping", kGenerations[0], 0x41, -1.0, "3.5 mA", 0},
        // From 1.90 the output signal tells where it stands.
        {"error", kGenerations[2], 0x41, NAN, "12 mA", 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.g.name) + " " + c.what);
        // The PV is set before the configuration read, so it is in place before the first reading.
        Start(c.g.profile(), [](TSimTransmitter& t) { t.SetPv(325.0); }); // the middle of -200..850
        Sim().SetErrorBits(c.errorBits);
        // Changing the configuration record here stands in for editing the damping on the page
        // before the reading.
        if (!std::isnan(c.damping))
            ConfigRecord.Damping = c.damping;
        MessageBoxScript boxes;
        MainForm->PVReadBtn->click();
        RunUntilIdle();
        EXPECT_EQ(Requests(), kIdent + " r220 " + c.g.pvReads + (c.errorBits ? " r215" : ""));
        EXPECT_EQ(MainForm->PVLbl->text(), QString("325  °C"));
        EXPECT_EQ(MainForm->VProudLbl->text(), c.output);
        EXPECT_EQ(MainForm->VystProudGg->value(), c.gauge);
        // The error list and the plain label are exclusive: exactly one of them is visible.
        EXPECT_EQ(MainForm->SignChybyCB->isHidden(), c.errorBits == 0);
        EXPECT_EQ(MainForm->SignChybyLbl->isHidden(), c.errorBits != 0);
        if (c.errorBits) {
            QStringList lines;
            for (int i = 0; i < MainForm->SignChybyCB->count(); ++i)
                lines << MainForm->SignChybyCB->itemText(i);
            EXPECT_EQ(lines, errorLines);
            EXPECT_EQ(MainForm->SignChybyCB->currentIndex(), 0);
        }
        EXPECT_TRUE(MainForm->RezTPrLbl->isHidden());
        EXPECT_EQ(MainForm->PVReadBtn->text(), QString("Read"));
        EXPECT_EQ(ProcessRecord.Process, 0);
        EXPECT_TRUE(Unlocked());
    }
}

// Each firmware encodes the chosen output differently on the wire. With gain 0.8 and offset 0.1 on
// 1.95, 4 mA is relative 0 and goes out as (0 - 0.1) / 0.8 = -0.125, 12 mA as (0.5 - 0.1) / 0.8 =
// 0.5, and 20 mA as (1 - 0.1) / 0.8 = 1.125; the negative entry bypasses that conversion. Exiting
// writes -200.
TEST_F(DiagnosticsEndToEnd, OutputTestValuesAsTheTransmitterTookThemAndTheirReadBack)
{
    struct Step {
        int edit; // 1..3; the radio button of that value is chosen
        QString text;
        double wire;    // as the transmitter took it
        QString output; // read back
        int gauge;
    };
    struct Case {
        const Generation& g;
        std::function<void(TSimTransmitter&)> arrange;
        std::vector<Step> steps;
    } cases[] = {
        // mA times 1000 ...
        {kGenerations[0], {}, {{1, " 4", 4.0, "4 mA", 0}, {2, " 12", 12.0, "12 mA", 50}, {3, " 20", 20.0, "20 mA", 100}}},
        // ... in A ...
        {kGenerations[1], {},
         {{1, " 4", float(0.004), "4 mA", 0}, {2, " 12", float(0.012), "12 mA", 50}, {3, " 20", float(0.02), "20 mA", 100}}},
        // ... and relative before the output's gain and offset; a negative
        // value goes unchanged.
        {kGenerations[2],
         [](TSimTransmitter& t) {
             t.Params().SetFloat(163, 0.8);
             t.Params().SetFloat(164, 0.1);
         },
         {{1, " 4", -0.125, "4 mA", 0}, {2, " 12", 0.5, "12 mA", 50}, {3, " 20", 1.125, "20 mA", 100},
          {1, " -5", float(-0.005), "5.536 mA", 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.g.name);
        Start(c.g.profile(), c.arrange);
        // Indexed by `edit - 1`, so a step's 1..3 selects both the radio button and the edit for
        // that value.
        QRadioButton* radios[] = {MainForm->TPrHodn1RBtn, MainForm->TPrHodn2RBtn, MainForm->TPrHodn3RBtn};
        QLineEdit* edits[] = {MainForm->TPrHodn1Edt, MainForm->TPrHodn2Edt, MainForm->TPrHodn3Edt};
        MessageBoxScript boxes;
        for (const Step& s : c.steps) {
            SCOPED_TRACE(s.text.toStdString());
            // Cleared for each step, so Written() holds only this step's single write.
            ClearLog();
            radios[s.edit - 1]->setChecked(true);
            edits[s.edit - 1]->setText(s.text);
            MainForm->TPrGoBtn->click();
            RunUntilIdle();
            // Each use writes 220, reads 220 back, and then reads the PV (plus the output signal
            // from 1.90).
            EXPECT_EQ(Requests(), kIdent + " w220 r220 " + c.g.pvReads);
            ASSERT_EQ(Written().size(), 1);
            // The expected values are cast to float where needed, because the transmitter holds
            // single precision; EXPECT_FLOAT_EQ compares within float tolerance.
            EXPECT_FLOAT_EQ(Written()[0], s.wire);
            EXPECT_EQ(MainForm->VProudLbl->text(), s.output);
            EXPECT_EQ(MainForm->VystProudGg->value(), s.gauge);
            // The transmitter reports its test mode, and stays in it.
            EXPECT_FALSE(MainForm->RezTPrLbl->isHidden());
            EXPECT_TRUE(MainForm->ZrusTPrBtn->isEnabled());
            EXPECT_EQ(MainForm->TPrGoBtn->text(), QString("Use"));
            EXPECT_TRUE(Unlocked());
        }

        ClearLog();
        // Exiting is a single write of -200 followed by the same read-back, after which the
        // test-mode label is hidden and the exit button disabled.
        MainForm->ZrusTPrBtn->click();
        RunUntilIdle();
        EXPECT_EQ(Requests(), kIdent + " w220 r220 " + c.g.pvReads);
        EXPECT_EQ(Written(), QList<double>{-200.0});
        EXPECT_TRUE(MainForm->RezTPrLbl->isHidden());
        EXPECT_FALSE(MainForm->ZrusTPrBtn->isEnabled());
        EXPECT_TRUE(Unlocked());
        EXPECT_TRUE(boxes.ShownBoxes().empty());
    }
}

// With a period of 1 s, values 1, 2, 3 and then 1 again are written: 4, 12, 20, 4 mA below 1.70,
// or relative 0, 0.5, 1, 0 on 1.95. The first write comes 1000 to 1300 ms after the last
// identification request, and later writes follow exactly 1000 ms apart.
TEST_F(DiagnosticsEndToEnd, AutomaticTestRotatesTheValuesOnePeriodApartFromOnePeriodAfterTheStart)
{
    for (const Generation& g : {kGenerations[0], kGenerations[2]}) {
        SCOPED_TRACE(g.name);
        Start(g.profile());
        MessageBoxScript boxes;
        MainForm->TPrTimerEnCBx->setChecked(true);
        MainForm->TPrPeriodaEdt->setText("1");
        MainForm->TPrGoBtn->click();
        // The period is rewritten in the page's own format as soon as the button is clicked.
        EXPECT_EQ(MainForm->TPrPeriodaEdt->text(), QString("  1.0"));
        // The identification holds two reads of 120, so the second is its last request and the
        // time from which the first period is measured.
        RunUntil("r120", 2);
        const qint64 identified = times.last();
        RunUntil("w220", 4);
        EXPECT_EQ(MainForm->TPrGoBtn->text(), QString("Stop"));
        EXPECT_TRUE(MainForm->TPrGoBtn->isEnabled());
        EXPECT_TRUE(MainForm->ZrusTPrBtn->isEnabled());
        EXPECT_FALSE(Unlocked());
        const QList<double> expected = g.profile().Firmware < 170 ? QList<double>{4, 12, 20, 4}
                                                                   : QList<double>{0, 0.5, 1, 0};
        EXPECT_EQ(Written(), expected);
        const QList<qint64> at = TimesOf("w220");
        EXPECT_GE(at[0] - identified, 1000);
        EXPECT_LT(at[0] - identified, 1300);
        for (int i = 1; i < at.size(); ++i)
            EXPECT_EQ(at[i] - at[i - 1], 1000);
        // After the fourth write the rotation is back at the first value, so its radio button is
        // checked again.
        EXPECT_TRUE(MainForm->TPrHodn1RBtn->isChecked());

        // Leaves time for the fourth value's read-back to finish before Stop is clicked.
        VirtualTime::Advance(300); // the read-back of the fourth value
        MainForm->TPrGoBtn->click();
        EXPECT_EQ(MainForm->TPrGoBtn->text(), QString("Use"));
        EXPECT_TRUE(Unlocked());
        const int requests = int(device->Log().size());
        VirtualTime::Advance(3000);
        EXPECT_EQ(device->Log().size(), requests);
        EXPECT_EQ(ProcessRecord.Process, 0);
        // Stop ends only the rotation; no exit value is written, so the transmitter's 220 keeps
        // the last test value.
        EXPECT_NE(Sim().Params().Float(220), -200.0); // Stop leaves the test mode on
        EXPECT_FALSE(MainForm->RezTPrLbl->isHidden());
    }
}

// The period is typed as "0,4" and is expected to be taken as 400 ms. Reads of 0 then follow 400
// ms apart, the first one 400 to 700 ms after the single read of 220. A PV raised to 850, the top
// of the span, shows as 20 mA by the fourth reading.
TEST_F(DiagnosticsEndToEnd, IntervalReadingReadsTheTestModeOnceAndEndsWhenTheBoxIsUnticked)
{
    for (const Generation& g : {kGenerations[1], kGenerations[2]}) {
        SCOPED_TRACE(g.name);
        Start(g.profile());
        MessageBoxScript boxes;
        MainForm->VstTimerEnCBx->setChecked(true);
        // A multiple of the scheduler's 200 ms, so that the readings come
        // exactly one period apart.
        MainForm->VstPeriodaEdt->setText("0,4");
        MainForm->PVReadBtn->click();
        EXPECT_EQ(Tag(MainForm->VstPeriodaEdt), 400);
        RunUntil("r0", 3);
        Sim().SetPv(850.0);
        RunUntil("r0", 4);
        VirtualTime::Advance(200);
        EXPECT_EQ(Requests().split(' ').count("r220"), 1);
        const QList<qint64> at = TimesOf("r0");
        EXPECT_GE(at[0] - TimesOf("r220")[0], 400);
        EXPECT_LT(at[0] - TimesOf("r220")[0], 700);
        for (int i = 1; i < at.size(); ++i)
            EXPECT_EQ(at[i] - at[i - 1], 400);
        EXPECT_EQ(MainForm->VProudLbl->text(), QString("20 mA"));
        EXPECT_EQ(MainForm->PVReadBtn->text(), QString("Stop"));
        EXPECT_TRUE(MainForm->PVReadBtn->isEnabled());
        EXPECT_TRUE(MainForm->VstTimerEnCBx->isEnabled());
        EXPECT_FALSE(Unlocked());

        // Unticking does not cut short the cycle already due; one more read of 0 goes out before
        // the operation ends and the timer request is cleared.
        MainForm->VstTimerEnCBx->click();
        EXPECT_FALSE(MainForm->VstTimerEnCBx->isChecked());
        RunUntilIdle();
        EXPECT_EQ(Requests().split(' ').count("r0"), 5); // the cycle that was due
        EXPECT_EQ(ProcessRecord.Process, 0);
        EXPECT_EQ(TmrReqRec.Kind, 0);
        EXPECT_EQ(MainForm->PVReadBtn->text(), QString("Read"));
        EXPECT_TRUE(Unlocked());
        EXPECT_TRUE(boxes.ShownBoxes().empty());
    }
}

// The automatic test with its read-back under way: the PV's answer is late.
class OpenRequest : public DiagnosticsEndToEnd {
protected:
    // Opens a test on 1.95 with value 2 and delays the answer to the first PV read by 400 ms, so
    // the test can be acted on while its read-back is still awaited on the link.
    void StartTestWithTheReadBackOpen(bool automatic)
    {
        Start(SimProfileFw195());
        MainForm->TPrTimerEnCBx->setChecked(automatic);
        MainForm->TPrPeriodaEdt->setText(" 1.0");
        MainForm->TPrHodn2RBtn->setChecked(true);
        MainForm->TPrGoBtn->click();
        RunUntil("w220", 1);
        device->AddFault(TSimFault::Late(400).OnParam(0));
        RunUntil("r0", 1);
        ASSERT_TRUE(LinkState.LinkBusy);
        ASSERT_EQ(ProcessRecord.Process, prReadPV);
    }
};

// Exiting during the automatic test's open read-back unticks the automatic box and disables the
// exit button, but the current read goes on; the exit's write of -200 and its read-back follow
// only after it, giving writes of 0.5 (12 mA, relative) and then -200.
TEST_F(OpenRequest, ExitTestingDuringAnOpenRequestOfTheAutomaticTestLeavesTheTestModeAfterIt)
{
    MessageBoxScript boxes;
    StartTestWithTheReadBackOpen(true);
    MainForm->ZrusTPrBtn->click();
    EXPECT_FALSE(MainForm->TPrTimerEnCBx->isChecked());
    EXPECT_FALSE(MainForm->ZrusTPrBtn->isEnabled());
    EXPECT_EQ(ProcessRecord.Process, prReadPV); // the test goes on
    RunUntilIdle();
    EXPECT_EQ(Requests(), kIdent + " w220 r220 r0 r30 w220 r220 r0 r30");
    EXPECT_EQ(Written(), (QList<double>{0.5, -200.0}));
    EXPECT_TRUE(MainForm->RezTPrLbl->isHidden());
    EXPECT_FALSE(MainForm->ZrusTPrBtn->isEnabled());
    EXPECT_EQ(MainForm->TPrGoBtn->text(), QString("Use"));
    EXPECT_TRUE(Unlocked());
    EXPECT_TRUE(boxes.ShownBoxes().empty());
}

// For a single test, exiting while the read-back is open sends nothing more, and the page still
// shows the test mode.
TEST_F(OpenRequest, ExitTestingDuringAnOpenRequestOfASingleTestDoesNothing)
{
    MessageBoxScript boxes;
    StartTestWithTheReadBackOpen(false);
    MainForm->ZrusTPrBtnClick(MainForm->ZrusTPrBtn);
    RunUntilIdle();
    EXPECT_EQ(Requests(), kIdent + " w220 r220 r0 r30");
    EXPECT_FALSE(MainForm->RezTPrLbl->isHidden());
    EXPECT_TRUE(boxes.ShownBoxes().empty());
}

// PV reads are never answered. Stop must then free the link and clear both the running and the
// pending process at once, and 6 s later still no re-send, timeout or question has appeared. The
// test-mode label is shown only when a test value went out without being read back.
TEST_F(DiagnosticsEndToEnd, StopDuringAnOpenRequestCancelsItAndTheTestModeIsShownAsActive)
{
    struct Case {
        const char* what;
        QPushButton* (*stop)();
        std::function<void()> begin;
    } cases[] = {
        {"interval reading", [] { return MainForm->PVReadBtn; },
         [] {
             MainForm->VstTimerEnCBx->setChecked(true);
             MainForm->PVReadBtn->click();
         }},
        {"automatic test in its read-back", [] { return MainForm->TPrGoBtn; },
         [] {
             MainForm->TPrTimerEnCBx->setChecked(true);
             MainForm->TPrGoBtn->click();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Start(SimProfileFw195());
        MessageBoxScript boxes;
        device->AddFault(TSimFault::Silent().OnParam(0).Always());
        c.begin();
        RunUntil("r0", 1);
        c.stop()->click();
        EXPECT_EQ(ProcessRecord.Process, 0);
        EXPECT_EQ(ProcessRecord.PendingProcess, 0);
        EXPECT_EQ(LinkState.LinkBusy, 0);
        EXPECT_EQ(c.stop()->text(), c.stop() == MainForm->PVReadBtn ? QString("Read") : QString("Use"));
        EXPECT_TRUE(Unlocked());
        const QString before = Requests();
        VirtualTime::Advance(6000); // no re-send, no timeout, no error question
        EXPECT_EQ(Requests(), before);
        EXPECT_TRUE(boxes.ShownBoxes().empty());
        // A value was sent and never read back: the page says the test mode
        // may be on.
        const bool testSent = c.stop() == MainForm->TPrGoBtn;
        EXPECT_EQ(MainForm->RezTPrLbl->isHidden(), !testSent);
        EXPECT_EQ(MainForm->ZrusTPrBtn->isEnabled(), testSent);

        // With the faults cleared, the next operation sends a probe (110) before identifying,
        // because the broken-off PV read may still be answered.
        device->ClearFaults();
        ClearLog();
        MainForm->ProCasBtn->click();
        RunUntilIdle();
        // The PV read broken off may still be answered: a probe goes
        // before the serial number's read, whose value has a float's size.
        EXPECT_EQ(Requests(), "r110 " + kIdent + " r200");
    }
}

// Either way of ending the unanswered read-back, Esc confirmed with Yes or No to the reading
// question after 5 s, ends the automatic test with nothing left queued, and leaves the test mode
// shown as possibly active.
TEST_F(DiagnosticsEndToEnd, BreakingOffTheReadBackEndsTheOutputTest)
{
    struct Case {
        const char* what;
        int answer;
        std::function<void()> breakOff;
    } cases[] = {
        {"Esc", mrYes, [] { MainForm->AskToBreakOperation(); }},
        {"No to the error question", mrNo, [] { VirtualTime::Advance(5000); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Start(SimProfileFw195());
        MessageBoxScript boxes;
        boxes.Answer(c.answer);
        device->AddFault(TSimFault::Silent().OnParam(0).Always());
        MainForm->TPrTimerEnCBx->setChecked(true);
        MainForm->TPrGoBtn->click();
        RunUntil("r0", 1);
        c.breakOff();
        // The scripted answer must have been used, proving the question or confirmation was
        // actually shown.
        ASSERT_EQ(boxes.Pending(), 0);
        EXPECT_EQ(MainForm->TPrGoBtn->text(), QString("Use"));
        EXPECT_EQ(ProcessRecord.Process, 0);
        EXPECT_EQ(ProcessRecord.PendingProcess, 0);
        EXPECT_EQ(TmrReqRec.Kind, 0);
        EXPECT_TRUE(Unlocked());
        EXPECT_FALSE(MainForm->RezTPrLbl->isHidden());
        EXPECT_TRUE(MainForm->ZrusTPrBtn->isEnabled());
        const QString before = Requests();
        VirtualTime::Advance(3000);
        EXPECT_EQ(Requests(), before);
    }
}

// Each command switches to its page even when refused. When accepted it starts the identification
// and queues its own process as pending; when the link is busy, nothing starts.
TEST_F(DiagnosticsEndToEnd, MenuItemsShowTheirPageThenRunTheButton)
{
    struct Case {
        const char* what;
        std::function<void()> command;
        QWidget* (*page)();
        int pending;
    } cases[] = {
        {"Read Working Time", [] { MainForm->ReadProCasMnu->trigger(); }, [] { return (QWidget*)MainForm->TabSheet7; },
         prWorkingTime},
        {"Read Primary Variable Value", [] { MainForm->ReadPVMnu->trigger(); },
         [] { return (QWidget*)MainForm->TabSheet8; }, prReadPV},
        {"double click on an output value", [] { QTest::mouseDClick(MainForm->TPrHodn2RBtn, Qt::LeftButton); },
         [] { return (QWidget*)MainForm->TabSheet8; }, prOutputTest},
    };
    for (const Case& c : cases) {
        for (bool refused : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (refused ? ", refused" : ""));
            Start(SimProfileFw195());
            // Starting from a different page makes the switch observable; the double click already
            // happens on the output test's own page.
            MainForm->Zalozka->ShowPage(c.pending == prOutputTest ? c.page() : MainForm->TabSheet6);
            MessageBoxScript boxes;
            LinkState.LinkBusy = refused;
            c.command();
            EXPECT_EQ(MainForm->Zalozka->currentWidget(), c.page());
            EXPECT_EQ(ProcessRecord.Process, refused ? 0 : prIdentification);
            EXPECT_EQ(ProcessRecord.PendingProcess, refused ? 0 : c.pending);
            // The busy flag is released before waiting, since RunUntilIdle would otherwise run its
            // full 30 s while the link is held.
            LinkState.LinkBusy = 0;
            RunUntilIdle();
        }
    }
}

} // namespace
