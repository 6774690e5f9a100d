// The working time, the PV reading and the output test without a window: the
// runs on the request engine and a simulated transmitter (firmware 1.91),
// on virtual time, with a page that records what it is asked to show.

#include "SimDevice.h"
#include "SimFrames.h"
#include "SimLine.h"
#include "comm/RequestEngine.h"
#include "model/Definice.h"
#include "model/ModelTables.h"
#include "model/OutputCalibration.h"
#include "monitoring/DiagnosticsRun.h"
#include "platform/Clock.h"
#include "platform/CommPortDriver.h"
#include "shell/ProgramState.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <memory>

namespace {

// The page: the operator's settings are plain members, what the runs show
// is logged ("output 12 mA 50"); the identification hands over at once, the
// error question is answered No, and the wake-ups come from a timer.
class TRecordingPage : public TDiagnosticsPage {
public:
    // The timer handler is installed once here. WakeEvery only sets what a tick resumes and how
    // often it fires.
    explicit TRecordingPage(TRequestEngine& link) : link_(link)
    {
        wakeUp_.OnTimer = [this] {
            // A tick is acted on only while the record's state is 1. In any other state it passes
            // without effect.
            if (ProcessRecord.State != 1)
                return;
            // Restores the process and state saved by WakeEvery, so the step routine resumes where
            // the run asked to be woken.
            ProcessRecord.Process = wakeProcess_;
            ProcessRecord.State = wakeState_;
            Dispatch();
        };
    }

    // Built on the page itself, so the run calls back into the overrides below.
    TDiagnosticsRun Run{*this};

    // The dispatcher: the step routine of the running operation.
    void Dispatch()
    {
        // Only the three diagnostics processes have a step routine here; an outcome for any other
        // process does nothing.
        switch (ProcessRecord.Process) {
        case prWorkingTime:
            Run.WorkingTimeStep();
            break;
        case prReadPV:
            Run.PvReadingStep();
            break;
        case prOutputTest:
            Run.OutputTestStep();
            break;
        default:
            break;
        }
    }

    TRequestEngine& Link() override { return link_; }
    void EnableControls(bool enable) override { Unlocked = enable; }
    // No identification is performed: the pending operation becomes the running one at once and
    // its first step runs. The pending fields are cleared so it is not started again.
    void Identify() override
    {
        ProcessRecord.Process = ProcessRecord.PendingProcess;
        ProcessRecord.State = ProcessRecord.PendingState;
        ProcessRecord.PendingProcess = 0;
        ProcessRecord.PendingState = 0;
        Dispatch();
    }
    // Logs which question was asked and takes No: the open request is cancelled and the failed run
    // is ended.
    void AskToRepeat(bool writing) override
    {
        Shown << (writing ? "ask write" : "ask read");
        // The process is captured before the cancel, and the end routine is chosen from it:
        // prOutputTest ends the output test, every other process ends the PV reading.
        const int process = ProcessRecord.Process;
        link_.CancelRequest();
        if (process == prOutputTest)
            Run.EndOutputTest();
        else
            Run.EndPvReading();
    }
    // A single schedule exists: a new call replaces the process, state and period of the previous
    // one and re-enables the timer.
    void WakeEvery(int process, int state, int periodMs) override
    {
        wakeProcess_ = process;
        wakeState_ = state;
        wakeUp_.SetInterval(periodMs);
        wakeUp_.SetEnabled(true);
    }
    void CancelWakeUps() override { wakeUp_.SetEnabled(false); }

    // The operator's settings are indexed by TDiagnosticsTool cast to int (kReading, kTest); the
    // tests set them directly before starting a run.
    bool Repeating(TDiagnosticsTool tool) const override { return repeating[int(tool)]; }
    void StopRepeating(TDiagnosticsTool tool) override { repeating[int(tool)] = false; }
    int TakePeriod(TDiagnosticsTool tool) override { return periodMs[int(tool)]; }
    int ChosenValue() const override { return chosen; }
    void ChooseValue(int index) override { chosen = index; }
    QString ValueEntry(int index) const override { return entries[index]; }
    // Lets the run rewrite an entry, as it does when an unparsable test value is replaced by the
    // exit value.
    void SetValueEntry(int index, const QString& text) override { entries[index] = text; }
    bool TestModeShown() const override { return testModeShown; }

    void ShowWorkingTime(const QString& text) override { Shown << "working time " + text; }
    void ShowPv(const QString& text) override { Shown << "pv " + text; }
    void ShowOutput(const QString& text, int gaugePercent) override
    {
        Shown << QString("output %1 %2").arg(text).arg(gaugePercent);
    }
    void ShowErrorSignals(bool error, uint8_t errorBits) override
    {
        // The bits are logged in hex, so 0x41 appears as "errors 41".
        Shown << (error ? QString("errors %1").arg(errorBits, 0, 16) : QString("no errors"));
    }
    void ShowTestMode(bool on) override { testModeShown = on; }
    void EnableExitTesting(bool enable) override { ExitTestingEnabled = enable; }
    void ShowStoppable(TDiagnosticsTool tool, bool stoppable) override { this->stoppable[int(tool)] = stoppable; }

    // Per tool: repeat flag and period in ms. Also the chosen value's index and the three entries,
    // for 4, 12 and 20 mA.
    bool repeating[2] = {false, false};
    int periodMs[2] = {1000, 1000};
    int chosen = 0;
    QString entries[3] = {" 4", " 12", " 20"};
    bool testModeShown = false;

    // What the run reported back, for the tests to compare.
    QStringList Shown;
    bool Unlocked = true;
    bool ExitTestingEnabled = false;
    bool stoppable[2] = {false, false};

private:
    TRequestEngine& link_;
    TTimer wakeUp_;
    int wakeProcess_ = 0;
    int wakeState_ = 0;
};

// Indexes into the per-tool arrays of the page.
constexpr int kReading = int(TDiagnosticsTool::PvReading);
constexpr int kTest = int(TDiagnosticsTool::OutputTest);

// Each test gets fresh program state, model tables, a virtual clock, and a request engine whose
// line talks to the simulated transmitter.
class DiagnosticsRuns : public ::testing::Test {
protected:
    DiagnosticsRuns()
    {
        ResetProgramState();
        BuildModelTables();
        VirtualTime::Enable();
        // The pages hold the simulated transmitter's type and firmware, and
        // their configuration is its own: -200..850 degC, gain 1, offset 0.
        RVCVar.TypeIndex = TypeIndexByCode("Q7731H10");
        // Steps the firmware index from 1 until its version number is 191, matching the simulated
        // device's profile.
        RVCVar.FirmwareIndex = 1;
        while (FirmwareVersionNumber(RVCVar.FirmwareIndex) != 191)
            ++RVCVar.FirmwareIndex;
        SetDefaultConfig(RVCVar.TypeIndex, 0, RVCVar.FirmwareIndex);
        // With gain 1 and offset 0, what Written() decodes is the relative output itself.
        ConfigRecord.OutGain = 1;
        ConfigRecord.OutOffset = 0;
        // 325 is midway in -200..850, so the output reads 12 mA and the gauge 50.
        device.Transmitter().SetPv(325.0); // the middle of the range

        engine = std::make_unique<TRequestEngine>(new TSimLine(&device));
        engine->Link.Port = 1;
        engine->ApplyCommSettings();
        // Connect must succeed before the page is built on the engine.
        EXPECT_TRUE(engine->CommPortDriver->Connect());
        page = std::make_unique<TRecordingPage>(*engine);
        // Each engine outcome goes to the page's dispatcher; this is how each step of a run
        // follows the previous reply.
        engine->OnOutcome = [this] { page->Dispatch(); };
    }
    ~DiagnosticsRuns() override
    {
        // The page goes before the engine it holds a reference to, and virtual time is turned off
        // last.
        page.reset();
        engine.reset();
        VirtualTime::Disable();
    }

    TSimTransmitter& Sim() { return device.Transmitter(); }
    TDiagnosticsRun& Run() { return page->Run; }
    void RunUntilIdle()
    {
        // Advances 10 ms at a time until nothing runs and the link is free. The loop is capped at
        // 3000 steps (30 s virtual), so a hung run ends the loop and the assertions report it.
        for (int i = 0; i < 3000 && (ProcessRecord.Process != 0 || LinkState.LinkBusy); ++i)
            VirtualTime::Advance(10);
    }
    // "r220 w220": the requests as the transmitter saw them.
    QString Requests() const
    {
        QStringList names;
        // Kind 3 is logged as a write "w", every other kind as a read "r".
        for (const TSimRequest& r : device.Log())
            names << (r.Kind == 3 ? "w" : "r") + QString::number(r.Param);
        return names.join(' ');
    }
    // The values the run wrote to 220, as the transmitter took them.
    QList<double> Written() const
    {
        QList<double> values;
        // Decodes the first four bytes of each write to parameter 220 as a value.
        for (const TSimRequest& r : device.Log())
            if (r.Kind == 3 && r.Param == 220)
                values << SimFrame::PatternValue(SimFrame::U32At(r.Value, 0));
        return values;
    }
    void Clear()
    {
        device.ClearLog();
        page->Shown.clear();
    }

    // Built with the firmware 1.91 profile, before the engine that is given a line to it.
    TSimDevice device{SimProfileFw191(), 0};
    std::unique_ptr<TRequestEngine> engine;
    std::unique_ptr<TRecordingPage> page;
};

TEST_F(DiagnosticsRuns, WorkingTimeIsReadAndShownWithTheWindowLockedMeanwhile)
{
    // 90061 s is 1 day, 1 hour, 1 minute and 1 s, which the shown text spells out.
    Sim().SetWorkingTime(90061);
    Run().ReadWorkingTime();
    // The window is locked as soon as the command starts, before any reply.
    EXPECT_FALSE(page->Unlocked);
    RunUntilIdle();
    EXPECT_EQ(Requests(), "r200");
    EXPECT_EQ(ConfigRecord.WorkingTime, 90061);
    EXPECT_EQ(page->Shown, QStringList{"working time 1 day, 1 hour, 1 minute, 1 seconds"});
    EXPECT_EQ(ProcessRecord.Process, 0);
    EXPECT_TRUE(page->Unlocked);
}

// Each command is tried with the link busy and with monitoring running. In both, the process, the
// pending process and the lock must stay as they were.
TEST_F(DiagnosticsRuns, CommandsAreRefusedWhileTheLinkIsBusyOrAnotherOperationRuns)
{
    struct Case {
        const char* what;
        void (TDiagnosticsRun::*command)();
    } cases[] = {
        {"working time", &TDiagnosticsRun::ReadWorkingTime},
        {"PV reading", &TDiagnosticsRun::ReadPvOrStop},
        {"output test", &TDiagnosticsRun::TestOrStop},
        {"double click on a value", &TDiagnosticsRun::TestValueDoubleClicked},
    };
    for (const Case& c : cases) {
        for (bool linkBusy : {true, false}) {
            SCOPED_TRACE(std::string(c.what) + (linkBusy ? ", link busy" : ", monitoring runs"));
            LinkState.LinkBusy = linkBusy;
            ProcessRecord.Process = linkBusy ? 0 : prMonitoring;
            (Run().*c.command)();
            EXPECT_EQ(ProcessRecord.Process, linkBusy ? 0 : prMonitoring);
            EXPECT_EQ(ProcessRecord.PendingProcess, 0);
            EXPECT_TRUE(page->Unlocked);
            // Reset after each case, so one case's state does not carry into the next.
            LinkState.LinkBusy = 0;
            ProcessRecord = TProcessRecord{};
        }
    }
    // A further second of virtual time shows that no request was left queued.
    VirtualTime::Advance(1000);
    EXPECT_EQ(Requests(), "");
}

// With error bits set, the run also reads parameter 215, and the errors line shows the bits in
// hex.
TEST_F(DiagnosticsRuns, OnePvReadingWithAndWithoutTheErrorState)
{
    struct Case {
        int errorBits;
        QString requests;
        QStringList shown;
    } cases[] = {
        {0, "r220 r0 r30", {"pv 325  °C", "no errors", "output 12 mA 50"}},
        // The output signal tells where the output stands.
        {0x41, "r220 r0 r30 r215", {"pv 325  °C", "errors 41", "output 12 mA 50"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.errorBits);
        Clear();
        Sim().SetErrorBits(c.errorBits);
        Run().ReadPvOrStop();
        RunUntilIdle();
        EXPECT_EQ(Requests(), c.requests);
        EXPECT_EQ(page->Shown, c.shown);
        EXPECT_FALSE(page->testModeShown);
        EXPECT_FALSE(page->ExitTestingEnabled);
        EXPECT_FALSE(page->stoppable[kReading]);
        EXPECT_EQ(ProcessRecord.Process, 0);
        EXPECT_TRUE(page->Unlocked);
    }
}

TEST_F(DiagnosticsRuns, ATestValueIsSentReadBackAndExitTestingLeavesTheTestMode)
{
    // Index 1 selects the " 12" entry, i.e. 12 mA.
    page->chosen = 1;
    Run().TestOrStop();
    RunUntilIdle();
    EXPECT_EQ(Requests(), "w220 r220 r0 r30");
    // 12 mA on the 4..20 span is (12-4)/16 = 0.5.
    EXPECT_EQ(Written(), QList<double>{0.5}); // relative, before gain and offset
    EXPECT_EQ(page->Shown.last(), "output 12 mA 50");
    EXPECT_TRUE(page->testModeShown);
    EXPECT_TRUE(page->ExitTestingEnabled);
    EXPECT_TRUE(page->Unlocked);

    // An entry that does not parse sends the value that leaves the test mode
    // and shows it.
    Clear();
    page->entries[1] = "abc";
    Run().TestOrStop();
    RunUntilIdle();
    // -200 is the value that leaves test mode, and the entry is rewritten with it in three
    // decimals.
    EXPECT_EQ(Written(), QList<double>{-200.0});
    EXPECT_EQ(page->entries[1], " -200.000");
    EXPECT_FALSE(page->testModeShown);

    Clear();
    page->entries[1] = " 12";
    Run().TestOrStop();
    RunUntilIdle();
    Clear();
    Run().ExitTesting();
    RunUntilIdle();
    // ExitTesting goes through the same write and read-back as a test value.
    EXPECT_EQ(Requests(), "w220 r220 r0 r30");
    EXPECT_EQ(Written(), QList<double>{-200.0});
    EXPECT_FALSE(page->testModeShown);
    EXPECT_FALSE(page->ExitTestingEnabled);
    EXPECT_EQ(ProcessRecord.Process, 0);
    EXPECT_TRUE(page->Unlocked);
}

TEST_F(DiagnosticsRuns, AutomaticTestRotatesTheValuesUntilStopped)
{
    page->repeating[kTest] = true;
    Run().TestOrStop();
    EXPECT_TRUE(page->stoppable[kTest]);
    EXPECT_TRUE(page->ExitTestingEnabled);
    // Waits up to 4 s for four writes. The values rotate 4, 12, 20 mA (0, 0.5, 1) and back to 4,
    // which leaves chosen at 0.
    for (int i = 0; i < 400 && Written().size() < 4; ++i)
        VirtualTime::Advance(10);
    EXPECT_EQ(Written(), (QList<double>{0, 0.5, 1, 0}));
    EXPECT_EQ(page->chosen, 0);
    // The window stays locked while the automatic test repeats.
    EXPECT_FALSE(page->Unlocked);

    VirtualTime::Advance(300); // the read-back of the fourth value is done
    // A second TestOrStop during the repetition stops it.
    Run().TestOrStop();
    EXPECT_FALSE(page->stoppable[kTest]);
    EXPECT_EQ(ProcessRecord.Process, 0);
    EXPECT_TRUE(page->Unlocked);
    const QString before = Requests();
    // Three more seconds with no new request shows the wake-ups were cancelled.
    VirtualTime::Advance(3000);
    EXPECT_EQ(Requests(), before);
    EXPECT_TRUE(page->testModeShown); // Stop leaves the test mode on
}

TEST_F(DiagnosticsRuns, ExitTestingDuringAnOpenRequestOfTheAutomaticTestLeavesTheTestModeAfterIt)
{
    page->repeating[kTest] = true;
    page->chosen = 1;
    page->periodMs[kTest] = 1000;
    Run().TestOrStop();
    for (int i = 0; i < 300 && Written().isEmpty(); ++i)
        VirtualTime::Advance(10);
    // Delays the reply to parameter 0 by 400 ms, so ExitTesting lands while that read-back is
    // open.
    device.AddFault(TSimFault::Late(400).OnParam(0));
    for (int i = 0; i < 300 && !Requests().endsWith("r0"); ++i)
        VirtualTime::Advance(10);
    ASSERT_TRUE(LinkState.LinkBusy);
    ASSERT_EQ(ProcessRecord.Process, prReadPV);

    // Stops the repetition and disables the button, but does not cut the open read. The exit value
    // is written after that read completes.
    Run().ExitTesting();
    EXPECT_FALSE(page->repeating[kTest]);
    EXPECT_FALSE(page->ExitTestingEnabled);
    EXPECT_EQ(ProcessRecord.Process, prReadPV); // the test goes on
    RunUntilIdle();
    // The first pair of requests is the 12 mA test and the second is the exit; no further rotated
    // value is sent.
    EXPECT_EQ(Requests(), "w220 r220 r0 r30 w220 r220 r0 r30");
    EXPECT_EQ(Written(), (QList<double>{0.5, -200.0}));
    EXPECT_FALSE(page->testModeShown);
    EXPECT_FALSE(page->stoppable[kTest]);
    EXPECT_TRUE(page->Unlocked);
}

TEST_F(DiagnosticsRuns, AFailedReadBackAsksAndItsEndSaysTheTestModeMayBeOn)
{
    // Parameter 0 never answers, so the read-back fails and the page is asked whether to repeat.
    device.AddFault(TSimFault::Silent().OnParam(0).Always());
    Run().TestOrStop();
    RunUntilIdle();
    // chosen is 0, the " 4" entry, which is relative 0.
    EXPECT_EQ(Written(), QList<double>{0}); // 4 mA: the lower end of the span
    EXPECT_EQ(page->Shown, QStringList{"ask read"});
    // The write went out before the failure, so the test mode stays shown and Exit Testing stays
    // enabled.
    EXPECT_TRUE(page->testModeShown);
    EXPECT_TRUE(page->ExitTestingEnabled);
    EXPECT_EQ(ProcessRecord.Process, 0);
    EXPECT_TRUE(page->Unlocked);
}

} // namespace
