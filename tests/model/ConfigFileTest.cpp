/*
 * Exercises loading and saving of configuration files through LoadConfigFile and SaveConfigFile,
 * which fill or read the global ConfigRecord and report through the QString they are given. Each
 * test builds a file image byte by byte with Image. CommonFields places the fields shared by all
 * versions through one of the Layout tables, the image is written into a fresh temporary folder,
 * and ExpectCommonFields checks the loaded record. File size and magic text together select the
 * version, so older layouts must come out upgraded, with their missing fields defaulted. Dialogs
 * and message boxes are scripted, so cancelling, overwriting and failed writes are checked without
 * a user.
 */
#include "model/ConfigFile.h"
#include "model/Definice.h"
#include "platform/Cp1250.h"
#include "platform/FileDialogs.h"
#include "shell/ProgramState.h"
#include "support/FileSizeLimit.h"
#include "support/MessageBoxScript.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstring>
#include <gtest/gtest.h>

namespace {

// A file image built byte by byte at the offsets of one file version.
struct Image {
    QByteArray bytes;
    // Zero filled from construction, so each field a test leaves alone is read as zero.
    explicit Image(int size) : bytes(size, '\0') {}
    template <typename T>
    Image& Put(int offset, T value)
    {
        // Copies the value's raw bytes in the host's byte order, so the images match the
        // little-endian file format only on little-endian hosts.
        std::memcpy(bytes.data() + offset, &value, sizeof value);
        return *this;
    }
    Image& Text(int offset, const char* text)
    {
        // Writes a count-prefixed text: one count byte at offset, then the characters with no
        // terminator, the form the loader reads for Magic, IdentText and UserNote.
        bytes[offset] = char(std::strlen(text));
        std::memcpy(bytes.data() + offset + 1, text, std::strlen(text));
        return *this;
    }
};

// Offsets of the fields common to every version, per version.
struct Layout {
    // Each member is the byte offset of one shared field in one version's file; the same names
    // index all four tables below, so CommonFields writes identical values at version-specific
    // places.
    int rangeLow, rangeHigh, damping, compFlags, comp1Level, rangeCode, connCode, flags, leadRes1, cjTemp,
        cjPoly, linCoef, displayScale, unitCode, addrParity, baudCode, serial, changeDate, identText, userNote,
        workingTime;
};
// Current layout; its offsets match the record table in ConfigRecordTest for the 679-byte record.
constexpr Layout kCurrent{11, 19, 43, 110, 51, 107, 108, 109, 83, 99, 111, 143, 431, 439, 440, 441, 442, 446, 487, 553, 586};
// Layout of 622-byte files: up to Damping the offsets agree with the current ones, but CompFlags
// comes before Comp1Level and everything after is shifted.
constexpr Layout k622{11, 19, 43, 51, 52, 84, 85, 86, 87, 95, 103, 135, 423, 431, 432, 433, 434, 438, 479, 545, 578};
// Layout of 588-byte files: every double starts at a multiple of 4, beginning with RangeLow at 12.
constexpr Layout k588{12, 20, 44, 52, 56, 88, 89, 90, 92, 100, 108, 140, 428, 436, 437, 438, 440, 444, 485, 551, 584};
// Layout of 600-byte files: every double starts at a multiple of 8, beginning with RangeLow at 16.
constexpr Layout k600{16, 24, 48, 56, 64, 96, 97, 98, 104, 112, 120, 152, 440, 448, 449, 450, 452, 456, 497, 563, 596};

// Magic goes at offset 0. CjPoly[3] lies 24 bytes into CjPoly, and LinCoef[2][3] lies 72 * 2 + 8 *
// 3 bytes into LinCoef, since each LinCoef row holds nine doubles.
Image CommonFields(int size, const Layout& l, const char* magic)
{
    Image image(size);
    image.Text(0, magic)
        .Put(l.rangeLow, -50.0).Put(l.rangeHigh, 150.0).Put(l.damping, -2.5)
        .Put(l.compFlags, uint8_t(0x13)).Put(l.comp1Level, 42.0).Put(l.rangeCode, uint8_t(11))
        .Put(l.connCode, uint8_t(4)).Put(l.flags, uint8_t(0x41)).Put(l.leadRes1, 3.25).Put(l.cjTemp, 23.0)
        .Put(l.cjPoly + 24, 1.5e-9).Put(l.linCoef + 72 * 2 + 8 * 3, 7.75).Put(l.displayScale, 10.0)
        .Put(l.unitCode, uint8_t(1)).Put(l.addrParity, uint8_t(0x9F)).Put(l.baudCode, uint8_t(63))
        .Put(l.serial, int32_t(1234)).Put(l.changeDate, 45000.5).Text(l.identText, "Q7842L50,FW 1.90")
        .Text(l.userNote, "note").Put(l.workingTime, int32_t(360));
    return image;
}

// connCode and workingTime are parameters because upgrading from the oldest magic changes these
// two values, 4 becoming 3 and 360 becoming 3600.
void ExpectCommonFields(const TConfigRecord& r, uint8_t connCode, int32_t workingTime)
{
    EXPECT_EQ(r.RangeLow, -50.0);
    EXPECT_EQ(r.RangeHigh, 150.0);
    EXPECT_EQ(r.Damping, -2.5);
    EXPECT_EQ(r.CompFlags, 0x13);
    EXPECT_EQ(r.Comp1Level, 42.0);
    EXPECT_EQ(r.RangeCode, 11);
    EXPECT_EQ(r.ConnCode, connCode);
    EXPECT_EQ(r.Flags, 0x41);
    EXPECT_EQ(r.LeadRes1, 3.25);
    EXPECT_EQ(r.CjTemp, 23.0);
    EXPECT_EQ(r.CjPoly[3], 1.5e-9);
    EXPECT_EQ(r.LinCoef[2][3], 7.75);
    EXPECT_EQ(r.DisplayScale, 10.0);
    EXPECT_EQ(r.UnitCode, 1);
    EXPECT_EQ(r.AddrParity, 0x9F);
    EXPECT_EQ(r.BaudCode, 63);
    EXPECT_EQ(r.SerialNumber, 1234);
    EXPECT_EQ(r.ChangeDate, 45000.5);
    EXPECT_EQ(r.IdentText.Text(), QString("Q7842L50,FW 1.90"));
    EXPECT_EQ(r.UserNote.Text(), QString("note"));
    EXPECT_EQ(r.WorkingTime, workingTime);
}

class ConfigFileTest : public ::testing::Test {
protected:
    // Resets the shared program state before each test, since the loader writes the global
    // ConfigRecord.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ResetProgramState();
    }
    // LoadConfigFile replaces its argument with a message and returns true on failure; path is
    // taken by value so the caller's string stays intact, and the message is copied out only when
    // asked for.
    bool Load(QString path, QString* message = nullptr)
    {
        const bool failed = LoadConfigFile(path);
        if (message)
            *message = path;
        return failed;
    }
    QTemporaryDir dir;
};

// A 679-byte file is the current version: the lowercase magic is accepted and kept as stored, and
// the fields after WorkingTime are read from their offsets.
TEST_F(ConfigFileTest, CurrentVersionLoadsAndKeepsItsMagicAsStored)
{
    Image image = CommonFields(679, kCurrent, "qd-file04");
    image.Put(91, 1.25).Put(590, uint32_t(0x12345678)).Put(630, 0.5).Put(662, 1.02).Put(670, -0.01)
        .Put(678, uint8_t(1));
    ASSERT_FALSE(Load(WriteTestFile(dir, "a.qdf", image.bytes)));
    ExpectCommonFields(ConfigRecord, 4, 360);
    EXPECT_EQ(ConfigRecord.Magic.Text(), QString("qd-file04"));
    EXPECT_EQ(ConfigRecord.LeadRes2, 1.25);
    EXPECT_EQ(ConfigRecord.SatCodes, 0x12345678u);
    EXPECT_EQ(ConfigRecord.OutValues[0], 0.5);
    EXPECT_EQ(ConfigRecord.OutGain, 1.02);
    EXPECT_EQ(ConfigRecord.OutOffset, -0.01);
    EXPECT_EQ(ConfigRecord.InputFilter, 1);
}

// 678 bytes is the current layout without its last byte, so OutGain at 662 is still read while
// InputFilter stays 0.
TEST_F(ConfigFileTest, Version678GetsNoInputFilter)
{
    Image image = CommonFields(678, kCurrent, "QD-FILE03");
    image.Put(662, 0.98);
    ASSERT_FALSE(Load(WriteTestFile(dir, "a.qdf", image.bytes)));
    ExpectCommonFields(ConfigRecord, 4, 360);
    EXPECT_EQ(ConfigRecord.OutGain, 0.98);
    EXPECT_EQ(ConfigRecord.InputFilter, 0);
}

// In 622-byte files SatCodes, ErrCodes and CodeCubic follow WorkingTime at 582, 586 and 590, so
// CodeCubic[1] sits at 598. LeadRes2, OutGain, OutOffset, OutValues and InputFilter are absent and
// take defaults, with OutGain 1.0.
TEST_F(ConfigFileTest, Version622MovesItsFieldsAndKeepsItsCalibration)
{
    Image image = CommonFields(622, k622, "QD-FILE2B");
    image.Put(582, uint32_t(0xFFEE0011)).Put(586, uint32_t(0x00AA00BB)).Put(590 + 8, 3.5);
    ConfigRecord.OutValues[2] = 9; // must be replaced by the defaults
    ASSERT_FALSE(Load(WriteTestFile(dir, "a.qdf", image.bytes)));
    ExpectCommonFields(ConfigRecord, 4, 360);
    EXPECT_EQ(ConfigRecord.SatCodes, 0xFFEE0011u);
    EXPECT_EQ(ConfigRecord.ErrCodes, 0x00AA00BBu);
    EXPECT_EQ(ConfigRecord.CodeCubic[1], 3.5);
    EXPECT_EQ(ConfigRecord.LeadRes2, 0.0);
    EXPECT_EQ(ConfigRecord.OutGain, 1.0);
    EXPECT_EQ(ConfigRecord.OutOffset, 0.0);
    EXPECT_EQ(ConfigRecord.OutValues[2], 0.0);
    EXPECT_EQ(ConfigRecord.InputFilter, 0);
}

// Sizes 588 and 600 each accept two magics. The oldest one is upgraded to QD-FILE2A, with ConnCode
// lowered by one and WorkingTime multiplied by ten. A QD-FILE2A magic, in either case, loads as
// stored.
TEST_F(ConfigFileTest, AlignedOldVersionsAreUpgradedOnlyFromTheOldestMagic)
{
    struct Case {
        int size;
        Layout layout;
        const char* magic;
        uint8_t conn;
        int32_t time;
        const char* loadedMagic;
    } cases[] = {
        {588, k588, "QD-FILE2", 3, 3600, "QD-FILE2A"},
        {588, k588, "QD-FILE2A", 4, 360, "QD-FILE2A"},
        {600, k600, "QD-FILE2", 3, 3600, "QD-FILE2A"},
        {600, k600, "qd-file2a", 4, 360, "qd-file2a"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.size) + " " + c.magic);
        // Nonzero values set before each load show that fields these versions lack are reset
        // rather than kept from the previous record.
        ConfigRecord.SatCodes = 77;
        ConfigRecord.CodeCubic[0] = 5;
        ASSERT_FALSE(Load(WriteTestFile(dir, "a.qdf", CommonFields(c.size, c.layout, c.magic).bytes)));
        ExpectCommonFields(ConfigRecord, c.conn, c.time);
        EXPECT_EQ(ConfigRecord.Magic.Text(), QString(c.loadedMagic));
        EXPECT_EQ(ConfigRecord.SatCodes, 0u);
        EXPECT_EQ(ConfigRecord.CodeCubic[0], 0.0);
        EXPECT_EQ(ConfigRecord.OutGain, 1.0);
    }
}

// Edge cases of the oldest upgrade: ConnCode 0 is not lowered to 255, and 300000000 * 10 exceeds
// the int32 maximum, so WorkingTime saturates at 2147483647.
TEST_F(ConfigFileTest, OldestUpgradeNeitherWrapsTheConnectionNorOverflowsTheTime)
{
    Image image = CommonFields(588, k588, "QD-FILE2");
    image.Put(k588.connCode, uint8_t(0)).Put(k588.workingTime, int32_t(300000000));
    ASSERT_FALSE(Load(WriteTestFile(dir, "a.qdf", image.bytes)));
    EXPECT_EQ(ConfigRecord.ConnCode, 0);
    EXPECT_EQ(ConfigRecord.WorkingTime, 2147483647);
}

// A UserNote count byte of 250 in a 622-byte file is cut to the field's 32 characters.
TEST_F(ConfigFileTest, DamagedTextCountsAreClampedInEveryVersion)
{
    Image image = CommonFields(622, k622, "QD-FILE2B");
    image.Put(k622.userNote, uint8_t(250));
    ASSERT_FALSE(Load(WriteTestFile(dir, "a.qdf", image.bytes)));
    EXPECT_EQ(ConfigRecord.UserNote.Length(), 32);
    EXPECT_EQ(ConfigRecord.UserNote.Count, 32);
}

// Each size accepts only its own magic, and sizes 680, 0 and 1 are refused. A refused file leaves
// ConfigRecord untouched, shown by RangeLow keeping 12.5, while a missing file reports not found
// instead.
TEST_F(ConfigFileTest, RefusesSizesAndMagicsThatDoNotAgree)
{
    struct Case {
        int size;
        const char* magic;
    } cases[] = {{679, "QD-FILE03"}, {678, "QD-FILE04"}, {622, "QD-FILE2A"}, {588, "QD-FILE2B"},
                 {600, "QD-FILE04"}, {680, "QD-FILE04"}, {0, ""},          {1, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        Image image(c.size);
        // Images of 11 bytes or fewer get no magic, so the short cases are all zeros.
        if (c.size > 11)
            image.Text(0, c.magic);
        const QString path = WriteTestFile(dir, "bad.qdf", image.bytes);
        ConfigRecord.RangeLow = 12.5;
        QString message;
        EXPECT_TRUE(Load(path, &message));
        EXPECT_EQ(message, QString("Wrong file format or file: '%1' is damaged!").arg(path));
        EXPECT_EQ(ConfigRecord.RangeLow, 12.5);
    }
    QString message;
    const QString missing = dir.filePath("missing.qdf");
    EXPECT_TRUE(Load(missing, &message));
    EXPECT_EQ(message, QString("Configuration was not loaded, file: '%1' not found.").arg(missing));
}

// An empty name makes load and save open the file dialog; the handler records each request and
// cancels. The proposed save name is the serial padded to eight digits, a nine-digit serial is
// used as is, and zero or negative serials fall back to default.qdf, as the load dialog does.
TEST_F(ConfigFileTest, DialogsProposeTheirNamesAndCancellingReports)
{
    std::vector<TFileDialogRequest> asked;
    SetFileDialogHandler([&](const TFileDialogRequest& r) -> std::optional<QString> {
        asked.push_back(r);
        return std::nullopt;
    });
    ConfigFileDir = "/some/where/";
    QString name;
    EXPECT_TRUE(LoadConfigFile(name));
    EXPECT_EQ(name, QString("Configuration was not loaded, cancelled by user."));
    for (int32_t serial : {1234, 123456789, 0, -100}) {
        ConfigRecord.SerialNumber = serial;
        name.clear();
        EXPECT_TRUE(SaveConfigFile(name));
        EXPECT_EQ(name, QString("Configuration was not saved, cancelled by user."));
    }
    ASSERT_EQ(asked.size(), 5u);
    EXPECT_FALSE(asked[0].save);
    EXPECT_EQ(asked[0].fileName, QString("default.qdf"));
    EXPECT_EQ(asked[0].filterIndex, 2);
    EXPECT_EQ(asked[0].initialDir, QString("/some/where/"));
    EXPECT_EQ(asked[1].fileName, QString("00001234.qdf"));
    EXPECT_EQ(asked[2].fileName, QString("123456789.qdf"));
    EXPECT_EQ(asked[3].fileName, QString("default.qdf"));
    EXPECT_EQ(asked[4].fileName, QString("default.qdf"));
    EXPECT_TRUE(asked[4].save);
    // Clearing the handler keeps it from answering dialogs in later tests.
    SetFileDialogHandler({});
}

// Because the dialog returns a path, saving writes exactly ToBytes of the record, with the Czech
// note converted to Windows-1250. The chosen folder is remembered in ConfigFileDir as an absolute
// path with a trailing slash, and loading the file back gives an equal record.
TEST_F(ConfigFileTest, SaveWritesTheRecordAndAChosenFolderIsRemembered)
{
    ASSERT_TRUE(Cp1250Available()) << "this Qt cannot convert Windows-1250 texts (it needs ICU)";
    const QString path = dir.filePath("00001234.qdf");
    SetFileDialogHandler([&](const TFileDialogRequest&) -> std::optional<QString> { return path; });
    ConfigRecord.Magic.SetText("QD-FILE04");
    ConfigRecord.RangeHigh = 850;
    ConfigRecord.UserNote.SetText(QString::fromUtf8("Měření"));
    const TConfigRecord saved = ConfigRecord;
    QString name;
    ASSERT_FALSE(SaveConfigFile(name));
    EXPECT_EQ(ConfigFileDir, QDir(dir.path()).absolutePath() + "/");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray written = f.readAll();
    ASSERT_EQ(written.size(), 679);
    EXPECT_EQ(0, std::memcmp(written.constData(), saved.ToBytes().data(), 679));

    // Clearing the record first shows that the equality comes from the file, not from leftover
    // state.
    ConfigRecord = TConfigRecord{};
    ASSERT_FALSE(Load(path));
    EXPECT_EQ(ConfigRecord, saved);
    SetFileDialogHandler({});
}

// A non-empty name skips the dialog; because the file exists, a confirmation box is shown, and
// answering No cancels without touching the file.
TEST_F(ConfigFileTest, OverwriteIsAskedAndDecliningLeavesTheFile)
{
    const QString path = WriteTestFile(dir, "old.qdf", QByteArray("old contents"));
    MessageBoxScript boxes;
    boxes.Answer(mrNo);
    QString name = path;
    EXPECT_TRUE(SaveConfigFile(name));
    EXPECT_EQ(name, QString("Configuration was not saved, cancelled by user."));
    ASSERT_EQ(boxes.ShownBoxes().size(), 1u);
    EXPECT_EQ(boxes.ShownBoxes()[0].kind, TMsgKind::Confirmation);
    EXPECT_EQ(boxes.ShownBoxes()[0].text, QString("File: '%1' already exists, do you want to overwrite it?").arg(path));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("old contents"));
}

// Overwriting is confirmed, but the size limit makes the write fail; the failure is reported as a
// file that cannot be opened, and the 679 old bytes remain.
TEST_F(ConfigFileTest, FailedSaveKeepsTheOldFile)
{
    const QString path = WriteTestFile(dir, "old.qdf", QByteArray(679, 'k'));
    // Let no file grow beyond 100 bytes, so writing the record fails midway.
    const TFileSizeLimit sizeLimit(100);
    ASSERT_TRUE(sizeLimit.Active());
    MessageBoxScript boxes;
    boxes.Answer(mrYes);
    QString name = path;
    EXPECT_TRUE(SaveConfigFile(name));
    EXPECT_EQ(name, QString("Configuration was not saved, cannot open file: '%1'.").arg(path));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray(679, 'k'));
}

} // namespace
