// Printing the configuration protocol from the main window: what must be in
// place before anything is printed, the sign-and-note and print dialogs, the
// printer set-up, and the printed document itself, read back from a PDF.

#include "model/Definice.h"
#include "model/LinTabulky.h"
#include "model/ModelTables.h"
#include "model/OutputCalibration.h"
#include "platform/NumberFormat.h"
#include "platform/PrintDialogs.h"
#include "shell/MainForm.h"
#include "shell/PodpisForm.h"
#include "support/EditorFixture.h"
#include "support/MessageBoxScript.h"
#include "support/ModelIndexes.h"
#include "support/StartedProgram.h"

#include <QApplication>
#include <QFile>
#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>

namespace {

// Each message text is compared verbatim with the box text, so these strings must match the
// program's output exactly, character for character.
const char* const kNoConfiguration = "There has not been set any configuration of transmitter.";
const char* const kNoPrinter = "No printer is installed, cannot continue.";

// Fixture that replaces the real printer dialogs with scripted handlers: each handler appends to
// `events` and records the printer it was given in `printersAsked`, so tests can check which
// dialogs opened, in what order and on which printer.
class PrintProtocolTest : public StartedProgram {
protected:
    void SetUp() override
    {
        StartedProgram::SetUp();
        // The handlers capture `this` and read `printers`, `printAnswer` and `pdfPath` when they
        // are called, so a test can change these after SetUp. For example, clearing `printers`
        // makes the program see no printer installed.
        TPrintDialogHandlers handlers;
        handlers.PrinterList = [this] { return printers; };
        handlers.Print = [this](QPrinter& printer) {
            events << "print dialog";
            printersAsked.push_back(&printer);
            // Returning false stands for Cancel in the print dialog. Otherwise the printer is
            // redirected to a PDF file, which PrintedText later reads back.
            if (!printAnswer)
                return false;
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(pdfPath);
            return true;
        };
        handlers.PageSetup = [this](QPrinter& printer) {
            events << "page set-up";
            printersAsked.push_back(&printer);
        };
        // The handlers that were in place before are kept so TearDown can restore them; otherwise
        // these lambdas, bound to a destroyed fixture, would stay installed.
        previous_ = SetPrintDialogHandlers(std::move(handlers));
        pdfPath = dir.filePath("protocol.pdf");
    }
    void TearDown() override
    {
        // A dialog answer that was never asked for must not outlive the test.
        QCoreApplication::processEvents();
        EXPECT_EQ(signAnswers, 0) << "the sign-and-note dialog was expected but not shown";
        SetPrintDialogHandlers(std::move(previous_));
        // One test switches the separator to a comma, so the dot is restored for the tests that
        // follow.
        SetLocaleDecimalSeparator(QChar('.'));
        StartedProgram::TearDown();
    }

    // Puts a configuration on the pages as a read from the transmitter does.
    void ShowConfiguration(int type, int firmware, const std::function<void(TConfigRecord&)>& change)
    {
        RVCVar.TypeIndex = uint8_t(type);
        RVCVar.FirmwareIndex = uint8_t(firmware);
        RVCVar.RangeIndex = 0;
        // The RVCVar indexes are set before the defaults are loaded for the type and firmware;
        // `change` runs after them, so a test can override any default field.
        SetDefaultConfig(type, 0, firmware);
        TConfigRecord& r = ConfigRecord;
        // The identification reads as "<type code>,firmware <version>", with the version divided
        // by 100 and given two decimals; 195, for example, gives "1.95".
        r.IdentText.SetText(QStringLiteral("%1,firmware %2")
                                .arg(TransmitterType(type)->TypeCode.Text())
                                .arg(FormatC("%.2f", FirmwareVersionNumber(firmware) / 100.0)));
        r.SerialNumber = 12345;
        TakeRange(11, 8);
        r.CompFlags = 0x51;
        r.Damping = 4;
        r.LeadRes1 = 1.5;
        r.LeadRes2 = 0.25;
        r.AddrParity = 192;
        r.BaudCode = 15;
        r.UserNote.SetText(QStringLiteral("Boiler room 2"));
        change(r);
        // Clearing NoConfiguration prevents printing from stopping at kNoConfiguration.
        // ConfigLoading is 1 only while the pages are filled, as it is during a read, and the
        // tests later check that it is back to 0.
        NoConfiguration = 0;
        MainForm->ApplyModelCapabilities(type, firmware);
        ConfigLoading = 1;
        ASSERT_FALSE(MainForm->ShowConfigOnForm());
        ConfigLoading = 0;
        MainForm->EnableControls(true);
    }

    // Answers the sign-and-note dialog when it opens.
    void AnswerSignDialog(bool ok, const QString& name = QString(), const QString& note = QString())
    {
        // The count rises now and falls only when the answer actually reaches the open dialog. A
        // zero-delay timer fires inside the modal dialog's own event loop, after the click has
        // opened it.
        ++signAnswers;
        QTimer::singleShot(0, [=, this] {
            // The answer is dropped when the sign-and-note dialog is not the active modal window,
            // so printing that stops before the dialog opens receives no click.
            if (QApplication::activeModalWidget() != PodpisForm)
                return;
            --signAnswers;
            events << "sign dialog";
            if (!ok) {
                PodpisForm->CancelBtn->click();
                return;
            }
            PodpisForm->PodpisNstEdt->setText(name);
            PodpisForm->PoznamkaEdt->setText(note);
            PodpisForm->OKBtn->click();
        });
    }

    // The printed text, as pdftotext reads it.
    QString PrintedText() const
    {
        QProcess pdftotext;
        // With "-layout" the columns keep their positions, and "-" sends the text to standard
        // output. A failure or timeout leaves an empty string, and ExpectInOrder then reports its
        // first text as missing.
        pdftotext.start("pdftotext", {"-layout", pdfPath, "-"});
        if (!pdftotext.waitForFinished(30000) || pdftotext.exitCode() != 0) {
            ADD_FAILURE() << "pdftotext failed: " << pdftotext.readAllStandardError().toStdString();
            return QString();
        }
        return QString::fromUtf8(pdftotext.readAllStandardOutput());
    }

    // Every text in this order, each after the one before. Runs of blanks
    // count as one, as the PDF's text keeps no blanks of its own.
    static void ExpectInOrder(const QString& page, const QStringList& texts)
    {
        // Both sides are simplified, so "cca  3.8 to 20.5 mA" matches as "cca 3.8 to 20.5 mA"
        // whatever spacing the layout used.
        const QString printed = page.simplified();
        qsizetype from = 0;
        for (const QString& expected : texts) {
            const QString text = expected.simplified();
            const qsizetype at = printed.indexOf(text, from);
            if (at < 0) {
                ADD_FAILURE() << "not found after position " << from << ": \"" << text.toStdString() << "\"\n"
                              << page.toStdString();
                return;
            }
            // The search continues after the match, so a text listed twice, such as the unit in
            // brackets, has to be printed twice. The check stops at the first text it cannot find.
            from = at + text.size();
        }
    }

    void PrintAndSign()
    {
        // The answer is scheduled before the click, because the click does not return until the
        // modal dialog closes.
        AnswerSignDialog(true, QStringLiteral("J. Novak"), QStringLiteral("Checked on site"));
        MainForm->PrinterPrintBtn->click();
        ASSERT_TRUE(QFile::exists(pdfPath));
    }

    // One printer by default, so printing goes past the no-printer check.
    QStringList printers{QStringLiteral("Print to File (PDF)")};
    bool printAnswer = true;
    QStringList events;
    std::vector<QPrinter*> printersAsked;
    int signAnswers = 0;
    QTemporaryDir dir;
    QString pdfPath;

private:
    TPrintDialogHandlers previous_;
};

TEST_F(PrintProtocolTest, TwoComparatorTypeOnNewestFirmwareWithFourWireConnection)
{
    ShowConfiguration(kQ7842L20, kFw195, [](TConfigRecord&) {});
    PrintAndSign();
    // The unit name is looked up rather than written out, so the expected headers follow the unit
    // table.
    const QString unit = UnitName(32);
    ExpectInOrder(PrintedText(),
                  {"Date: ", "Transmitter Configuration Protocol", "Transmitter Type:", "Q7842L20", "Firmware Version:",
                   "1.95", "Serial Number:", "00012345", "Date of Manufacturing:", "Date of Last Change:",
                   "Working Time:", "Input Range:", "Pt100 (-200 to 850 " + unit + ") with Linearization",
                   "Sensor Connection:", SensorConnectionTable[8].Description.Text(), "Set Range:",
                   "Input", "Correction", "Output", "[" + unit + "]", "[" + unit + "]", "[mA]", "Start", "-200", "4",
                   "End", "850", "20", "Output Saturation:", "cca  3.8 to 20.5 mA", "Damping:", "4.0 s",
                   "Linearization:", "Yes", "Lead Resistance 1:", "1.500 Ohm", "Lead Resistance 2::", "0.250 Ohm",
                   "Error Indication:", "cca  22 mA", "Limit Comparator 1:", "Enabled", "Switch Level:",
                   "Hysteresis:", "Switching Mode:", "Normal", "Indicate by Error Output:", "Yes",
                   "State on Error:", "Switch On", "Limit Comparator 2:", "Disabled", "Communication Parameters:",
                   "Address: 0, BaudRate: 2400 Bd, Parity: odd", "Text Note:", "Boiler room 2",
                   "Configuration Security:", "Change of the Configuration by the Set-up Unit is allowed",
                   "Note.: Checked on site", "Configured by", "J. Novak"});
    EXPECT_EQ(MainForm->PrintSignName, "J. Novak");
    EXPECT_EQ(MainForm->PrintNote, "Checked on site");
    // The sign-and-note dialog comes before the print dialog, and its entries are kept on
    // MainForm.
    EXPECT_EQ(events, QStringList({"sign dialog", "print dialog"}));
}

TEST_F(PrintProtocolTest, OlderFirmwarePrintsOneLeadResistanceAndTheSystemSeparator)
{
    // Set before the configuration is shown, so both the form and the printout use the comma.
    SetLocaleDecimalSeparator(QChar(','));
    ShowConfiguration(kQ7842L20, kFw185, [](TConfigRecord&) {});
    PrintAndSign();
    const QString printed = PrintedText();
    ExpectInOrder(printed, {"Firmware Version:", "1.85", "Output Saturation:", "3,8 to 20,5 mA", "Damping:", "4,0 s",
                            "Lead Resistance:", "1,500 Ohm", "Error Indication:", "Limit Comparator 1:"});
    // With this firmware the protocol has a single "Lead Resistance:" line instead of the two
    // numbered ones.
    EXPECT_FALSE(printed.contains("Lead Resistance 1:"));
    EXPECT_FALSE(printed.contains("Lead Resistance 2::"));
}

TEST_F(PrintProtocolTest, TypeWithoutComparatorsWithNegativeDampingAndAScaledOutput)
{
    ShowConfiguration(kQ7731L20, kFw195, [](TConfigRecord& r) {
        // A negative damping is printed without its sign.
        r.Damping = -4;
        r.CompFlags = 0;
        r.OutGain = 0.5;
        r.OutOffset = 0.25;
    });
    PrintAndSign();
    const QString printed = PrintedText();
    ExpectInOrder(printed, {"Q7731L20", "Start", "8", "End", "16", "Output Saturation:", "7.9 to 16.25 mA", "Damping:",
                            "4.0 s", "Error Indication:", "7.75 mA", "Communication Parameters:"});
    // With CompFlags 0 on this type, the protocol has no comparator or relay sections.
    EXPECT_FALSE(printed.contains("Limit Comparator"));
    EXPECT_FALSE(printed.contains("Switching Relay"));
}

TEST_F(PrintProtocolTest, NothingIsAskedBeforeARangeIsChosenNorWithoutAPrinter)
{
    printers.clear();
    MessageBoxScript boxes;
    boxes.Answer(mrOk);
    // Called directly, before any configuration exists; only the plain kNoConfiguration box
    // appears.
    MainForm->PrinterPrintBtnClick(nullptr);
    ASSERT_EQ(boxes.ShownBoxes().size(), 1u);
    EXPECT_EQ(boxes.ShownBoxes()[0].kind, TMsgKind::Plain);
    EXPECT_EQ(boxes.ShownBoxes()[0].text, kNoConfiguration);

    ShowConfiguration(kQ7842L20, kFw195, [](TConfigRecord&) {});
    boxes.Answer(mrOk);
    MainForm->PrintMnu->trigger();
    ASSERT_EQ(boxes.ShownBoxes().size(), 2u);
    EXPECT_EQ(boxes.ShownBoxes()[1].kind, TMsgKind::Plain);
    EXPECT_EQ(boxes.ShownBoxes()[1].text, kNoPrinter);
    // Neither check opens a dialog, and printing leaves ConfigLoading at 0.
    EXPECT_TRUE(events.isEmpty());
    EXPECT_EQ(ConfigLoading, 0);
}

TEST_F(PrintProtocolTest, CancelInEitherDialogPrintsNothingAndSaysNothing)
{
    ShowConfiguration(kQ7842L20, kFw195, [](TConfigRecord&) {});
    // No answer is scripted, so any message box fails the test.
    MessageBoxScript boxes; // any box fails the test
    AnswerSignDialog(false);
    MainForm->PrinterPrintBtn->click();
    EXPECT_EQ(events, QStringList({"sign dialog"}));

    printAnswer = false;
    AnswerSignDialog(true, "J. Novak");
    MainForm->PrintMnu->trigger();
    // A cancel in the sign dialog stops printing before the print dialog. A cancel in the print
    // dialog comes after the sign dialog has been answered.
    EXPECT_EQ(events, QStringList({"sign dialog", "sign dialog", "print dialog"}));
    EXPECT_FALSE(QFile::exists(pdfPath));
    EXPECT_TRUE(boxes.ShownBoxes().empty());
    // The texts stay in the dialog for the next printout.
    EXPECT_EQ(PodpisForm->PodpisNstEdt->text(), "J. Novak");
}

TEST_F(PrintProtocolTest, AnEntryThatFailsItsCheckShowsOnlyItsOwnMessage)
{
    ShowConfiguration(kQ7842L20, kFw195, [](TConfigRecord&) {});
    // Non-zero values show that a failed entry check resets the process record to 0.
    ProcessRecord.Process = 1;
    ProcessRecord.State = 7;
    MainForm->LOEdt->setText(" 1x");
    MessageBoxScript boxes;
    boxes.Answer(mrOk);
    MainForm->PrinterPrintBtn->click();
    // Only the entry's own format message appears, and no dialog opens.
    EXPECT_EQ(boxes.Texts(), QStringList{"Incorrect Format of the Value: lower range value."});
    EXPECT_TRUE(events.isEmpty());
    EXPECT_EQ(ProcessRecord.Process, 0);
    EXPECT_EQ(ProcessRecord.State, 0);
    EXPECT_EQ(ConfigLoading, 0);
    EXPECT_FALSE(QFile::exists(pdfPath));
}

TEST_F(PrintProtocolTest, ADocumentThatCannotBeBegunIsReported)
{
    ShowConfiguration(kQ7842L20, kFw195, [](TConfigRecord&) {});
    // The print dialog accepts, but the PDF cannot be created in a folder that does not exist, so
    // the document cannot begin and an error box is shown.
    pdfPath = "/nonexistent-folder/protocol.pdf";
    MessageBoxScript boxes;
    boxes.Answer(mrOk);
    AnswerSignDialog(true);
    MainForm->PrinterPrintBtn->click();
    ASSERT_EQ(boxes.ShownBoxes().size(), 1u);
    EXPECT_EQ(boxes.ShownBoxes()[0].kind, TMsgKind::Error);
    EXPECT_EQ(boxes.ShownBoxes()[0].text, "The configuration protocol could not be printed.");
}

TEST_F(PrintProtocolTest, SetupOpensThePageSetupOfTheOnePrinter)
{
    EXPECT_EQ(MainForm->PrintMnu->shortcut(), QKeySequence("Ctrl+P"));
    MainForm->PrinterSetBtn->click();
    MainForm->PrintSetupMnu->trigger();
    EXPECT_EQ(events, QStringList({"page set-up", "page set-up"}));

    ShowConfiguration(kQ7842L20, kFw195, [](TConfigRecord&) {});
    PrintAndSign();
    // Two page set-ups and one print dialog, all given the same printer object of MainForm.
    ASSERT_EQ(printersAsked.size(), 3u);
    EXPECT_EQ(printersAsked[0], &MainForm->Printer());
    EXPECT_EQ(printersAsked[1], &MainForm->Printer());
    EXPECT_EQ(printersAsked[2], &MainForm->Printer());

    printers.clear();
    MessageBoxScript boxes;
    boxes.Answer(mrOk);
    MainForm->PrinterSetBtn->click();
    ASSERT_EQ(boxes.ShownBoxes().size(), 1u);
    // Here the no-printer message comes as an error, while printing showed it as a plain box.
    EXPECT_EQ(boxes.ShownBoxes()[0].kind, TMsgKind::Error);
    EXPECT_EQ(boxes.ShownBoxes()[0].text, kNoPrinter);
    // The count stays at four, so no page set-up opened without a printer.
    EXPECT_EQ(events.size(), 4);
}

} // namespace
