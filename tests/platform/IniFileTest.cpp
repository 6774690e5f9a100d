#include "platform/IniFile.h"
#include "platform/NumberFormat.h"
#include "support/FileSizeLimit.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace {

class IniFileTest : public ::testing::Test {
protected:
    QString Path(const QString& name = QStringLiteral("test.ini")) const { return dir_.filePath(name); }

    void WriteBytes(const QByteArray& bytes, const QString& name = QStringLiteral("test.ini")) const
    {
        QFile file(Path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    QByteArray Bytes(const QString& name = QStringLiteral("test.ini")) const
    {
        QFile file(Path(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<no file>");
    }

    QTemporaryDir dir_;
};

const char* const kSample = "; Main_X_Position=1\n"
                            "Outside=3\n"
                            "[Window]\n"
                            "  Main_X_Position = 120  \n"
                            "main_y_position=-7\r\n"
                            "Hex=0x1f\n"
                            "Plus=+12\n"
                            "Bad=12a\n"
                            "Big=2147483648\n"
                            "Empty=\n"
                            "Quoted=\" padded \"\n"
                            "HalfQuoted=\"padded \n"
                            "Twice=1\n"
                            "TWICE=2\n"
                            "no equals sign\n"
                            "  ; Commented=1\n"
                            "=5\n"
                            "[ Empty Section ]\n"
                            "; only a comment\n"
                            "[directory]\n"
                            "QDFileDir=/data/a=b/\n";

TEST_F(IniFileTest, ReadsNamesInAnyCaseAndTrimmedValues)
{
    WriteBytes(kSample);
    const TIniFile ini(Path(), TIniEncoding::Utf8, TIniLineEnd::Lf);
    ASSERT_FALSE(ini.ReadFailed());

    struct Row {
        const char* section;
        const char* key;
        const char* string; // "?" = the default, the key is missing
        int integer;        // default -1
        bool boolean;       // default true
    };
    const Row rows[] = {
        {"Window", "Main_X_Position", "120", 120, true},
        {"WINDOW", "MAIN_X_POSITION", "120", 120, true},
        {" window ", " Main_Y_Position ", "-7", -7, true}, // CR LF line among LF lines
        {"Window", "Hex", "0x1f", 31, true},
        {"Window", "Plus", "+12", 12, true},
        {"Window", "Bad", "12a", -1, true},
        {"Window", "Big", "2147483648", -1, true}, // beyond an int
        {"Window", "Empty", "", -1, true},
        {"Window", "Quoted", " padded ", -1, true},
        {"Window", "HalfQuoted", "\"padded", -1, true},
        {"Window", "Twice", "1", 1, true}, // the first of a name counts
        {"Window", "no equals sign", "?", -1, true},
        {"Window", "Commented", "?", -1, true},
        {"", "Outside", "?", -1, true}, // before any section: in none
        {"Directory", "QDFileDir", "/data/a=b/", -1, true},
        {"Directory", "Main_X_Position", "?", -1, true},
        {"Missing", "Main_X_Position", "?", -1, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.section) + "/" + row.key);
        EXPECT_EQ(ini.ReadString(row.section, row.key, "?"), QString::fromUtf8(row.string));
        EXPECT_EQ(ini.ReadInteger(row.section, row.key, -1), row.integer);
        EXPECT_EQ(ini.ReadBool(row.section, row.key, true), row.boolean);
    }
    EXPECT_FALSE(ini.ReadBool("Window", "Missing", false));
    EXPECT_FALSE(ini.ReadBool("Directory", "QDFileDir", false)); // not an integer: the default

    EXPECT_TRUE(ini.SectionExists("WINDOW"));
    EXPECT_TRUE(ini.SectionExists("Directory"));
    EXPECT_FALSE(ini.SectionExists("Empty Section")); // no key in it
    EXPECT_FALSE(ini.SectionExists("Missing"));
    EXPECT_TRUE(ini.ValueExists("window", "empty"));
    EXPECT_FALSE(ini.ValueExists("Window", "QDFileDir"));
    EXPECT_FALSE(ini.ValueExists("Empty Section", "only a comment"));
}

TEST_F(IniFileTest, TextsAreReadUpTo2047Characters)
{
    WriteBytes("[S]\nLong=" + QByteArray(3000, 'x') + "\n");
    const TIniFile ini(Path(), TIniEncoding::Utf8, TIniLineEnd::Lf);
    EXPECT_EQ(ini.ReadString("S", "Long", "").size(), 2047);
}

TEST_F(IniFileTest, WritesReplaceInPlaceAppendToTheSectionAndAddSectionsAtTheEnd)
{
    WriteBytes("; settings\n"
               "[Window]\n"
               "Main_X_Position=1\n"
               "; kept\n"
               "main_y_position = 2\n"
               "\n"
               "[Directory]\n"
               "QDFileDir=/a/\n");
    TIniFile ini(Path(), TIniEncoding::Utf8, TIniLineEnd::Lf);
    EXPECT_TRUE(ini.WriteInteger("window", "Main_Y_Position", -30));
    EXPECT_TRUE(ini.WriteInteger("Window", "UserLin_X_Position", 40));
    EXPECT_TRUE(ini.WriteString("Monitor", "LogFileName", "/tmp/default.log"));
    EXPECT_TRUE(ini.WriteBool("Monitor", "LogFileEnable", false));
    EXPECT_TRUE(ini.WriteString("DIRECTORY", "LinFileDir", "/b/"));
    EXPECT_TRUE(ini.WriteString("Directory", "QDFileDir", "/c/"));
    // Each write is on disk at once.
    EXPECT_EQ(Bytes(), QByteArray("; settings\n"
                                  "[Window]\n"
                                  "Main_X_Position=1\n"
                                  "; kept\n"
                                  "Main_Y_Position=-30\n"
                                  "UserLin_X_Position=40\n"
                                  "\n"
                                  "[Directory]\n"
                                  "QDFileDir=/c/\n"
                                  "LinFileDir=/b/\n"
                                  "[Monitor]\n"
                                  "LogFileName=/tmp/default.log\n"
                                  "LogFileEnable=0\n"));
    EXPECT_EQ(ini.ReadInteger("Window", "main_y_position", 0), -30);
    EXPECT_EQ(TIniFile(Path(), TIniEncoding::Utf8, TIniLineEnd::Lf).ReadString("monitor", "logfilename", ""),
              QString("/tmp/default.log"));
}

// Found by fuzzing: a value with blanks at an end, or in a pair of quotes,
// was written as it stands and read back trimmed or without its quotes. The
// values are those of the reading rules' sample and the language modules'.
TEST_F(IniFileTest, EveryValueReadIsWrittenSoThatItReadsBackTheSame)
{
    const char* const values[] = {
        " padded ",     // Quoted=" padded "
        "Version  ",    // 65240="Version  "
        " Optionen",    // Caption=" Optionen"
        "\"quoted\"", // Twice=""quoted""
        "'single'",
        "\"",
        "\"\"",
        "\"half",
        "\ttab",
        "plain text",
        "",
    };
    for (const TIniEncoding encoding : {TIniEncoding::Utf8, TIniEncoding::Windows1250}) {
        QFile::remove(Path());
        TIniFile ini(Path(), encoding, TIniLineEnd::Lf);
        for (size_t i = 0; i < std::size(values); ++i)
            EXPECT_TRUE(ini.WriteString("S", QStringLiteral("K%1").arg(i), values[i]));
        const TIniFile again(Path(), encoding, TIniLineEnd::Lf);
        for (size_t i = 0; i < std::size(values); ++i)
            EXPECT_EQ(again.ReadString("S", QStringLiteral("K%1").arg(i), "?").toStdString(), values[i]);
    }
    // What needs no quotes is written without.
    EXPECT_EQ(Bytes().split('\n').mid(9, 3), QList<QByteArray>({"K8=\"\ttab\"", "K9=plain text", "K10="}));
}

TEST_F(IniFileTest, EncodingAndLineEndAreTheCallers)
{
    // Windows-1250 with CR LF, as linearisation files are kept.
    WriteBytes("[Cold_Junction_Compensation]\r\nCJC_Units=\xB0" "C\r\n", "a.lin");
    TIniFile lin(Path("a.lin"), TIniEncoding::Windows1250, TIniLineEnd::CrLf);
    EXPECT_EQ(lin.ReadString("Cold_Junction_Compensation", "CJC_Units", ""), QString::fromUtf8("°C"));
    EXPECT_TRUE(lin.WriteString("Type", "Version", QString::fromUtf8("Lin-1.0 Žluť")));
    EXPECT_EQ(Bytes("a.lin"), QByteArray("[Cold_Junction_Compensation]\r\nCJC_Units=\xB0" "C\r\n"
                                         "[Type]\r\nVersion=Lin-1.0 \x8Elu\x9D\r\n"));

    // UTF-8 with LF, as the settings are kept; a byte-order mark is skipped.
    WriteBytes("\xEF\xBB\xBF[Language]\r\nLangID=\xC4\x8C" "esky\n", "b.ini");
    TIniFile settings(Path("b.ini"), TIniEncoding::Utf8, TIniLineEnd::Lf);
    EXPECT_EQ(settings.ReadString("Language", "LangID", ""), QString::fromUtf8("Česky"));
    EXPECT_TRUE(settings.WriteString("Language", "LangID", QString::fromUtf8("Slovensky ľ")));
    EXPECT_EQ(Bytes("b.ini"), QByteArray("[Language]\nLangID=Slovensky \xC4\xBE\n"));
}

TEST_F(IniFileTest, AMissingFileReadsAsEmptyAndAFailedSaveIsRetriedByFlush)
{
    const QString path = dir_.filePath("later/test.ini"); // its folder does not exist yet
    TIniFile ini(path, TIniEncoding::Utf8, TIniLineEnd::Lf);
    EXPECT_FALSE(ini.ReadFailed());
    EXPECT_FALSE(ini.SectionExists("Window"));
    EXPECT_EQ(ini.ReadInteger("Window", "Main_X_Position", 77), 77);
    EXPECT_EQ(ini.ReadString("Window", "Main_X_Position", "d"), QString("d"));

    EXPECT_FALSE(ini.WriteInteger("SerialPort", "COM", 3));
    EXPECT_FALSE(ini.WriteInteger("SerialPort", "BaudRate", 4));
    EXPECT_FALSE(ini.ErrorString().isEmpty());
    EXPECT_FALSE(ini.Flush());
    EXPECT_EQ(ini.ReadInteger("SerialPort", "COM", 0), 3); // kept in memory
    ASSERT_TRUE(QDir(dir_.path()).mkdir("later"));
    EXPECT_TRUE(ini.Flush());
    EXPECT_TRUE(ini.Flush());
    EXPECT_EQ(Bytes("later/test.ini"), QByteArray("[SerialPort]\nCOM=3\nBaudRate=4\n"));

    // A file that is there but cannot be read (here a folder) is told apart,
    // and nothing is saved over it: its lines are unknown.
    TIniFile folder(dir_.path(), TIniEncoding::Utf8, TIniLineEnd::Lf);
    EXPECT_TRUE(folder.ReadFailed());
    const QString readError = folder.ErrorString();
    EXPECT_FALSE(folder.WriteInteger("Language", "LangID", 1));
    EXPECT_FALSE(folder.Flush());
    EXPECT_EQ(folder.ErrorString(), readError) << "no save was tried";
}

TEST(FloatText, ShortestFormWithUpTo15DigitsAndTheSystemSeparator)
{
    struct Row {
        double value;
        const char* text;
    };
    const Row rows[] = {
        {0.0, "0"},
        {-0.0, "0"},
        {100.0, "100"},
        {-808.999, "-808.999"},
        {0.0039083, "0.0039083"},
        {0.1 + 0.2, "0.3"},
        {1.0 / 3.0, "0.333333333333333"},
        {-2.0 / 3.0, "-0.666666666666667"},
        {1e-5, "0.00001"},
        {-1.25e-5, "-0.0000125"},
        {9.99e-6, "9.99E-6"},
        {-5.775e-7, "-5.775E-7"},
        {-4.183e-12, "-4.183E-12"},
        {123456789012345.0, "123456789012345"},
        {999999999999999.0, "999999999999999"},
        {999999999999999.9, "1E15"}, // rounds to 16 digits before the point
        {1e15, "1E15"},
        {-1234567890123456.0, "-1.23456789012346E15"},
        {1e100, "1E100"},
        {std::numeric_limits<double>::quiet_NaN(), "NAN"},
        {std::numeric_limits<double>::infinity(), "INF"},
        {-std::numeric_limits<double>::infinity(), "-INF"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(FloatToIniText(row.value), QString(row.text));
    }
    SetLocaleDecimalSeparator(QChar(','));
    EXPECT_EQ(FloatToIniText(0.5), QString("0,5"));
    EXPECT_EQ(FloatToIniText(-5.775e-7), QString("-5,775E-7"));
    EXPECT_EQ(FloatToIniText(100.0), QString("100"));
    SetLocaleDecimalSeparator(QChar('.'));
}

TEST(FloatText, ReadsEitherSeparatorAndAnyExponentButOnlyFiniteNumbers)
{
    struct Row {
        const char* text;
        std::optional<double> value;
    };
    const Row rows[] = {
        {"", 0.0},
        {"  ", 0.0},
        {"1.5", 1.5},
        {"1,5", 1.5},
        {" -5.775E-7 ", -5.775e-7},
        {"-5,775e-7", -5.775e-7},
        {"1e3", 1000.0},
        {"1.5E+02", 150.0},
        {".5", 0.5},
        {"5.", 5.0},
        {"+2", 2.0},
        {"1e-400", 0.0}, // finite, as near as a double holds it
        {"nan", std::nullopt},
        {"inf", std::nullopt},
        {"-INF", std::nullopt},
        {"1e400", std::nullopt},
        {"1.2.3", std::nullopt},
        {"1,000.5", std::nullopt},
        {"0x10", std::nullopt},
        {"12a", std::nullopt},
        {"e5", std::nullopt},
        {"1e", std::nullopt},
        {"1 000", std::nullopt},
        {"--1", std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(IniTextToFloat(row.text), row.value);
    }
}

TEST_F(IniFileTest, FloatsRoundTripThroughTheFileOnEitherSeparator)
{
    const double values[] = {1.0 / 3.0, -5.775e-7, 808.999000000001, 6.02214076e23};
    for (QChar writer : {QChar('.'), QChar(',')}) {
        for (QChar reader : {QChar('.'), QChar(',')}) {
            SCOPED_TRACE(QString("%1 -> %2").arg(writer).arg(reader).toStdString());
            QFile::remove(Path());
            SetLocaleDecimalSeparator(writer);
            {
                TIniFile ini(Path(), TIniEncoding::Utf8, TIniLineEnd::Lf);
                for (int i = 0; i < 4; ++i)
                    ASSERT_TRUE(ini.WriteFloat("F", QString("V%1").arg(i), values[i]));
                ASSERT_TRUE(ini.WriteString("F", "Empty", ""));
                ASSERT_TRUE(ini.WriteString("F", "Nan", "nan"));
            }
            SetLocaleDecimalSeparator(reader);
            const TIniFile ini(Path(), TIniEncoding::Utf8, TIniLineEnd::Lf);
            for (int i = 0; i < 4; ++i)
                EXPECT_NEAR(ini.ReadFloat("F", QString("V%1").arg(i), 0.0), values[i], std::abs(values[i]) * 1e-14);
            EXPECT_EQ(ini.ReadFloat("F", "Empty", 9.0), 0.0);
            EXPECT_EQ(ini.ReadFloat("F", "Nan", 9.0), 9.0);
            EXPECT_EQ(ini.ReadFloat("F", "Missing", 9.0), 9.0);
        }
    }
    SetLocaleDecimalSeparator(QChar('.'));
}

} // namespace

namespace {

TEST_F(IniFileTest, DeferredWritesWaitForFlushAndClearWritesTheFileAfresh)
{
    WriteBytes("[Old]\nKept=1\n");
    TIniFile ini(Path(), TIniEncoding::Utf8, TIniLineEnd::Lf);
    ini.SetDeferredWrites(true);
    EXPECT_TRUE(ini.WriteInteger("Old", "Kept", 2));
    EXPECT_TRUE(ini.WriteString("New", "Key", "v"));
    EXPECT_EQ(Bytes(), QByteArray("[Old]\nKept=1\n")); // nothing on disk yet
    EXPECT_EQ(ini.ReadInteger("Old", "Kept", 0), 2);   // but read back
    EXPECT_TRUE(ini.Flush());
    EXPECT_EQ(Bytes(), QByteArray("[Old]\nKept=2\n[New]\nKey=v\n"));

    ini.Clear();
    EXPECT_FALSE(ini.SectionExists("Old"));
    EXPECT_TRUE(ini.WriteString("Only", "Key", "w"));
    EXPECT_EQ(Bytes(), QByteArray("[Old]\nKept=2\n[New]\nKey=v\n"));
    EXPECT_TRUE(ini.Flush());
    EXPECT_EQ(Bytes(), QByteArray("[Only]\nKey=w\n"));

    // Back to the default: each write is on disk at once.
    ini.SetDeferredWrites(false);
    EXPECT_TRUE(ini.WriteInteger("Only", "Now", 5));
    EXPECT_EQ(Bytes(), QByteArray("[Only]\nKey=w\nNow=5\n"));
}

TEST(IniBytes, ContentsInMemoryReadLikeAFileAndCannotBeSaved)
{
    TIniFile ini = TIniFile::FromBytes(QByteArray("[Unit]\r\nName=\xb0" "C\r\n"), TIniEncoding::Windows1250,
                                       TIniLineEnd::CrLf);
    EXPECT_EQ(ini.ReadString("unit", "name", QString()), QString::fromUtf8("\u00b0C"));
    EXPECT_FALSE(ini.WriteString("Unit", "Name", "Ohm"));
    EXPECT_EQ(ini.ReadString("Unit", "Name", QString()), QString("Ohm"));
}

} // namespace

namespace {

// A save that stops halfway (here at a file-size limit, which holds for
// every user) must not replace the old file with the part written.
TEST_F(IniFileTest, ASaveThatStopsHalfwayKeepsTheOldFile)
{
    WriteBytes("[Old]\nKept=1\n");
    TIniFile ini(Path(), TIniEncoding::Utf8, TIniLineEnd::Lf);
    bool written = true;
    {
        const TFileSizeLimit limit(20);
        ASSERT_TRUE(limit.Active());
        written = ini.WriteString("Old", "Long", QString(100, QChar('x')));
    }

    EXPECT_FALSE(written);
    EXPECT_EQ(Bytes(), QByteArray("[Old]\nKept=1\n"));
    EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files), QStringList{QStringLiteral("test.ini")});
    EXPECT_TRUE(ini.Flush()); // kept in memory, saved once it can be
    EXPECT_TRUE(Bytes().endsWith(QString(100, QChar('x')).toUtf8() + "\n"));
}

} // namespace

namespace {

// A value with a line break would be written as several lines: the rest of
// the value would read as keys of their own, or as a section header that
// takes the keys after it. Such a value is not stored, whether the write goes
// to disk at once or waits for Flush(), and the key keeps its value.
TEST_F(IniFileTest, AValueWithALineBreakIsNotStoredAndTheKeyKeepsItsValue)
{
    const QByteArray before = "[Directory]\nQDFileDir=/a/\nLinFileDir=/b/\n";
    const char* const values[] = {"/new\n[Maker]\nName=Forged/", "/x\r\nLinFileDir=/y/", "/x\ry/", "\n"};
    for (const TIniEncoding encoding : {TIniEncoding::Utf8, TIniEncoding::Windows1250}) {
        for (const bool deferred : {false, true}) {
            for (const char* value : values) {
                SCOPED_TRACE(testing::Message() << "deferred " << deferred << ": " << value);
                WriteBytes(before);
                TIniFile ini(Path(), encoding, TIniLineEnd::Lf);
                ini.SetDeferredWrites(deferred);
                EXPECT_FALSE(ini.WriteString("Directory", "QDFileDir", value));
                EXPECT_FALSE(ini.WriteString("Directory", "New", value));
                EXPECT_EQ(ini.ReadString("Directory", "QDFileDir", "?"), QString("/a/"));
                EXPECT_FALSE(ini.ValueExists("Directory", "New"));
                EXPECT_TRUE(ini.WriteString("Directory", "LinFileDir", "/c/"));
                EXPECT_TRUE(ini.Flush());
                EXPECT_EQ(Bytes(), QByteArray("[Directory]\nQDFileDir=/a/\nLinFileDir=/c/\n"));
            }
        }
    }
}

} // namespace

namespace {

// Settings files of older versions were kept in Windows-1250. A file read as
// UTF-8 that is not valid UTF-8 is such a file: read as UTF-8 it would lose
// its letters. It is saved as UTF-8, with every letter it had.
TEST_F(IniFileTest, AUtf8FileThatIsNotUtf8IsReadAsWindows1250AndSavedAsUtf8)
{
    WriteBytes("[Language]\r\nLangID=\xC8" "esky\r\n[Monitor]\r\nLogFileName=/M\xEC\xF8" "en\xED.log\r\n");
    TIniFile ini(Path(), TIniEncoding::Utf8, TIniLineEnd::Lf);
    EXPECT_EQ(ini.ReadString("Language", "LangID", ""), QString::fromUtf8("Česky"));
    EXPECT_EQ(ini.ReadString("Monitor", "LogFileName", ""), QString::fromUtf8("/Měření.log"));
    EXPECT_TRUE(ini.WriteInteger("Monitor", "Interval", 2000));
    EXPECT_EQ(Bytes(), QString::fromUtf8("[Language]\nLangID=Česky\n[Monitor]\nLogFileName=/Měření.log\nInterval=2000\n")
                           .toUtf8());
}

// One line in Windows-1250 in a UTF-8 file does not make the whole file
// Windows-1250: each line is read in its own encoding, and a byte-order mark
// before the first is skipped as in a file that is UTF-8 throughout.
TEST_F(IniFileTest, EachLineOfAUtf8FileThatIsNotUtf8IsReadInItsOwnEncoding)
{
    WriteBytes("\xEF\xBB\xBF[Language]\r\nLangID=\xC4\x8C" "esky\r\n[Monitor]\r\nLogFileName=/M\xEC\xF8" "en\xED.log\r\n"
               "Title=M\xC4\x9B\xC5\x99" "en\xC3\xAD\r\n");
    TIniFile ini(Path(), TIniEncoding::Utf8, TIniLineEnd::Lf);
    EXPECT_EQ(ini.ReadString("Language", "LangID", ""), QString::fromUtf8("Česky"));
    EXPECT_EQ(ini.ReadString("Monitor", "LogFileName", ""), QString::fromUtf8("/Měření.log"));
    EXPECT_EQ(ini.ReadString("Monitor", "Title", ""), QString::fromUtf8("Měření"));
    EXPECT_TRUE(ini.WriteInteger("Monitor", "Interval", 2000));
    EXPECT_EQ(Bytes(), QString::fromUtf8("[Language]\nLangID=Česky\n[Monitor]\nLogFileName=/Měření.log\nTitle=Měření\n"
                                         "Interval=2000\n")
                           .toUtf8());
}

// A file that is valid UTF-8 throughout is UTF-8. In one that is not, the
// bytes of a Windows-1250 line can happen to form UTF-8, and then give
// characters no line of text holds: "Úžas" (DA 9E 61 73) would read as
// "ڞas", "ČŠI" (C8 8A 49) as "ȊI", Polish "PÓŁ" (50 D3 A3) as "Pӣ", Slovak
// "MÔŽE" (4D D4 8E 45) as "MԎE". Such a line reads as Windows-1250, while a
// UTF-8 line among Windows-1250 ones keeps its letters, also those
// Windows-1250 lacks (ø, à, ñ, å, Greek, Cyrillic). The save writes every
// line as it was read, in UTF-8.
TEST_F(IniFileTest, ALineOfAFileThatIsNotUtf8ThroughoutIsUtf8WhenItReadsAsText)
{
    const QByteArray lookalike = "\xDA\x9E" "as";
    const QByteArray utf8Measuring = QString::fromUtf8("Měření").toUtf8();
    const QByteArray cp1250Measuring = "M\xEC\xF8" "en\xED";
    const QByteArray cp1250Record = "Z\xE1pis";
    const QStringList foreign = {QString::fromUtf8("C:\\Měření\\Søren à Évora"), QString::fromUtf8("Датчик 1"),
                                 QString::fromUtf8("Θερμοκρασία 0–100 °C"), QString::fromUtf8("Año, Åsa")};
    QList<QByteArray> foreignUtf8;
    for (const QString& value : foreign)
        foreignUtf8.append(value.toUtf8());
    struct Case {
        const char* file;
        QList<QByteArray> values;
        QStringList read;
    } cases[] = {
        {"UTF-8 throughout", {lookalike, utf8Measuring}, {QString::fromUtf8("ڞas"), QString::fromUtf8("Měření")}},
        {"UTF-8 with one Windows-1250 line",
         {lookalike, utf8Measuring, cp1250Record},
         {QString::fromUtf8("Úžas"), QString::fromUtf8("Měření"), QString::fromUtf8("Zápis")}},
        {"UTF-8 with letters Windows-1250 lacks and one Windows-1250 line",
         foreignUtf8 + QList<QByteArray>{cp1250Record}, foreign + QStringList{QString::fromUtf8("Zápis")}},
        {"Windows-1250 throughout",
         {lookalike, cp1250Measuring, "\xC8\x8AI", "P\xD3\xA3NOC", "M\xD4\x8E\x45"},
         {QString::fromUtf8("Úžas"), QString::fromUtf8("Měření"), QString::fromUtf8("ČŠI"), QString::fromUtf8("PÓŁNOC"),
          QString::fromUtf8("MÔŽE")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        QByteArray bytes = "[S]\n";
        QString saved = QStringLiteral("[S]\n");
        for (int i = 0; i < c.values.size(); ++i) {
            bytes += "K" + QByteArray::number(i) + "=" + c.values[i] + "\n";
            saved += QStringLiteral("K%1=%2\n").arg(i).arg(c.read[i]);
        }
        WriteBytes(bytes);
        TIniFile ini(Path(), TIniEncoding::Utf8, TIniLineEnd::Lf);
        for (int i = 0; i < c.read.size(); ++i)
            EXPECT_EQ(ini.ReadString("S", QStringLiteral("K%1").arg(i), "").toStdString(), c.read[i].toStdString());
        EXPECT_TRUE(ini.WriteInteger("S", "N", 1));
        EXPECT_EQ(Bytes().toStdString(), (saved + "N=1\n").toUtf8().toStdString());
    }
}

} // namespace
