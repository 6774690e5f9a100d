/*
 * Tests writing a linearisation record with its point tables to a CP1250 text file with CR LF line
 * ends, and reading such files back. WriteCompareRead checks a written file line by line against
 * an expected file from LIN_TEST_DATA, then reads it back; both directions must take as many
 * progress steps as the maximum they announce. SetR91 and SetR95 fill the fixture's static record
 * and tables that the tests write. GoodText and Changed derive altered files from the R91 expected
 * text to check each refusal message and the accepted variants.
 */
#include "linearisation/LinFile.h"

#include "model/Definice.h"
#include "model/ModelTables.h"
#include "platform/Cp1250.h"
#include "support/FileSizeLimit.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <limits>


namespace {

class LinFile : public ::testing::Test {
protected:
    // The model tables must be built before Range can look up a code.
    void SetUp() override { BuildModelTables(); }

    // Turns an input range code into the index the file functions take.
    static uint8_t Range(uint8_t code) { return InputRangeIndexByCode(code); }

    // A resistance-thermometer linearisation on R91 after an approximation.
    static void SetR91()
    {
        TLinPom& r = record_;
        r = TLinPom{};
        r.Flags = 0x55; // one decimal place, other bits carried along
        r.DisplayScale = 10;
        r.UnitCode = 32;
        r.RtdOffered = 1;
        r.RtdCalType = 0;
        r.RtdA = 3.9083e-3;
        r.RtdB = -5.775e-7;
        r.RtdC = -4.183e-12;
        r.RtdR0 = 100;
        // Column 0 of LinCoef holds the span. Columns 1 to 8 hold one set of four coefficients per
        // segment, each made different by s so that a misplaced segment shows up.
        SetSpan(0, 400, -6.899, 808.999);
        for (int s = 1; s <= 8; ++s) {
            r.LinCoef[3][s] = -s * 1e-9;
            r.LinCoef[2][s] = 0;
            r.LinCoef[1][s] = 2;
            r.LinCoef[0][s] = s;
        }
        SetCjPoly();
        const double points[][2] = {{0, 1}, {100, 201}, {200, 401}, {300, 601}, {400, 801.5}};
        // Value-initialised first, so entries beyond Count are zero in every run.
        points_ = TPoleLnTb{};
        points_.Count = 5;
        for (int i = 0; i < 5; ++i) {
            points_.X[i] = points[i][0];
            points_.Y[i] = points[i][1];
        }
        // R91 writes an empty cold-junction table.
        cjPoints_ = TPoleKPoln{};
    }

    // A thermocouple linearisation on R95 with its cold-junction table.
    static void SetR95()
    {
        TLinPom& r = record_;
        r = TLinPom{};
        r.Flags = 0x02;
        r.DisplayScale = 100;
        r.UnitCode = 1;
        r.CjOffered = 1;
        r.CjXUnit = 0;
        // R95 points stay on y = 10x, matching the coefficient 10000 in every segment's row 1.
        SetSpan(-0.016, 0.061, -167.6027875, 617.6990375);
        for (int s = 1; s <= 8; ++s)
            r.LinCoef[1][s] = 10000;
        SetCjPoly();
        points_ = TPoleLnTb{};
        points_.Count = 2;
        points_.X[0] = -16;
        points_.Y[0] = -160;
        points_.X[1] = 61;
        points_.Y[1] = 610;
        cjPoints_ = TPoleKPoln{};
        cjPoints_.Count = 3;
        // The cold-junction X values are written with CjXUnit 0, while the write call's unit text
        // decides the unit stored in the file.
        const double cj[][2] = {{1000, -0.001889}, {1100.5, 0.002}, {1200, 0.006138}};
        for (int i = 0; i < 3; ++i) {
            cjPoints_.X[i] = cj[i][0];
            cjPoints_.Y[i] = cj[i][1];
        }
    }

    // All in column 0: row 3 is the start of X, row 2 the end of X, row 1 the start of Y and row 0
    // the end of Y.
    static void SetSpan(double x0, double x1, double y0, double y1)
    {
        record_.LinCoef[3][0] = x0;
        record_.LinCoef[2][0] = x1;
        record_.LinCoef[1][0] = y0;
        record_.LinCoef[0][0] = y1;
    }
    static void SetCjPoly()
    {
        const double poly[4] = {-0.0060985333, 2.6313961e-7, 7.6819942e-9, -1.8469202e-12};
        std::copy(poly, poly + 4, record_.CjPoly);
    }

    QString Path(const QString& name = QStringLiteral("test.lin")) const { return dir_.filePath(name); }
    // An unreadable file yields a fixed marker, so comparisons fail instead of matching empty
    // contents.
    static QByteArray Bytes(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<no file>");
    }
    static QStringList ExpectedLines(const char* name)
    {
        QFile file(QDir(QStringLiteral(LIN_TEST_DATA)).filePath(QString::fromLatin1(name)));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
        // The expected files end lines with LF alone; removeLast drops the empty piece after the
        // final newline.
        QStringList lines = QString::fromUtf8(file.readAll()).split(QChar('\n'));
        lines.removeLast();
        return lines;
    }
    // The R91 file as the program writes it, for the refusal table to change.
    static QString GoodText()
    {
        // Rejoined with CR LF, including a final one, to match the bytes the program writes.
        return ExpectedLines("R91.lin.expected").join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
    }

    static void ExpectSameRecord(const TLinPom& read, const TLinPom& written)
    {
        EXPECT_EQ(read.Flags, written.Flags);
        EXPECT_EQ(read.DisplayScale, written.DisplayScale);
        EXPECT_EQ(read.UnitCode, written.UnitCode);
        EXPECT_EQ(read.RtdCalType, written.RtdCalType);
        // Fields that go through the file must come back exactly; the coefficients below are
        // compared within EXPECT_DOUBLE_EQ's four units in the last place.
        EXPECT_EQ(read.RtdA, written.RtdA);
        EXPECT_EQ(read.RtdB, written.RtdB);
        EXPECT_EQ(read.RtdC, written.RtdC);
        EXPECT_EQ(read.RtdR0, written.RtdR0);
        EXPECT_EQ(read.CjXUnit, written.CjXUnit);
        for (int k = 0; k < 4; ++k) {
            EXPECT_DOUBLE_EQ(read.CjPoly[k], written.CjPoly[k]) << k;
            for (int s = 0; s < 9; ++s)
                EXPECT_DOUBLE_EQ(read.LinCoef[k][s], written.LinCoef[k][s]) << k << " " << s;
        }
    }

    // Static, so the static Set helpers can fill them. Each test sets them again through SetR91 or
    // SetR95.
    static inline TLinPom record_;
    static inline TPoleLnTb points_;
    static inline TPoleKPoln cjPoints_;
    // A fresh directory for each test, removed with the fixture.
    QTemporaryDir dir_;
};

// Writes the record and tables, compares the file with the expected one, and
// reads it back; the gauge's maximum must be the number of steps both ways.
void WriteCompareRead(const QString& path, uint8_t rangeIndex, const char* expected, const QStringList& lines,
                      const TLinPom& record, const TPoleLnTb& points, const TPoleKPoln& cjPoints)
{
    // Starts at -1, so a maximum that is never announced fails the comparison with the step count.
    int gauge = -1;
    int steps = 0;
    // The first callback receives the maximum, and the second is called once per step.
    const TLinFileProgress progress{[&](int maximum) { gauge = maximum; }, [&] { ++steps; }};
    QString message;
    ASSERT_FALSE(WriteLinFile(path, record, points, cjPoints, rangeIndex, QStringLiteral("  \u00b0C"), message,
                              progress))
        << message.toStdString();
    EXPECT_EQ(steps, gauge);

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // Equal counts mean every LF is preceded by a CR.
    EXPECT_EQ(bytes.count("\r\n"), bytes.count('\n')) << "every line ends in CR LF";
    QStringList written = DecodeCp1250(bytes).split(QStringLiteral("\r\n"));
    written.removeLast();
    ASSERT_EQ(written.size(), lines.size()) << expected;
    for (int i = 0; i < lines.size(); ++i)
        EXPECT_EQ(written[i], lines[i]) << expected << " line " << i + 1;

    gauge = -1;
    steps = 0;
    // The read starts from a copy with all coefficients zeroed.
    TLinPom current = record;
    for (auto& degree : current.LinCoef)
        std::fill(std::begin(degree), std::end(degree), 0.0);
    // Points must come back exactly, since each written number reads back to the same double.
    const TLinReadResult read = ReadLinFileNamed(path, current, rangeIndex, CjUnitItems(), progress);
    ASSERT_FALSE(read.Failed) << read.Message.toStdString();
    EXPECT_EQ(steps, gauge);
    EXPECT_EQ(read.PoleLnTb.Count, points.Count);
    for (int i = 0; i < points.Count; ++i) {
        EXPECT_EQ(read.PoleLnTb.X[i], points.X[i]);
        EXPECT_EQ(read.PoleLnTb.Y[i], points.Y[i]);
    }
    EXPECT_EQ(read.PoleKPoln.Count, cjPoints.Count);
    for (int i = 0; i < cjPoints.Count; ++i) {
        EXPECT_EQ(read.PoleKPoln.X[i], cjPoints.X[i]);
        EXPECT_EQ(read.PoleKPoln.Y[i], cjPoints.Y[i]);
    }
}

TEST_F(LinFile, WrittenAsExpectedAndReadBack)
{
    SetR91();
    WriteCompareRead(Path(), Range(91), "R91", ExpectedLines("R91.lin.expected"), record_, points_, cjPoints_);
    // Read without a progress object, the record must match the one written field by field.
    ExpectSameRecord(ReadLinFileNamed(Path(), record_, Range(91)).LinPom, record_);

    SetR95();
    const QString path95 = Path(QStringLiteral("r95.lin"));
    WriteCompareRead(path95, Range(95), "R95", ExpectedLines("R95.lin.expected"), record_, points_, cjPoints_);
    EXPECT_TRUE(Bytes(path95).contains("CJC_Units=\xb0" "C\r\n")); // the degree sign as one byte
    TLinPom ohm = record_;
    ohm.CjXUnit = 1;
    // The record passed in asks for unit 1, but the file says 0 and wins.
    const TLinReadResult read = ReadLinFileNamed(path95, ohm, Range(95));
    ASSERT_FALSE(read.Failed);
    ExpectSameRecord(read.LinPom, record_); // the unit comes from the file

    // Over the capacity only the first 64 and 20 points go out.
    points_.Count = 70;
    cjPoints_.Count = 25;
    QString message;
    ASSERT_FALSE(WriteLinFile(path95, record_, points_, cjPoints_, Range(95), QStringLiteral("Ohm"), message));
    const TLinReadResult capped = ReadLinFileNamed(path95, record_, Range(95));
    ASSERT_FALSE(capped.Failed) << capped.Message.toStdString();
    EXPECT_EQ(capped.PoleLnTb.Count, 64);
    EXPECT_EQ(capped.PoleKPoln.Count, 20);
    // The unit read back follows the text "Ohm" passed to WriteLinFile, not record_.CjXUnit, which
    // is still 0.
    EXPECT_EQ(capped.LinPom.CjXUnit, 1);
}

// One edit applied to the good file text, together with the name reported on failure.
struct TChange {
    const char* name;
    const char* from; // a line of the good file; empty: append `to`
    const char* to;   // its replacement; empty: the line goes
};

QByteArray Changed(QString text, const TChange& change)
{
    // The trailing CR LF makes the match cover a whole line. QString::replace changes every
    // occurrence.
    const QString from = QString::fromUtf8(change.from) + QStringLiteral("\r\n");
    const QString to = *change.to ? QString::fromUtf8(change.to) + QStringLiteral("\r\n") : QString();
    if (!*change.from)
        text += to;
    else
        text.replace(from, to);
    // Encoded as the program writes, so ReadLinFile gets bytes like a real file.
    return EncodeCp1250(text);
}

TEST_F(LinFile, RefusedFilesGiveTheirMessage)
{
    // The general refusal; the section helper adds which section failed.
    const QString wrong = QStringLiteral("Data was not loaded - wrong file format.");
    auto section = [&wrong](const char* name) {
        return wrong + QStringLiteral("\r\n Error in the Section: [%1].").arg(QString::fromLatin1(name));
    };
    const struct {
        TChange change;
        QString message;
    } cases[] = {
        {{"newer version", "Version=Lin-1.0", "Version=Lin-2.0"},
         QStringLiteral("Data was not loaded - unknown file format.Try later version or contact your supplier.")},
        {{"lower-case version", "Version=Lin-1.0", "Version=lin-1.0"}, wrong},
        {{"no [Type]", "[Type]", "[Kind]"}, section("Type")},
        {{"another range", "Input_Range=91", "Input_Range=92"},
         QStringLiteral("Data was not loaded, file contains data for another input range (R92).")},
        {{"range not editable", "Input_Range=91", "Input_Range=11"}, section("Type")},
        {{"no such range", "Input_Range=91", "Input_Range=347"}, section("Type")}, // 347 is 91 in a byte
        {{"65 points", "LinPointsNum=5", "LinPointsNum=65"}, section("Linearization")},
        {{"-1 points", "LinPointsNum=5", "LinPointsNum=-1"}, section("Linearization")},
        {{"no decimal places", "Display_Configuration=1", ""}, wrong},
        {{"4 decimal places", "Display_Configuration=1", "Display_Configuration=4"}, wrong},
        {{"point nan", "LinPoint_Y03=401", "LinPoint_Y03=nan"}, section("Linearization")},
        {{"point too large", "LinPoint_X02=100", "LinPoint_X02=1e400"}, section("Linearization")},
        {{"point missing", "LinPoint_X05=400", ""}, section("Linearization")},
        {{"calibration type 3", "Type=0", "Type=3"}, section("RTD_Pt_Calibration")},
        {{"no R0", "R0=100", ""}, section("RTD_Pt_Calibration")},
        {{"incomplete detail", "LinTab_R8_C4=8", ""}, section("Linear_Detail")},
        {{"detail inf", "CJC_C4=-0.0060985333", "CJC_C4=inf"}, section("Linear_Detail")},
        // Checked even for a range without the cold-junction page.
        {{"21 cold-junction points", "", "[Cold_Junction_Compensation]\r\nCJCPointsNum=21"},
         section("Cold_Junction_Compensation")},
    };
    // The good text belongs to range 91, so the record and range must be R91's.
    SetR91();
    for (const auto& c : cases) {
        const TLinReadResult read = ReadLinFile(Changed(GoodText(), c.change), record_, Range(91));
        EXPECT_TRUE(read.Failed) << c.change.name;
        EXPECT_EQ(read.Message, c.message) << c.change.name;
    }

    // A wrong count is refused before any progress is shown.
    bool shown = false;
    // Only the maximum callback is set, and it records whether a gauge was ever started.
    const TLinFileProgress progress{[&](int) { shown = true; }, {}};
    ReadLinFile(Changed(GoodText(), {"", "LinPointsNum=5", "LinPointsNum=65"}), record_, Range(91), CjUnitItems(),
                progress);
    EXPECT_FALSE(shown);

    // Of two wrong counts the second one's message stands.
    const QByteArray both = Changed(Changed(GoodText(), {"", "LinPointsNum=5", "LinPointsNum=65"}),
                                    {"", "", "[Cold_Junction_Compensation]\r\nCJCPointsNum=-1"});
    EXPECT_EQ(ReadLinFile(both, record_, Range(91)).Message, section("Cold_Junction_Compensation"));

    // A cold-junction unit must be one of the list's.
    SetR95();
    QString message;
    // "  K" is written as the cold-junction unit; it is not among CjUnitItems(), so the read stops
    // at that section.
    ASSERT_FALSE(WriteLinFile(Path(), record_, points_, cjPoints_, Range(95), QStringLiteral("  K"), message));
    EXPECT_EQ(ReadLinFileNamed(Path(), record_, Range(95)).Message, section("Cold_Junction_Compensation"));

    // Files that are not there or cannot be read.
    EXPECT_EQ(ReadLinFileNamed(Path(QStringLiteral("none.lin")), record_, Range(95)).Message,
              QStringLiteral("Configuration was not loaded, file: '%1' not found.").arg(Path("none.lin")));
    // The directory exists but cannot be opened as a file, which takes the second message.
    EXPECT_EQ(ReadLinFileNamed(dir_.path(), record_, Range(95)).Message,
              QStringLiteral("Data was not loaded, cannot open file: '%1'.").arg(dir_.path()));
}

TEST_F(LinFile, AcceptedVariants)
{
    SetR91();
    // Three decimal places are read back as written.
    TLinReadResult read = ReadLinFile(
        Changed(GoodText(), {"", "Display_Configuration=1", "Display_Configuration=3"}), record_, Range(91));
    ASSERT_FALSE(read.Failed) << read.Message.toStdString();
    // The low two bits of Flags take the count of decimal places: 0x55 (…01) becomes 0x57 (…11),
    // and the other bits stay. Four places are refused, as the cases above show.
    EXPECT_EQ(read.LinPom.Flags, 0x57);
    EXPECT_EQ(read.LinPom.DisplayScale, 100);

    // Without the detail section the coefficients stay those of the record.
    QString text = GoodText();
    // Truncating at the section name drops [Linear_Detail] and everything after it.
    text.truncate(text.indexOf(QStringLiteral("[Linear_Detail]")));
    TLinPom current = record_;
    current.LinCoef[1][4] = 123;
    current.CjPoly[2] = 7;
    read = ReadLinFile(EncodeCp1250(text), current, Range(91));
    ASSERT_FALSE(read.Failed) << read.Message.toStdString();
    EXPECT_EQ(read.LinPom.LinCoef[1][4], 123);
    EXPECT_EQ(read.LinPom.CjPoly[2], 7);

    // A range without the cold-junction page takes the count, not the points;
    // without LinPointsNum there are no points.
    text = GoodText().replace(QStringLiteral("LinPointsNum=5\r\n"), QString())
        + QStringLiteral("[Cold_Junction_Compensation]\r\nCJCPointsNum=3\r\nCJCPoint_X01=1000\r\n");
    read = ReadLinFile(EncodeCp1250(text), record_, Range(91));
    ASSERT_FALSE(read.Failed) << read.Message.toStdString();
    // The LinPoint lines are still present, but with no LinPointsNum the table has no entries.
    EXPECT_EQ(read.PoleLnTb.Count, 0);
    EXPECT_EQ(read.PoleKPoln.Count, 3);
    // The count of 3 is taken, but X[0] stays 0 although the file gives 1000.
    EXPECT_EQ(read.PoleKPoln.X[0], 0);

    // Either decimal separator; names in any case.
    text = GoodText().replace(QStringLiteral("LinPoint_Y05=801.5"), QStringLiteral("linpoint_y05 = 801,5"));
    read = ReadLinFile(EncodeCp1250(text), record_, Range(91));
    ASSERT_FALSE(read.Failed) << read.Message.toStdString();
    EXPECT_EQ(read.PoleLnTb.Y[4], 801.5);
}

// The largest numbers a double holds are written, to 15 digits, as
// 1.79769313486232E308, just beyond the largest double: that text must read
// back, as the largest double, and a number beyond it must not.
TEST_F(LinFile, TheLargestNumbersAreReadBackAsWritten)
{
    SetR91();
    constexpr double kLargest = std::numeric_limits<double>::max();
    QFile fixture(QDir(QStringLiteral(LIN_TEST_DATA)).filePath(QStringLiteral("R91-largest.lin")));
    ASSERT_TRUE(fixture.open(QIODevice::ReadOnly));
    const QByteArray text = fixture.readAll();
    // The fixture holds the largest double spelled out in full, and also a second X that agrees
    // with it to 15 digits.
    const TLinReadResult read = ReadLinFile(text, record_, Range(91));
    ASSERT_FALSE(read.Failed) << read.Message.toStdString();

    QString message;
    ASSERT_FALSE(WriteLinFile(Path(), read.LinPom, read.PoleLnTb, read.PoleKPoln, Range(91), QString(), message));
    EXPECT_TRUE(Bytes(Path()).contains("LinPoint_X01=1.79769313486232E308\r\n"));
    EXPECT_TRUE(Bytes(Path()).contains("LinPoint_Y01=-1.79769313486232E308\r\n"));
    const TLinReadResult back = ReadLinFileNamed(Path(), record_, Range(91));
    ASSERT_FALSE(back.Failed) << back.Message.toStdString();
    EXPECT_EQ(back.PoleLnTb.X[0], kLargest);
    EXPECT_EQ(back.PoleLnTb.Y[0], -kLargest);
    // Written to 15 digits, this value prints the same as the largest double and so reads back as
    // it.
    EXPECT_EQ(back.PoleLnTb.X[1], kLargest); // the same to 15 digits

    const TLinReadResult beyond =
        ReadLinFile(QByteArray(text).replace("=1.7976931348623157e308", "=1.79769313486233E308"), record_, Range(91));
    EXPECT_TRUE(beyond.Failed);
}

TEST_F(LinFile, AFailedSaveKeepsTheOldFile)
{
    SetR91();
    const QString path = Path();
    {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("[Type]\r\nVersion=Lin-1.0\r\n");
    }
    // No file may grow beyond 300 bytes: the new one stops halfway.
    QString message;
    bool failed = false;
    {
        // The limit holds only inside this block, so the checks below read the files without it.
        const TFileSizeLimit limit(300);
        ASSERT_TRUE(limit.Active());
        failed = WriteLinFile(path, record_, points_, cjPoints_, Range(91), QString(), message);
    }

    EXPECT_TRUE(failed);
    EXPECT_EQ(message, QStringLiteral("Data were not saved, cannot open file: '%1'.").arg(path));
    // The old contents are still there unchanged after the failed write.
    EXPECT_EQ(Bytes(path), QByteArray("[Type]\r\nVersion=Lin-1.0\r\n"));
    // No other file is left behind in the directory.
    EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files), QStringList{QStringLiteral("test.lin")});
}

} // namespace
