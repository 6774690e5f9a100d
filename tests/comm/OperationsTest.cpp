/*
 * Checks the main window's operation handling with no transmitter on the line. Each test sets
 * ProcessRecord, LinkState and the configuration records by hand, then calls ErrorRWP52,
 * Req4TmrReqRec, FormKeyDown, EndOperation or EnableControls. It then checks the boxes shown, the
 * process state and the widgets. MessageBoxScript answers the questions in order, and Count
 * replaces an operation's step routine with a counter to show whether that operation was
 * re-entered.
 */
#include "model/Definice.h"
#include "platform/Clock.h"
#include "shell/MainForm.h"
#include "shell/Program.h"
#include "shell/PrubehForm.h"
#include "shell/SettingsForm.h"
#include "support/MessageBoxScript.h"
#include "support/StartedProgram.h"

#include <QTimer>
#include <gtest/gtest.h>

namespace {

class OperationsTest : public StartedProgram {
protected:
    OperationsTest() : StartedProgram(true) {}
    // Counts the entries of an operation's step routine.
    int& Count(int process)
    {
        // The operation's step routine is replaced by a counter. The returned reference points
        // into the map, whose elements stay in place, so the test can read the count later.
        MainForm->StepRoutines[process] = [this, process] { ++entries[process]; };
        return entries[process];
    }
    std::map<int, int> entries;
};

const QString kReadText = "Error during reading the data from transmitter, repeat?";
const QString kWriteText = "Error during writing the data to transmitter, repeat?";
const QString kPortText = "No communication port connected, cannot continue. Do you want to connect it now?";

// The question text depends on the process, the writing flag and the result code. For a write,
// result 2 gives the bad-parameters text and result 101 the ordinary write text. Result 300 gives
// the port question whatever the operation or flag.
TEST_F(OperationsTest, ErrorQuestionTextByOperationAndResult)
{
    const QString badParameters =
        "Error ('Bad Parameters') during writing the data to transmitter!\r\nFeasible solution: Stop writing now, "
        "set the default configuration (command from menu 'Transmitter') and write configuration to the "
        "transmitter.\r\nDo You want to repeat this operation?";
    struct Case {
        int process;
        bool writing;
        int result;
        QString text;
    } cases[] = {
        {prIdentification, false, 200, kReadText}, {prIdentification, true, 2, kWriteText},
        {prReadConfig, true, 2, kReadText},        {prWriteConfig, false, 2, badParameters},
        {prWriteConfig, false, 101, kWriteText},   {prWriteConfig, true, 300, kPortText},
        {prReadPV, false, 300, kPortText},
    };
    for (const Case& c : cases) {
        MessageBoxScript boxes;
        boxes.Answer(mrNo);
        // Declining to repeat a write is followed by a warning, which needs an OK of its own.
        if (c.process == prWriteConfig)
            boxes.Answer(mrOk); // the warning that follows a declined write
        ProcessRecord.Process = c.process;
        LinkState.ResultCode = c.result;
        MainForm->ErrorRWP52(c.writing);
        ASSERT_FALSE(boxes.ShownBoxes().empty());
        EXPECT_EQ(boxes.ShownBoxes()[0].text, c.text) << c.process << " " << c.result;
        EXPECT_EQ(boxes.ShownBoxes()[0].kind, TMsgKind::Error);
        EXPECT_EQ(boxes.ShownBoxes()[0].buttons, unsigned(mbYes | mbNo));
    }
}

TEST_F(OperationsTest, DecliningARepeatRestoresTheReadBackupAndWarnsAfterAWrite)
{
    // The backup holds 100 and the half-read record holds 555. Declining to repeat a read must
    // bring back 100, end the process and release HoldDispatch.
    ConfigBackup.RangeHigh = 100;
    ConfigRecord.RangeHigh = 555; // half read
    ProcessRecord.Process = prReadConfig;
    ProcessRecord.State = 151;
    LinkState.ResultCode = 200;
    MainForm->EnableControls(false);
    PrubehForm->show();
    MessageBoxScript boxes;
    boxes.Answer(mrNo);
    MainForm->ErrorRWP52(false);
    EXPECT_EQ(ConfigRecord.RangeHigh, 100.0);
    EXPECT_EQ(ProcessRecord.Process, 0);
    EXPECT_EQ(HoldDispatch, 0);
    EXPECT_FALSE(PrubehForm->isVisible());
    EXPECT_TRUE(MainForm->PrevodnikLoadBtn->isEnabled());

    // For a write, declining shows the "should be stored again" warning and leaves the record at
    // 555 instead of restoring the backup.
    ProcessRecord.Process = prWriteConfig;
    ConfigRecord.RangeHigh = 555;
    boxes.Answer(mrNo).Answer(mrOk);
    MainForm->ErrorRWP52(true);
    EXPECT_EQ(boxes.Texts().last(), QString("Error during transmitter configuration writing. Incorrect configuration "
                                            "settings may cause undefined errors. Configuration should be stored "
                                            "again."));
    EXPECT_EQ(ConfigRecord.RangeHigh, 555.0); // a write keeps the record
}

TEST_F(OperationsTest, RepeatingSendsTheSameRequestWithFreshAttempts)
{
    int& entered = Count(prReadConfig);
    ProcessRecord.Process = prReadConfig;
    ProcessRecord.State = 151;
    LinkState.ResultCode = 101;
    LinkState.AttemptsLeft = 0;
    RequestBlock.ParamNumber = 2;
    PrubehForm->show();
    MessageBoxScript boxes;
    // The callback runs while the question is open and checks that the progress window is hidden
    // meanwhile.
    boxes.Answer(mrYes, [] { EXPECT_FALSE(PrubehForm->isVisible()); });
    MainForm->ErrorRWP52(false);
    // No port is connected here, so the repeated request is refused at once
    // and its outcome reaches the operation.
    EXPECT_EQ(entered, 1);
    // The repeated request keeps parameter 2 but is refused with result 300, because no port is
    // connected. That outcome reaches the read's step once, and the progress window is shown
    // again.
    EXPECT_EQ(LinkState.ResultCode, 300);
    EXPECT_EQ(RequestBlock.ParamNumber, 2);
    EXPECT_TRUE(PrubehForm->isVisible());
    EXPECT_EQ(HoldDispatch, 0);
}

TEST_F(OperationsTest, ConnectingAPortFromTheQuestionEndsTheReadWithItsBackup)
{
    ConfigBackup.RangeHigh = 100;
    ConfigRecord.RangeHigh = 555;
    ProcessRecord.Process = prReadConfig;
    LinkState.ResultCode = 300;
    MessageBoxScript boxes;
    boxes.Answer(mrYes);
    bool optionsShown = false;
    // A zero-delay timer runs inside the options dialog's modal loop. It records that the dialog
    // is visible, then rejects it so that ErrorRWP52 can return.
    QTimer::singleShot(0, [&] {
        optionsShown = SettingsForm->isVisible();
        SettingsForm->reject();
    });
    MainForm->ErrorRWP52(false);
    EXPECT_TRUE(optionsShown);
    EXPECT_EQ(ConfigRecord.RangeHigh, 100.0);
    EXPECT_EQ(ProcessRecord.Process, 0);
}

TEST_F(OperationsTest, PeriodicContinuationSkipsABusyCycle)
{
    std::vector<qint64> continued;
    MainForm->StepRoutines[prReadPV] = [&] {
        continued.push_back(TickCount());
        ProcessRecord.State = continued.size() == 1 ? 7 : 1; // the first cycle stays busy
    };
    ProcessRecord.Process = prReadPV;
    ProcessRecord.State = 1;
    const qint64 start = TickCount();
    // Kind 4 schedules a periodic continuation every 1000 ms. In the trace, the first call runs at
    // 1000 and sets state 7; the tick at 2000 is skipped; after the reset to 1, the next call runs
    // at 3000.
    ASSERT_EQ(MainForm->Req4TmrReqRec(4, 0, 0, 1000, 0), 0);
    VirtualTime::Advance(1000);
    ASSERT_EQ(continued.size(), 1u);
    VirtualTime::Advance(1000); // busy: skipped, not queued
    EXPECT_EQ(continued.size(), 1u);
    ProcessRecord.State = 1;
    VirtualTime::Advance(1000);
    ASSERT_EQ(continued.size(), 2u);
    EXPECT_EQ(continued[0] - start, 1000);
    EXPECT_EQ(continued[1] - start, 3000);
}

TEST_F(OperationsTest, OnceContinuationSetsProcessAndStepAndAJumpMakesItDue)
{
    int& entered = Count(prOutputTest);
    ProcessRecord.Process = prOutputTest;
    ProcessRecord.State = 1;
    MainForm->Req4TmrReqRec(3, 0, 20, 300, 0);
    // Due lies 7,000,000 ticks ahead, yet the once-only continuation has run after 200 ms. It sets
    // step 20 and clears Kind.
    TmrReqRec.Due = TickCount() + 7000000; // the tick counter jumped back
    VirtualTime::Advance(200);
    EXPECT_EQ(entered, 1);
    EXPECT_EQ(ProcessRecord.State, 20);
    EXPECT_EQ(TmrReqRec.Kind, 0);
}

TEST_F(OperationsTest, AnAnswerHeldByABrokenOperationNeverReachesTheNextOne)
{
    int& entered = Count(prReadConfig);
    MessageBoxScript boxes;
    int esc = Qt::Key_Escape;
    ProcessRecord.Process = prReadConfig;
    // Answering Yes breaks the operation off. VyberProces is called while the box is still open,
    // before the break-off finishes.
    boxes.Answer(mrYes, [this] { MainForm->VyberProces(); }); // held, then the operation is broken off
    MainForm->FormKeyDown(MainForm, esc, {});
    EXPECT_EQ(ProcessRecord.Process, 0);

    // The next operation waits for its first answer; the operator goes on
    // after the Esc question.
    ProcessRecord.Process = prReadConfig;
    ProcessRecord.State = 10;
    // For the next operation, No lets it continue after Esc. Its step count staying at 0 shows
    // that the earlier held answer was dropped.
    boxes.Answer(mrNo);
    esc = Qt::Key_Escape;
    MainForm->FormKeyDown(MainForm, esc, {});
    EXPECT_EQ(entered, 0);
    EXPECT_EQ(boxes.Pending(), 0);
}

TEST_F(OperationsTest, EndingAnOperationWithAnEndingOfItsOwnUnlocksTheWindow)
{
    // For each of these processes, EndOperation must reset the process and state to 0 and unlock
    // the window.
    for (int process : {prMonitoring, prReadPV, prOutputTest, prColdJunction}) {
        SCOPED_TRACE(process);
        MainForm->EnableControls(false);
        ProcessRecord.Process = process;
        ProcessRecord.State = 1;
        MainForm->EndOperation();
        EXPECT_EQ(ProcessRecord.Process, 0);
        EXPECT_EQ(ProcessRecord.State, 0);
        EXPECT_TRUE(MainForm->PrevodnikLoadBtn->isEnabled());
    }
}

TEST_F(OperationsTest, UnlockingWithoutAConfigurationKeepsItsCommandsDisabled)
{
    MainForm->EnableControls(false);
    EXPECT_FALSE(MainForm->PrevodnikLoadBtn->isEnabled());
    EXPECT_FALSE(MainForm->SouborMnu->isEnabled());
    MainForm->EnableControls(true);
    EXPECT_TRUE(MainForm->PrevodnikLoadBtn->isEnabled());
    for (QWidget* w : std::initializer_list<QWidget*>{MainForm->PrevodnikSaveBtn, MainForm->DiskSaveBtn,
                                                      MainForm->PrinterPrintBtn, MainForm->ProCasBtn,
                                                      MainForm->PVReadBtn, MainForm->TabSheet6, MainForm->TabSheet7})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    // Once NoConfiguration is cleared, unlocking also enables the commands that need a
    // configuration.
    NoConfiguration = 0;
    MainForm->EnableControls(true);
    EXPECT_TRUE(MainForm->PrevodnikSaveBtn->isEnabled());
    EXPECT_TRUE(MainForm->TabSheet6->isEnabled());
}

} // namespace
