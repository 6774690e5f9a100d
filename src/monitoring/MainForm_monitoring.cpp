// Monitoring's records on the main window: the record window, which the
// cycle (monitoring/MonitoringCycle) writes with its log, and the graph
// window, which shows the cycle's series.

#include "model/Definice.h"
#include "monitoring/MonGraphForm.h"
#include "monitoring/MonitoringCycle.h"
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
    MonitoringCycle->WriteRecord(line);
}

void TMainForm::ShowMonMemoLine(const QString& line)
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
    }
    MonMemo->viewport()->repaint();
}

void TMainForm::PrintMonMemo(const QStringList& lines)
{
    MonitoringCycle->WriteRecords(lines);
}

void TMainForm::MonClearBtnClick(QObject*)
{
    if (ShowMessageBox(TMsgKind::Confirmation, ProgramText(txEraseRecords), mbYes | mbNo) == mrYes)
        MonMemo->clear();
}

void TMainForm::MonitorSeriesChanged()
{
    if (MonGraphForm)
        MonGraphForm->ShowSeries(MonitoringCycle->Series());
}
