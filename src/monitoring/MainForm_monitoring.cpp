// Monitoring's records, which the cycle (monitoring/MainForm_moncycle.cpp)
// writes: the record window, the log file and the graph's series.

#include "model/Definice.h"
#include "monitoring/MonGraphForm.h"
#include "monitoring/MonitorLog.h"
#include "monitoring/MonitorParams.h"
#include "platform/MessageBox.h"
#include "shell/MainForm.h"
#include "texts/Retezce.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace {

// The record window is wiped, not rolled, once it holds more lines than this.
constexpr int kMonMemoLimit = 500;
} // namespace

void TMainForm::InitMonitoring()
{
    connect(MonClearBtn, &QAbstractButton::clicked, this, [this] { MonClearBtnClick(MonClearBtn); });
    InitMonitoringCycle();
}

int TMainForm::MonMemoLineCount() const
{
    // An empty document still holds one (empty) block.
    const QTextDocument* document = MonMemo->document();
    return document->isEmpty() ? 0 : document->blockCount();
}

void TMainForm::PrintMonMemo(const QString& line)
{
    if (!line.isEmpty()) {
        if (MonMemoLineCount() > kMonMemoLimit)
            MonMemo->clear();
        QTextCursor cursor(MonMemo->document());
        cursor.movePosition(QTextCursor::End);
        if (!MonMemo->document()->isEmpty())
            cursor.insertBlock();
        cursor.insertText(line);
        // The caret at the start of the last line, in view.
        cursor.movePosition(QTextCursor::StartOfBlock);
        MonMemo->setTextCursor(cursor);
        MonMemo->ensureCursorVisible();
        MonitorLogFile.WriteLine(line);
    }
    MonMemo->viewport()->repaint();
}

void TMainForm::PrintMonMemo(const QStringList& lines)
{
    for (const QString& line : lines)
        PrintMonMemo(line);
}

void TMainForm::MonClearBtnClick(QObject*)
{
    if (ShowMessageBox(TMsgKind::Confirmation, ProgramText(txEraseRecords), mbYes | mbNo) == mrYes)
        MonMemo->clear();
}

void TMainForm::OpenMonitorLog()
{
    if (!MonitorParams.LogEnabled)
        return;
    const QString fileName = MonitorLogFileName(MonitorParams.LogFileName);
    if (!MonitorLogFile.Open(fileName, MonitorParams.LogAppend))
        ShowMessageBox(TMsgKind::Warning, ProgramText(txLogCannotOpen).arg(fileName), mbOK);
}

void TMainForm::CloseMonitorLog()
{
    MonitorLogFile.Close();
}

void TMainForm::MonitorSeriesChanged()
{
    if (MonGraphForm)
        MonGraphForm->ShowSeries(MonitorSeries);
}
