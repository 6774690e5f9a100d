// A serial device that goes away under a Read or a Write through the window
// (a USB adapter pulled out): the program's real serial port on a
// pseudo-terminal that is closed at one request of the operation. The
// operation ends as on a port that is not connected, and the pages keep what
// they showed.

#include "platform/CommPortDriver.h"
#include "shell/MainForm.h"
#include "shell/SettingsForm.h"
#include "support/MessageBoxScript.h"
#include "support/OperatorTyping.h"
#include "support/ProgramOnPty.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <functional>

namespace {

const QString kNoPort = "No communication port connected, cannot continue. Do you want to connect it now?";
const QString kWriteUnfinished =
    "Error during transmitter configuration writing. Incorrect configuration settings may cause undefined errors. "
    "Configuration should be stored again.";
const QString kWritten = "Configuration was written to transmitter without any errors.";

// What the operator sees on the pages: every entry, list and switch that the
// configuration's range shows.
QStringList Pages()
{
    QStringList state;
    const auto shown = [](const QWidget* control) {
        const QWidget* page = control;
        while (page && MainForm->Zalozka->indexOf(const_cast<QWidget*>(page)) < 0)
            page = page->parentWidget();
        return page && control->isVisibleTo(page);
    };
    for (const QLineEdit* edit : MainForm->Zalozka->findChildren<QLineEdit*>())
        if (shown(edit))
            state << edit->objectName() + "=" + edit->text();
    for (const QComboBox* list : MainForm->Zalozka->findChildren<QComboBox*>())
        if (shown(list))
            state << list->objectName() + "#" + QString::number(list->currentIndex());
    for (const QAbstractButton* button : MainForm->Zalozka->findChildren<QAbstractButton*>())
        if (shown(button) && button->isCheckable())
            state << button->objectName() + (button->isChecked() ? "+" : "-");
    return state;
}

class PortLoss : public ProgramOnPty {
protected:
    // The device goes away as the program takes the answer to the
    // operation's request number `requests`: the first thing the step that
    // answer enters does on the line (purging it before the next request)
    // meets the lost device.
    void LoseThePortAt(int requests)
    {
        device_->ClearLog();
        for (int process : {prIdentification, prReadConfig, prWriteConfig}) {
            std::function<void()>& routine = MainForm->StepRoutines[process];
            routine = [this, requests, step = routine] {
                if (device_->Log().size() == requests)
                    pty_->Close();
                step();
            };
        }
    }

    // Read with the Read button; no box.
    void Read()
    {
        MessageBoxScript none;
        MainForm->PrevodnikLoadBtn->click();
        ASSERT_TRUE(RunOperation());
        ASSERT_TRUE(none.ShownBoxes().empty()) << none.Texts().join('\n').toStdString();
    }
};

} // namespace

TEST_F(PortLoss, AReadOrWriteThatLosesItsPortEndsAsOnAClosedPortAndKeepsThePages)
{
    struct Case {
        bool write;
        int closeAt;          // the request whose answer the device goes away with
        bool connectNow;      // the answer to the question: Yes opens the options dialog
        QStringList boxes;    // after the question
        bool unsavedAfter;
    };
    // Both begin with 5 requests of identification. A Read then sends 38
    // requests; a Write sends 34 writes, the last of them clearing the mark,
    // and reads 6 values back.
    const std::vector<Case> cases = {
        {false, 1, false, {}, false},               // identification
        {false, 6, false, {}, false},               // the flags
        {false, 17, true, {}, false},               // the last linearisation row
        {false, 30, false, {}, false},              // the output part
        {false, 42, true, {}, false},               // the texts
        {true, 2, false, {}, true},                 // identification
        {true, 6, false, {kWriteUnfinished}, true}, // the write's first request
        {true, 20, true, {}, true},
        {true, 38, false, {kWriteUnfinished}, true}, // the second half of the note
        {true, 41, false, {kWritten}, false},        // the read-back: the write is complete
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString("%1 at request %2, %3")
                         .arg(c.write ? "write" : "read")
                         .arg(c.closeAt)
                         .arg(c.connectNow ? "Yes" : "No")
                         .toStdString());
        OpenPty(SimProfileFw191());
        StartProgram();
        ASSERT_TRUE(MainForm->RequestEngine->CommPortDriver->Connected());
        Read();
        if (c.write) {
            MessageBoxScript none;
            Edit(MainForm->DampEdt, "2.5");
            ASSERT_EQ(UnsavedChanges, 1);
        }
        const QStringList pages = Pages();
        const TConfigRecord before = ConfigRecord;

        LoseThePortAt(c.closeAt);
        MessageBoxScript boxes;
        bool optionsShown = false;
        boxes.Answer(c.connectNow ? mrYes : mrNo, [&] {
            if (!c.connectNow)
                return;
            // The options dialog opens modally after the question.
            QTimer::singleShot(0, [&] {
                optionsShown = QApplication::activeModalWidget() == SettingsForm;
                SettingsForm->CloseBtn->click();
            });
        });
        for (int i = 0; i < c.boxes.size(); ++i)
            boxes.Answer(mrOk);
        (c.write ? MainForm->PrevodnikSaveBtn : MainForm->PrevodnikLoadBtn)->click();
        ASSERT_TRUE(RunOperation());

        EXPECT_FALSE(pty_->IsOpen());
        EXPECT_FALSE(MainForm->RequestEngine->CommPortDriver->Connected());
        EXPECT_EQ(boxes.Texts(), QStringList{kNoPort} + c.boxes) << boxes.Texts().join("|").toStdString();
        EXPECT_EQ(optionsShown, c.connectNow);
        EXPECT_EQ(SettingsForm->PortConnectCmBx->currentIndex(), 0);
        EXPECT_EQ(Pages(), pages);
        // A read keeps the record the pages show; a write the one it
        // collected from them (and stamped with its date).
        if (!c.write) {
            EXPECT_EQ(ConfigRecord, before);
        }
        EXPECT_EQ(UnsavedChanges, c.unsavedAfter ? 1 : 0);
        EXPECT_EQ(LinkState.LinkBusy, 0);
        EXPECT_TRUE(MainForm->PrevodnikLoadBtn->isEnabled());
        DestroyForms();
    }
}

namespace {
// The program on the pseudo-terminal in real time: the answer timeout and
// the re-send run on the clock, as they do for an operator.
class HeldAnswerOnPty : public ProgramOnPty {
protected:
    void SetUp() override { ASSERT_TRUE(folder_.isValid()); }

    bool ReadWithoutBox()
    {
        MessageBoxScript none;
        MainForm->PrevodnikLoadBtn->click();
        const bool ended = QTest::qWaitFor([] { return ProcessRecord.Process == 0; }, 30000);
        EXPECT_TRUE(none.ShownBoxes().empty()) << none.Texts().join('\n').toStdString();
        return ended;
    }
};
} // namespace

TEST_F(HeldAnswerOnPty, AReadWhoseTransmitterHoldsOrLosesOneAnswerGivesTheTransmittersValues)
{
    OpenPty(SimProfileFw191());
    StartProgram();
    ASSERT_TRUE(MainForm->RequestEngine->CommPortDriver->Connected());
    ASSERT_TRUE(ReadWithoutBox());
    TConfigRecord first = ConfigRecord;

    // The lower range value is answered 1.5 s late (after its timeout and
    // re-send; the answer to the re-send follows it), or not at all.
    for (const TSimFault& fault : {TSimFault::Late(1500).OnParam(1), TSimFault::Silent(1).OnParam(1)}) {
        device_->ClearLog();
        device_->AddFault(fault);
        ASSERT_TRUE(ReadWithoutBox());
        first.WorkingTime = ConfigRecord.WorkingTime;
        EXPECT_EQ(ConfigRecord, first);
        int rangeReads = 0;
        for (const TSimRequest& r : device_->Log())
            rangeReads += r.Param == 1 ? 1 : 0;
        EXPECT_EQ(rangeReads, 2) << "sent again after its timeout";
    }
}
