// The main road through the program, end to end: started as the program
// starts, with COM1 on a pseudo-terminal whose far end is a simulated
// transmitter with two comparators and relays, so every exchange goes through
// the program's real serial port. Read, edit, write, read back, save, load,
// print, monitor, close, and a start on the settings the close wrote.
// Everything the program writes stays in a temporary folder of its own.

#include "SimDevice.h"
#include "SimPty.h"
#include "model/Definice.h"
#include "model/OutputCalibration.h"
#include "monitoring/MonParForm.h"
#include "monitoring/MonitorParams.h"
#include "platform/Clock.h"
#include "platform/CommPortDriver.h"
#include "platform/FileDialogs.h"
#include "platform/NumberFormat.h"
#include "platform/PrintDialogs.h"
#include "platform/ProgramPath.h"
#include "shell/MainForm.h"
#include "shell/PodpisForm.h"
#include "shell/Program.h"
#include "shell/SettingsForm.h"
#include "support/MessageBoxScript.h"
#include "support/NoSerialPorts.h"
#include "support/OperatorTyping.h"
#include "support/ProgramOnPty.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest/QTest>
#include <cstdlib>
#include <deque>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

// Readable failures.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace {

const QString kWritten = "Configuration was written to transmitter without any errors.";
const QString kChangesNotSaved = "Changes were not saved. Continue?";
const QString kSaved = "Configuration was saved without any errors.";
const QString kLoaded = "Configuration was read without any errors.";
const QString kStop = "Do you really want to stop the monitoring mode?";
const QString kRecordHeader = "Date[yymmdd]  Time[hhmmss]  PV  St_Mess_1  Error  St_Mess_2";

class MainRoad : public ProgramOnPty {
protected:
    void SetUp() override
    {
        ProgramOnPty::SetUp();
        SetLocaleDecimalSeparator(QChar('.'));
        VirtualTime::SetDateTime(QDateTime(QDate(2026, 12, 15), QTime(10, 0)));
        OpenPty(SimProfileFw195());

        previousDialogs_ = SetFileDialogHandler([this](const TFileDialogRequest& request) {
            dialogRequests_.push_back(request);
            EXPECT_FALSE(dialogAnswers_.empty()) << "an unexpected file dialog";
            if (dialogAnswers_.empty())
                return std::optional<QString>{};
            const QString answer = dialogAnswers_.front();
            dialogAnswers_.pop_front();
            return std::optional<QString>(answer);
        });
        TPrintDialogHandlers printing;
        printing.PrinterList = [] { return QStringList{QStringLiteral("Print to File (PDF)")}; };
        printing.Print = [this](QPrinter& printer) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(Path("protocol.pdf"));
            return true;
        };
        previousPrinting_ = SetPrintDialogHandlers(std::move(printing));
    }
    void TearDown() override
    {
        ProgramOnPty::TearDown();
        SetPrintDialogHandlers(std::move(previousPrinting_));
        SetFileDialogHandler(previousDialogs_);
        SetLocaleDecimalSeparator(std::nullopt);
    }

    // Reads the configuration with the Read button; no box.
    void Read()
    {
        MessageBoxScript none;
        device_->ClearLog();
        MainForm->PrevodnikLoadBtn->click();
        ASSERT_TRUE(RunOperation());
        EXPECT_TRUE(none.ShownBoxes().empty()) << none.Texts().join('\n').toStdString();
        EXPECT_EQ(ConfigSource, csTransmitter);
        EXPECT_GT(device_->Log().size(), 40);
    }

    // The edits of the road as the pages and the transmitter hold them.
    void ExpectEditsOnThePages() const
    {
        EXPECT_EQ(MainForm->HIEdt->text(), QString(" 300"));
        EXPECT_EQ(MainForm->DampEdt->text(), QString(" 2.5"));
        EXPECT_EQ(MainForm->NPSatHiEdt->text(), QString(" 21"));
        EXPECT_EQ(MainForm->SL1Edt->text(), QString(" 120.5"));
        EXPECT_TRUE(MainForm->MC1EnbCBx->isChecked());
        EXPECT_FALSE(MainForm->MC2EnbCBx->isChecked());
    }
    void ExpectEditsInTheTransmitter()
    {
        const TSimParameters& p = device_->Transmitter().Params();
        EXPECT_NEAR(p.Float(1) + p.Float(2), 300.0, 1e-4); // start and span
        EXPECT_NEAR(p.Float(5), 2.5, 1e-6);
        EXPECT_NEAR(p.Floats(165)[ovSatHigh], (21.0 - 4.0) / 16.0, 1e-6);
        EXPECT_NEAR(p.Float(90), 120.5, 1e-4);
        EXPECT_EQ(p.Int(113) & 0x03, 0x01); // comparator 1 on, 2 off
    }

    // The record lines in the monitoring window.
    static QStringList MonitorRecords()
    {
        QStringList lines = MainForm->MonMemo->toPlainText().split(QChar('\n'));
        const qsizetype header = lines.indexOf(kRecordHeader);
        if (header < 0)
            return {};
        lines = lines.mid(header + 2);
        QStringList records;
        for (const QString& line : lines)
            if (!line.startsWith("=====") && !line.startsWith(" End of the Monitoring"))
                records << line;
        return records;
    }

    static QByteArray FileBytes(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    std::deque<QString> dialogAnswers_;
    std::vector<TFileDialogRequest> dialogRequests_;

private:
    FileDialogHandler previousDialogs_;
    TPrintDialogHandlers previousPrinting_;
};

TEST_F(MainRoad, ReadEditWriteSaveLoadPrintMonitorCloseAndStartAgain)
{
    TSimTransmitter& transmitter = device_->Transmitter();

    // Start: no settings yet, so the program finds its port, COM1.
    {
        SCOPED_TRACE("start");
        StartProgram();
        EXPECT_EQ(SettingsForm->PortConnectCmBx->currentIndex(), 1);
        ASSERT_TRUE(MainForm->RequestEngine->CommPortDriver->Connected());
        EXPECT_EQ(MainForm->RequestEngine->CommPortDriver->PortName(), pty_->SlavePath());
    }

    // Read, then edit a range value, the damping, an output limit and the
    // comparators (both on in the transmitter) on the pages.
    {
        SCOPED_TRACE("read and edit");
        Read();
        EXPECT_EQ(MainForm->VyrCislo11Lbl->text(), QString("01234567"));
        MessageBoxScript none;
        Edit(MainForm->HIEdt, "300");
        Edit(MainForm->DampEdt, "2.5");
        Edit(MainForm->NPSatHiEdt, "21");
        Edit(MainForm->SL1Edt, "120.5");
        ASSERT_TRUE(MainForm->MC2EnbCBx->isChecked());
        MainForm->MC2EnbCBx->click(); // comparator 2 off
        EXPECT_TRUE(none.ShownBoxes().empty()) << none.Texts().join('\n').toStdString();
        EXPECT_EQ(UnsavedChanges, 1);
        ExpectEditsOnThePages();
    }

    // Write, then a change on the pages that is not written, then read back:
    // the pages show what the transmitter took.
    {
        SCOPED_TRACE("write and read back");
        MessageBoxScript boxes;
        boxes.Answer(mrOk);
        device_->ClearLog();
        MainForm->PrevodnikSaveBtn->click();
        ASSERT_TRUE(RunOperation());
        EXPECT_EQ(boxes.Texts(), QStringList{kWritten});
        int writes = 0;
        for (const TSimRequest& r : device_->Log())
            writes += r.Kind == 3 ? 1 : 0;
        EXPECT_GT(writes, 20);
        ExpectEditsInTheTransmitter();
        EXPECT_EQ(UnsavedChanges, 0);

        Edit(MainForm->DampEdt, "9");
        boxes.Answer(mrYes);
        device_->ClearLog();
        MainForm->PrevodnikLoadBtn->click();
        ASSERT_TRUE(RunOperation());
        EXPECT_EQ(boxes.Texts(), (QStringList{kWritten, kChangesNotSaved}));
        EXPECT_GT(device_->Log().size(), 40);
        ExpectEditsOnThePages();
        EXPECT_NEAR(ConfigRecord.Damping, 2.5, 1e-6);
    }

    // Save to a folder of the operator's choice, change, load: the saved
    // values come back.
    const QString configFolder = Path("configs/");
    {
        SCOPED_TRACE("save and load");
        ASSERT_TRUE(QDir().mkpath(configFolder));
        MessageBoxScript boxes;
        boxes.Answer(mrOk);
        dialogAnswers_.push_back(configFolder + "road.qdf");
        MainForm->DiskSaveBtn->click();
        EXPECT_EQ(boxes.Texts(), QStringList{kSaved});
        ASSERT_EQ(dialogRequests_.size(), 1u);
        EXPECT_TRUE(dialogRequests_[0].initialDir.startsWith(folder_.path()));
        EXPECT_EQ(FileBytes(configFolder + "road.qdf").size(), 679);

        Edit(MainForm->HIEdt, "400");
        Edit(MainForm->DampEdt, "7");
        ASSERT_EQ(MainForm->HIEdt->text(), QString(" 400"));
        boxes.Answer(mrYes);
        boxes.Answer(mrOk);
        dialogAnswers_.push_back(configFolder + "road.qdf");
        MainForm->DiskLoadBtn->click();
        EXPECT_EQ(boxes.Texts(), (QStringList{kSaved, kChangesNotSaved, kLoaded}));
        ASSERT_EQ(dialogRequests_.size(), 2u);
        EXPECT_EQ(dialogRequests_[1].initialDir, configFolder);
        ExpectEditsOnThePages();
        EXPECT_EQ(ProcessRecord.Process, 0);
    }

    // Print the protocol to a PDF: signed, with the written values on it.
    {
        SCOPED_TRACE("print");
        MessageBoxScript none;
        bool signed_ = false;
        QTimer::singleShot(0, [&] {
            if (QApplication::activeModalWidget() != PodpisForm)
                return;
            PodpisForm->PodpisNstEdt->setText("J. Novak");
            PodpisForm->OKBtn->click();
            signed_ = true;
        });
        MainForm->PrinterPrintBtn->click();
        EXPECT_TRUE(signed_) << "the sign-and-note dialog";
        EXPECT_TRUE(none.ShownBoxes().empty()) << none.Texts().join('\n').toStdString();
        const QByteArray pdf = FileBytes(Path("protocol.pdf"));
        ASSERT_TRUE(pdf.startsWith("%PDF")) << "no PDF";
        QProcess pdfinfo;
        pdfinfo.start("pdfinfo", {Path("protocol.pdf")});
        ASSERT_TRUE(pdfinfo.waitForFinished(30000));
        const QString info = QString::fromUtf8(pdfinfo.readAllStandardOutput());
        EXPECT_TRUE(info.contains(QRegularExpression("Pages:\\s+[1-9]"))) << info.toStdString();
        QProcess pdftotext;
        pdftotext.start("pdftotext", {"-layout", Path("protocol.pdf"), "-"});
        ASSERT_TRUE(pdftotext.waitForFinished(30000));
        const QString text = QString::fromUtf8(pdftotext.readAllStandardOutput()).simplified();
        EXPECT_TRUE(text.contains("Damping: 2.5 s")) << text.toStdString();
        EXPECT_TRUE(text.contains("J. Novak")) << text.toStdString();
    }

    // Monitoring on a poll of one second into a log of its own: three
    // records, then Stop.
    const QString logFile = Path("road.log");
    {
        SCOPED_TRACE("monitoring");
        bool set = false;
        QTimer::singleShot(0, [&] {
            if (QApplication::activeModalWidget() != MonParForm)
                return;
            MonParForm->MonIntervalEdt->setText("1");
            QTest::keyClick(MonParForm->MonIntervalEdt, Qt::Key_Return);
            MonParForm->MonLogFileEdt->setText(logFile);
            MonParForm->OKBtn->click();
            set = true;
        });
        MainForm->MonParBtn->click();
        ASSERT_TRUE(set) << "the monitoring parameters";
        EXPECT_EQ(MonitorParams.PollIntervalMs, 1000);
        EXPECT_EQ(MonitorParams.LogFileName, logFile);

        transmitter.SetPv(21.5);
        MessageBoxScript boxes;
        MainForm->MonStartBtn->click();
        ASSERT_TRUE(RunUntil([] { return MonitorRecords().size() >= 3; }));
        boxes.Answer(mrYes);
        MainForm->MonStopBtn->click();
        ASSERT_TRUE(RunUntil([] { return MonitorActive == 0 && ProcessRecord.Process == 0; }));
        EXPECT_EQ(boxes.Texts(), QStringList{kStop});
        // A poll apart, from the first poll after the start.
        const QStringList records = MonitorRecords();
        EXPECT_EQ(records, QStringList({"261215 100001 21,5 OK 00 OK ", "261215 100002 21,5 OK 00 OK ",
                                        "261215 100003 21,5 OK 00 OK "}));
        const QByteArray log = FileBytes(logFile);
        for (const QString& record : records)
            EXPECT_TRUE(log.contains(record.toLatin1() + "\r\n")) << log.toStdString();
    }

    // Close: the settings file is written.
    {
        SCOPED_TRACE("close");
        MessageBoxScript boxes;
        boxes.Answer(mrYes);
        MainForm->close();
        EXPECT_FALSE(MainForm->isVisible());
        EXPECT_EQ(boxes.ShownBoxes().size(), 1u);
        EXPECT_FALSE(FileBytes(Path("Tavro02.INI")).isEmpty());
        DestroyForms();
    }

    // Start again: the port, the folders and the monitoring parameters are as
    // they were left, and the port reads.
    {
        SCOPED_TRACE("start again");
        StartProgram();
        EXPECT_EQ(SettingsForm->PortConnectCmBx->currentIndex(), 1);
        ASSERT_TRUE(MainForm->RequestEngine->CommPortDriver->Connected());
        EXPECT_EQ(MainForm->RequestEngine->CommPortDriver->PortName(), pty_->SlavePath());
        EXPECT_EQ(ConfigFileDir, configFolder);
        EXPECT_EQ(MonitorParams.PollIntervalMs, 1000);
        EXPECT_EQ(MonitorParams.LogFileName, logFile);
        EXPECT_EQ(MonParForm->MonIntervalEdt->text(), QString(" 1.0")); // as the dialog will show them
        EXPECT_EQ(MonParForm->MonLogFileEdt->text(), logFile);
        Read();
        ExpectEditsOnThePages();
    }
}

} // namespace
