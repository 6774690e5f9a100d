/*
 * Drives the monitoring page on a started program: the built-in parameters, the memo window, and
 * the log that the monitoring cycle's OpenLog and CloseLog bracket. Each line given to
 * PrintMonMemo goes to the window and, while the log is open, to the file. So the window can be
 * wiped or cleared without losing log lines, and lines printed after CloseLog reach the window
 * only. Message boxes are scripted with answers taken in order, and their texts and buttons are
 * checked afterwards. The last test drives the error path of a pending monitoring start and checks
 * that monitoring's end lines and the log match the window.
 */
#include "model/Definice.h"
#include "monitoring/MonitorParams.h"
#include "monitoring/MonitorRecords.h"
#include "monitoring/MonitoringCycle.h"
#include "platform/Controls.h"
#include "shell/MainForm.h"
#include "support/MessageBoxScript.h"
#include "support/StartedProgram.h"

#include <QFile>
#include <QTextBlock>
#include <gtest/gtest.h>

namespace {

QByteArray Contents(const QString& fileName)
{
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

class MonitorPageTest : public StartedProgram {
protected:
    // Splitting an empty text would give one empty line, so an empty memo is mapped to no lines.
    QStringList MemoLines() const
    {
        const QString text = MainForm->MonMemo->toPlainText();
        return text.isEmpty() ? QStringList() : text.split(QChar('\n'));
    }
    QString DefaultLog() const { return programFolder_.filePath("default.log"); }
};

TEST_F(MonitorPageTest, StartsWithTheBuiltInParametersAndTheLogInTheDataFolder)
{
    EXPECT_EQ(MonitorParams.LogFileName, DefaultLog());
    EXPECT_EQ(MonitorParams.PollIntervalMs, 2000);
    EXPECT_EQ(MonitorParams.RecordPeriodMs, 300000);
    EXPECT_EQ(MonitorParams.PvChangePercent, 10);
    EXPECT_EQ(MonitorParams.GraphPointCount, 200);
    EXPECT_EQ(MonitorParams.PvDigits, 10);
    EXPECT_EQ(MonitorParams.Layout, 0);
    EXPECT_EQ(MonitorParams.DecSeparator, 0);
    EXPECT_TRUE(MonitorParams.WriteAll);
    EXPECT_FALSE(MonitorParams.OnPvChange);
    EXPECT_TRUE(MonitorParams.OnTransmitterError);
    EXPECT_TRUE(MonitorParams.OnCommError);
    EXPECT_FALSE(MonitorParams.OnPeriod);
    EXPECT_TRUE(MonitorParams.LogEnabled);
    EXPECT_TRUE(MonitorParams.LogAppend);
    EXPECT_EQ(MonitorParams.Address, 0);
}

TEST_F(MonitorPageTest, TheWindowIsWipedOnceItHoldsMoreThan500LinesAndTheLogKeepsEveryLine)
{
    MainForm->MonitoringCycle->OpenLog();
    EXPECT_EQ(MainForm->MonMemoLineCount(), 0);
    // An empty string adds no line to the window and writes nothing to the log.
    MainForm->PrintMonMemo(QString()); // adds nothing, anywhere
    EXPECT_EQ(MainForm->MonMemoLineCount(), 0);

    QByteArray expected;
    for (int i = 1; i <= 501; ++i) {
        MainForm->PrintMonMemo(QStringLiteral("line %1").arg(i));
        expected += "line " + QByteArray::number(i) + "\r\n";
    }
    // 501 lines are still kept: the wipe happens only when a line is added to a window already
    // over 500.
    EXPECT_EQ(MainForm->MonMemoLineCount(), 501);
    EXPECT_EQ(MemoLines().front(), "line 1");
    EXPECT_EQ(MemoLines().back(), "line 501");
    // The caret stands at the start of the last line.
    const QTextCursor caret = MainForm->MonMemo->textCursor();
    EXPECT_EQ(caret.position(), MainForm->MonMemo->document()->lastBlock().position());
    EXPECT_FALSE(caret.hasSelection());

    // The 502nd line first wipes the window, so only it remains, while the log has all 502.
    MainForm->PrintMonMemo("line 502");
    expected += "line 502\r\n";
    EXPECT_EQ(MemoLines(), QStringList({"line 502"}));
    EXPECT_EQ(MainForm->MonMemoLineCount(), 1);

    MainForm->MonitoringCycle->CloseLog();
    EXPECT_EQ(Contents(DefaultLog()), expected);
}

TEST_F(MonitorPageTest, ClearLogAsksAndErasesTheWindowOnly)
{
    MainForm->MonitoringCycle->OpenLog();
    MainForm->PrintMonMemo(QStringList({" ", "a record"}));
    MessageBoxScript boxes;
    // First No, then Yes: the first click leaves the window as it was, and the second erases it.
    boxes.Answer(mrNo).Answer(mrYes);
    MainForm->MonClearBtn->click();
    EXPECT_EQ(MemoLines(), QStringList({" ", "a record"}));
    MainForm->MonClearBtn->click();
    EXPECT_EQ(MainForm->MonMemoLineCount(), 0);
    EXPECT_EQ(boxes.Texts(), QStringList(2, "Do you really want to erase records in window?"));
    EXPECT_EQ(boxes.ShownBoxes()[0].buttons, unsigned(mbYes | mbNo));

    // The window starts afresh; the log goes on.
    MainForm->PrintMonMemo("next");
    EXPECT_EQ(MemoLines(), QStringList({"next"}));
    MainForm->MonitoringCycle->CloseLog();
    EXPECT_EQ(Contents(DefaultLog()), QByteArray(" \r\na record\r\nnext\r\n"));
}

TEST_F(MonitorPageTest, RunsAppendOrRewriteTheLogByTheParameters)
{
    // The name as the operator may enter it, quoted and with blanks.
    MonitorParams.LogFileName = " \"" + programFolder_.filePath("my runs.log") + "\" ";
    const QString log = programFolder_.filePath("my runs.log");
    auto run = [](const QString& line) {
        MainForm->MonitoringCycle->OpenLog();
        MainForm->PrintMonMemo(line);
        MainForm->MonitoringCycle->CloseLog();
        MainForm->PrintMonMemo("after the stop"); // the window only
    };
    run("run 1");
    run("run 2");
    EXPECT_EQ(Contents(log), QByteArray("run 1\r\nrun 2\r\n"));
    MonitorParams.LogAppend = false;
    run("run 3");
    EXPECT_EQ(Contents(log), QByteArray("run 3\r\n"));

    // Without the log nothing is opened or written.
    MonitorParams.LogEnabled = false;
    MonitorParams.LogAppend = true;
    run("run 4");
    EXPECT_EQ(Contents(log), QByteArray("run 3\r\n"));
    // Each of the four runs put two lines in the window: its own line and "after the stop".
    EXPECT_EQ(MemoLines().size(), 8);
}

TEST_F(MonitorPageTest, ALogThatCannotBeOpenedIsReportedOnceAndTheLinesReachTheWindow)
{
    // A folder, a file in a missing folder, blanks, and empty quotes. Each gives one warning
    // naming the cleaned name, and the lines still reach the window.
    const QString names[] = {programFolder_.path(), programFolder_.filePath("missing/x.log"), "  ", "\"\""};
    for (const QString& name : names) {
        MonitorParams.LogFileName = name;
        MessageBoxScript boxes;
        boxes.Answer(mrOk);
        MainForm->MonitoringCycle->OpenLog();
        MainForm->PrintMonMemo(QStringList({"start", "record"}));
        MainForm->MonitoringCycle->CloseLog();
        ASSERT_EQ(boxes.ShownBoxes().size(), 1u) << name.toStdString();
        EXPECT_EQ(boxes.ShownBoxes()[0].kind, TMsgKind::Warning);
        EXPECT_EQ(boxes.ShownBoxes()[0].buttons, unsigned(mbOK));
        EXPECT_EQ(boxes.Texts()[0], QStringLiteral("The log file '%1' cannot be opened; records go to the window only.")
                                        .arg(MonitorLogFileName(name)));
        EXPECT_EQ(MemoLines().mid(MemoLines().size() - 2), QStringList({"start", "record"}));
    }
    EXPECT_FALSE(QFile::exists(programFolder_.filePath("missing")));
}

TEST_F(MonitorPageTest, ADeclinedIdentificationOfTheWatchedTransmitterWritesItsLines)
{
    MainForm->MonitoringCycle->OpenLog();
    // A monitoring start for address 5 is pending behind an identification, and result code 200
    // sends it down the error path.
    MainForm->RequestEngine->Link.TransmitterAddress = 5;
    MonitorActive = 1;
    ProcessRecord.Process = prIdentification;
    ProcessRecord.PendingProcess = prMonitoring;
    LinkState.ResultCode = 200;
    MessageBoxScript boxes;
    // No to the repeat question abandons the pending monitoring.
    boxes.Answer(mrNo);
    MainForm->ErrorRWP52(false);
    const QStringList lines = {"  Address: 5, ERROR! Communication with the Transmitter was not established!", " "};
    // Then monitoring stops, with its end lines, and closes the log.
    ASSERT_EQ(MemoLines().size(), 5);
    EXPECT_EQ(MemoLines().mid(0, 2), lines);
    EXPECT_TRUE(MemoLines()[3].startsWith(" End of the Monitoring:  "));
    EXPECT_EQ(MonitorActive, 0);
    // The log holds exactly what the window shows, each line ended by CR LF.
    EXPECT_EQ(Contents(DefaultLog()), (MemoLines().join("\r\n") + "\r\n").toLatin1());
}

} // namespace
