// The linearisation report: its layout on a recording canvas, and the
// printout from the linearisation window's File menu, read back from a PDF.

#include "linearisation/LinReport.h"
#include "linearisation/LinearForm.h"
#include "model/Konverze.h"
#include "platform/PrintDialogs.h"
#include "support/EditorFixture.h"
#include "support/GridTyping.h"
#include "support/RecordingCanvas.h"

#include <QFile>
#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

namespace {

// Replaces the print dialogs, so printing goes straight to a PDF at pdfPath without user
// interaction, and restores the program's handlers afterwards.
class LinReportTest : public EditorFixture {
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        TPrintDialogHandlers handlers;
        // One printer is listed, so the report does not stop at the check for an installed
        // printer.
        handlers.PrinterList = [] { return QStringList{QStringLiteral("Print to File (PDF)")}; };
        // Reads pdfPath when the dialog would appear, so a test that changes pdfPath after SetUp
        // moves the output.
        handlers.Print = [this](QPrinter& printer) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(pdfPath);
            return true;
        };
        // The handlers in force before are kept and put back in TearDown.
        previous_ = SetPrintDialogHandlers(std::move(handlers));
        pdfPath = dir.filePath("report.pdf");
    }
    void TearDown() override
    {
        // Also undoes handlers that a test installs itself.
        SetPrintDialogHandlers(std::move(previous_));
        EditorFixture::TearDown();
    }
    static void ShowRange(uint8_t code)
    {
        ShowDefault(kQ7842L21, kFw195);
        TakeRange(code);
        ShowRecord();
        ASSERT_EQ(TLinearForm::SelectedRangeCode(), code);
    }
    static void SetLinTable(int count)
    {
        PoleLnTb.Count = count;
        for (int i = 0; i < count; ++i) {
            // Each row is distinct and has fractional digits: row 1 is X 10.5, Y 21.25.
            PoleLnTb.X[i] = 10.0 * i + 0.5;
            PoleLnTb.Y[i] = 20.0 * i + 1.25;
        }
    }
    // The text the report prints for row i, for example "[10.5; 21.25]" for i = 1.
    static QString Piece(int i) { return QStringLiteral("[%1; %2]").arg(10.0 * i + 0.5).arg(20.0 * i + 1.25); }

    QTemporaryDir dir;
    QString pdfPath;

private:
    TPrintDialogHandlers previous_;
};

// The texts printed after the last "Points for Approximation:" up to
// `end` (exclusive), in order.
QStringList PointLines(const RecordingCanvas& canvas, const QString& end = QString())
{
    // Only the last list is kept, because a report with a cold-junction part prints the label
    // twice. With the default empty `end`, collecting stops only at an empty text.
    QStringList lines;
    bool inList = false;
    for (const RecordingCanvas::Text& t : canvas.Texts) {
        if (t.text == "Points for Approximation:") {
            inList = true;
            lines.clear();
            continue;
        }
        if (inList && t.text == end)
            break;
        if (inList)
            lines << t.text;
    }
    return lines;
}

TEST_F(LinReportTest, PointsWrapAtSixTenthsOfThePageWidthEachOnce)
{
    ShowRange(91);
    SetLinTable(64);
    LinPom.CjOffered = 0;
    RecordingCanvas canvas(2400, 3400, 300);
    PrintLinReport(canvas, TLinReportPage{});

    const QStringList lines = PointLines(canvas);
    ASSERT_GT(lines.size(), 2);
    // At 2400 pixels wide, a line may be at most 1440 pixels.
    const int limit = int(0.6 * canvas.PageWidth());
    QStringList pieces;
    for (int l = 0; l < lines.size(); ++l) {
        const QString& line = lines[l];
        const bool last = l == lines.size() - 1;
        EXPECT_EQ(line.endsWith(", "), !last) << line.toStdString();
        const QStringList onLine = line.split(", ", Qt::SkipEmptyParts);
        if (!last) {
            // Full: the next piece would not have fitted.
            EXPECT_LE(canvas.CharWidth * line.chopped(2).size(), limit);
            // The index of the next piece is the count of pieces on earlier lines plus those on
            // this one.
            EXPECT_GT(canvas.CharWidth * (line + Piece(int(pieces.size() + onLine.size()))).size(), limit);
        }
        pieces << onLine;
    }
    QStringList expected;
    for (int i = 0; i < 64; ++i)
        expected << Piece(i);
    // Every one of the 64 points appears exactly once, in table order.
    EXPECT_EQ(pieces, expected);
    // Without cold-junction compensation the report ends with the points.
    EXPECT_EQ(canvas.Texts.back().text, lines.back());
    EXPECT_EQ(canvas.Find("Cold Junction Compensation"), nullptr);
}

TEST_F(LinReportTest, ColdJunctionPartInDegreesAndNoPoints)
{
    ShowRange(95);
    LinPom.CjOffered = 1;
    PoleKPoln.Count = 2;
    // The cold-junction X values are stored as resistances. In degree mode the report converts
    // them back to 25 and -40.
    PoleKPoln.X[0] = Pt1000Resistance(25);
    PoleKPoln.Y[0] = 0.001;
    PoleKPoln.X[1] = Pt1000Resistance(-40);
    PoleKPoln.Y[1] = -0.0015;
    struct Case {
        uint8_t unit;
        int linCount;
        QStringList linLines, cjLines;
    } cases[] = {
        {0, 65, {"No Points"}, {"[25; 0.001], [-40; -0.0015]"}},
        {1,
         0,
         {},
         {QStringLiteral("[%1; 0.001], [%2; -0.0015]")
              .arg(FormatC("%.8g", Pt1000Resistance(25)), FormatC("%.8g", Pt1000Resistance(-40)))}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.unit);
        LinPom.CjXUnit = c.unit;
        PoleLnTb.Count = c.linCount;
        RecordingCanvas canvas(2400, 3400, 300);
        PrintLinReport(canvas, TLinReportPage{});
        // The last list is the cold-junction one.
        EXPECT_EQ(PointLines(canvas), c.cjLines);
        // The linearisation list: up to the cold-junction section.
        QStringList linLines;
        bool inList = false;
        for (const RecordingCanvas::Text& t : canvas.Texts) {
            if (t.text == "Cold Junction Compensation")
                break;
            if (inList)
                linLines << t.text;
            // Set after the check, so the label itself is not collected.
            inList = inList || t.text == "Points for Approximation:";
        }
        EXPECT_EQ(linLines, c.linLines);
    }
}

TEST_F(LinReportTest, PrintedFromTheWindowToPdf)
{
    ShowRange(91);
    SetLinTable(5);
    LinPom.CjOffered = 0;
    LinearForm->PrnLnTMnuClick();
    ASSERT_TRUE(QFile::exists(pdfPath));
    QProcess pdftotext;
    // The PDF is read back as text with the pdftotext tool; simplified() collapses the layout's
    // runs of spaces.
    pdftotext.start("pdftotext", {"-layout", pdfPath, "-"});
    ASSERT_TRUE(pdftotext.waitForFinished(30000));
    ASSERT_EQ(pdftotext.exitCode(), 0);
    const QString printed = QString::fromUtf8(pdftotext.readAllStandardOutput()).simplified();
    qsizetype from = 0;
    for (const QString& text :
         {QStringLiteral("Date:"), QStringLiteral("Transmitter Linearization Parameters"),
          QStringLiteral("Input Range:"), QStringLiteral("R91"), QStringLiteral("Linear Table"),
          QStringLiteral("Start of X:"), QStringLiteral("End of Y :"), QStringLiteral("Display Configuration:"),
          QStringLiteral("Points for Approximation:"), Piece(0) + ", " + Piece(1), Piece(4)}) {
        const qsizetype at = printed.indexOf(text, from);
        ASSERT_GE(at, 0) << text.toStdString() << "\n" << printed.toStdString();
        // Each search starts after the previous match, so the texts must also appear in this
        // order.
        from = at + text.size();
    }
    // With CjOffered set to 0 the report has no cold-junction part.
    EXPECT_FALSE(printed.contains("Cold Junction"));
}

// Points typed into the window's grids and not yet approximated are what
// the report prints; a refused cell stops the printout with its message.
TEST_F(LinReportTest, ThePrintoutTakesWhatTheGridsShow)
{
    struct Case {
        uint8_t code;
        bool cj;
        std::vector<std::pair<QString, QString>> rows;
        QString points; // printed after the last "Points for Approximation:"
        QString refusal;
    } cases[] = {
        {91,
         false,
         {{"0", "1"}, {"100", "201"}, {"200", "401"}, {"300", "601"}, {"400", "801"}},
         "[0; 1], [100; 201], [200; 401], [300; 601], [400; 801]",
         {}},
        {95, true, {{"20", "2.5"}, {"-40", "-1"}}, "[-40; -0.001], [20; 0.0025]", {}},
        {91,
         false,
         {{"100", "1"}, {"1O0", "2"}},
         {},
         "Incorrect format of the value in row n.2 and column n.1, please correct."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.code));
        // Removed first, so the file's existence after printing tells whether this case printed.
        QFile::remove(pdfPath);
        ShowRange(c.code);
        MessageBoxScript boxes;
        // The OK reply is scripted only where a refusal box is expected.
        if (!c.refusal.isEmpty())
            boxes.Answer(mrOk);
        // Queued before LinearBtnClick, the timer runs inside the linearisation window's modal
        // loop, and the lambda ends that loop through StornoBtnClick.
        QTimer::singleShot(0, LinearForm, [&c] {
            TLinearForm& w = *LinearForm;
            if (c.cj)
                w.EdtKPMnu->trigger();
            QTableWidget* grid = c.cj ? w.KPStrGrd : w.LnTStrGrd;
            int row = 1;
            for (const auto& [x, y] : c.rows) {
                TypeInCell(grid, row, 1, x);
                TypeInCell(grid, row, 2, y);
                ++row;
            }
            w.PrnLnTMnu->trigger();
            LinChanged = 0;
            w.StornoBtnClick();
        });
        // Opens the linearisation window, which runs the timer above.
        F().LinearBtnClick(F().LinearBtn);
        if (!c.refusal.isEmpty()) {
            EXPECT_EQ(boxes.Texts(), QStringList{c.refusal});
            EXPECT_FALSE(QFile::exists(pdfPath));
            continue;
        }
        EXPECT_TRUE(boxes.Texts().isEmpty());
        QProcess pdftotext;
        pdftotext.start("pdftotext", {"-layout", pdfPath, "-"});
        ASSERT_TRUE(pdftotext.waitForFinished(30000));
        ASSERT_EQ(pdftotext.exitCode(), 0);
        const QString printed = QString::fromUtf8(pdftotext.readAllStandardOutput()).simplified();
        const QString label = QStringLiteral("Points for Approximation:");
        // The last label, so the cold-junction case is checked on its own list.
        const qsizetype at = printed.lastIndexOf(label);
        ASSERT_GE(at, 0) << printed.toStdString();
        EXPECT_EQ(printed.mid(at + label.size()).trimmed().toStdString(), c.points.toStdString());
    }
}

TEST_F(LinReportTest, ADocumentThatCannotBeBegunIsReported)
{
    ShowRange(91);
    // The handler points the printer into a folder that does not exist, so the document cannot be
    // begun.
    pdfPath = "/nonexistent-folder/report.pdf";
    MessageBoxScript boxes;
    boxes.Answer(mrOk);
    LinearForm->PrnLnTMnuClick();
    ASSERT_EQ(boxes.ShownBoxes().size(), 1u);
    EXPECT_EQ(boxes.ShownBoxes()[0].kind, TMsgKind::Error);
    EXPECT_EQ(boxes.ShownBoxes()[0].text, "The linearization report could not be printed.");
}

} // namespace

namespace {

TEST_F(LinReportTest, WithoutAPrinterSetupStillOpensAndPrintingRefuses)
{
    ShowRange(91);
    QStringList events;
    TPrintDialogHandlers handlers;
    // An empty printer list makes printing refuse.
    handlers.PrinterList = [] { return QStringList(); };
    handlers.Print = [&events](QPrinter&) {
        events << "print dialog";
        return false;
    };
    // Page set-up is recorded when it runs, so the events show it opened even without a printer.
    handlers.PageSetup = [&events](QPrinter&) { events << "page set-up"; };
    SetPrintDialogHandlers(std::move(handlers)); // TearDown puts the program's back
    MessageBoxScript boxes;
    boxes.Answer(mrOk);
    LinearForm->PrnSetMnu->trigger();
    LinearForm->PrnLnTMnu->trigger();
    // The print dialog never appears: printing is refused before it.
    EXPECT_EQ(events, QStringList{"page set-up"});
    EXPECT_EQ(boxes.Texts(), QStringList{"No printer is installed, cannot continue."});
}

} // namespace
