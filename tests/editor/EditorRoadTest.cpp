// The pages between a simulated transmitter, a configuration file and the
// printer: what the operator did not touch goes out as it came in, and an
// Undo after a write leaves pages that no longer are the transmitter's.

#include "model/Definice.h"
#include "platform/Cp1250.h"
#include "platform/FileDialogs.h"
#include "platform/NumberFormat.h"
#include "platform/PrintDialogs.h"
#include "shell/MainForm.h"
#include "shell/PodpisForm.h"
#include "support/MessageBoxScript.h"
#include "support/OperatorTyping.h"
#include "support/ProgramOnSimulator.h"

#include <QApplication>
#include <QFile>
#include <QPrinter>
#include <QProcess>
#include <QTimer>

namespace {

const QString kWritten = "Configuration was written to transmitter without any errors.";
const QString kSaved = "Configuration was saved without any errors.";
const QString kChangesNotSaved = "Changes were not saved. Continue?";
const QString kReadFirst = "Another transmitter was connected or configuration was changed. The transmitter "
                           "configuration must be read again.\r\nDo you want to read configuration from "
                           "transmitter? If no, operation will be stopped.";

class EditorRoad : public ProgramOnSimulator {
protected:
    void TearDown() override
    {
        ProgramOnSimulator::TearDown();
        if (seamsSet_) {
            SetPrintDialogHandlers(std::move(previousPrinting_));
            SetFileDialogHandler(previousDialogs_);
            SetLocaleDecimalSeparator(std::nullopt);
            seamsSet_ = false;
        }
    }

    // The program on a transmitter whose user note is `note`, its
    // configuration read with the Read button.
    void StartAndRead(const QString& note = QString())
    {
        Start(SimProfileFw195());
        SetSeams();
        if (!note.isEmpty())
            Sim().Params().SetLongText(121, 0, EncodeCp1250(note).leftJustified(32, ' '));
        MessageBoxScript none;
        MainForm->PrevodnikLoadBtn->click();
        RunUntilIdle();
        EXPECT_TRUE(none.ShownBoxes().empty()) << none.Texts().join('\n').toStdString();
        ASSERT_EQ(ConfigSource, csTransmitter);
    }
    TSimTransmitter& Sim() { return device->Transmitter(); }
    QByteArray TransmitterNote() { return Sim().Params().LongText(121, 0); }

    void RunUntilIdle()
    {
        for (int i = 0; i < 6000 && (ProcessRecord.Process != 0 || LinkState.LinkBusy); ++i)
            VirtualTime::Advance(10);
        VirtualTime::Advance(10);
    }
    void Write()
    {
        MessageBoxScript boxes;
        boxes.Answer(mrOk);
        MainForm->PrevodnikSaveBtn->click();
        RunUntilIdle();
        EXPECT_EQ(boxes.Texts(), QStringList{kWritten});
    }
    // Saves into road.qdf and gives back the note the file holds.
    QByteArray SavedNote()
    {
        MessageBoxScript boxes;
        boxes.Answer(mrOk);
        MainForm->DiskSaveBtn->click();
        EXPECT_EQ(boxes.Texts(), QStringList{kSaved}) << boxes.Texts().join("\n").toStdString();
        QFile file(dataFolder_.filePath("road.qdf"));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        const QByteArray bytes = file.readAll();
        TConfigRecord::Bytes image{};
        if (bytes.size() != qsizetype(image.size()))
            return {};
        std::copy(bytes.begin(), bytes.end(), reinterpret_cast<char*>(image.data()));
        return TConfigRecord::FromBytes(image).UserNote.Bytes();
    }
    // Prints the protocol, signed, and gives back its text as pdftotext
    // reads it.
    QString PrintedText()
    {
        QTimer::singleShot(0, [] {
            if (QApplication::activeModalWidget() == PodpisForm)
                PodpisForm->OKBtn->click();
        });
        MessageBoxScript none;
        EXPECT_TRUE(MainForm->PrinterPrintBtn->isEnabled());
        MainForm->PrinterPrintBtn->click();
        EXPECT_TRUE(none.ShownBoxes().empty()) << none.Texts().join('\n').toStdString();
        QProcess pdftotext;
        pdftotext.start("pdftotext", {"-layout", dataFolder_.filePath("protocol.pdf"), "-"});
        if (!pdftotext.waitForFinished(30000) || pdftotext.exitCode() != 0) {
            ADD_FAILURE() << "pdftotext failed: " << pdftotext.readAllStandardError().toStdString();
            return {};
        }
        return QString::fromUtf8(pdftotext.readAllStandardOutput()).simplified();
    }

private:
    // Save asks for road.qdf, the printer prints to protocol.pdf, in the
    // test's folder.
    void SetSeams()
    {
        SetLocaleDecimalSeparator(QChar('.'));
        previousDialogs_ = SetFileDialogHandler([this](const TFileDialogRequest&) {
            return std::optional<QString>(dataFolder_.filePath("road.qdf"));
        });
        TPrintDialogHandlers printing;
        printing.PrinterList = [] { return QStringList{QStringLiteral("Print to File (PDF)")}; };
        printing.Print = [this](QPrinter& printer) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(dataFolder_.filePath("protocol.pdf"));
            return true;
        };
        previousPrinting_ = SetPrintDialogHandlers(std::move(printing));
        seamsSet_ = true;
    }

    bool seamsSet_ = false;
    FileDialogHandler previousDialogs_;
    TPrintDialogHandlers previousPrinting_;
};

// The field shows the note in plain letters; the record, the transmitter,
// the file keep the note's own letters as long as the operator leaves the
// field alone. The printout prints it in plain letters.
TEST_F(EditorRoad, AnUntouchedNoteKeepsItsLettersThroughWriteSaveAndPrint)
{
    const QString note = QString::fromUtf8("Měřicí bod č. 5");
    const QByteArray bytes = EncodeCp1250(note).leftJustified(32, ' ');
    StartAndRead(note);
    ASSERT_EQ(ConfigRecord.UserNote.Bytes(), bytes);
    EXPECT_EQ(MainForm->UsrLabelEdt->text(), QString("Merici bod c. 5"));
    // Into the field and out again, untouched.
    Enter(MainForm->UsrLabelEdt);
    MainForm->UsrLabelEdtExit(MainForm->UsrLabelEdt);

    Write();
    EXPECT_EQ(TransmitterNote(), bytes);
    EXPECT_EQ(ConfigRecord.UserNote.Bytes(), bytes);
    EXPECT_EQ(SavedNote(), bytes);
    EXPECT_TRUE(PrintedText().contains("Text Note: Merici bod c. 5"));
    EXPECT_EQ(ConfigRecord.UserNote.Bytes(), bytes);
    EXPECT_EQ(MainForm->UsrLabelEdt->text(), QString("Merici bod c. 5"));
}

// What the operator typed is the note, letters and all, also when the field
// was never left (the command collects it).
TEST_F(EditorRoad, AnEditedNoteIsTheEdit)
{
    StartAndRead(QString::fromUtf8("Měřicí bod č. 5"));
    const QString typed = QString::fromUtf8("Bod č. 6");
    MainForm->UsrLabelEdt->setText(typed);
    Write();
    EXPECT_EQ(TransmitterNote(), EncodeCp1250(typed).leftJustified(32, ' '));
    EXPECT_EQ(SavedNote(), EncodeCp1250(typed));
    EXPECT_EQ(MainForm->UsrLabelEdt->text(), QString("Bod c. 6"));
}

// After Read, an edit, Write and Undo the pages are no longer what the
// transmitter holds: a Tools operation asks for a read first, and Read asks
// before it replaces them.
TEST_F(EditorRoad, UndoAfterAWriteMarksThePagesAsChanged)
{
    StartAndRead();
    const double read = ConfigRecord.RangeHigh;
    {
        MessageBoxScript none;
        Edit(MainForm->HIEdt, "300");
    }
    Write();
    ASSERT_EQ(UnsavedChanges, 0);

    MainForm->ZpetMnu->trigger();
    EXPECT_EQ(ConfigRecord.RangeHigh, read);
    EXPECT_EQ(UnsavedChanges, 1);

    MessageBoxScript boxes;
    boxes.Answer(mrNo).Answer(mrNo);
    device->ClearLog();
    MainForm->PVReadBtn->click();
    RunUntilIdle();
    MainForm->PrevodnikLoadBtn->click();
    RunUntilIdle();
    EXPECT_EQ(boxes.Texts(), (QStringList{kReadFirst, kChangesNotSaved}));
    EXPECT_EQ(ConfigRecord.RangeHigh, read);
    for (const TSimRequest& r : device->Log())
        EXPECT_NE(r.Param, 0) << "no PV was read";
    EXPECT_EQ(ProcessRecord.Process, 0);
}

} // namespace
