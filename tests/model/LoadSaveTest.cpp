// Loading configuration files onto the pages and saving the pages, through
// the main window's buttons, menu items and command line.

#include "model/ConfigFile.h"
#include "model/Definice.h"
#include "model/ModelTables.h"
#include "model/OutputCalibration.h"
#include "platform/FileDialogs.h"
#include "platform/NumberFormat.h"
#include "shell/MainForm.h"
#include "shell/Program.h"
#include "support/MessageBoxScript.h"
#include "support/ModelIndexes.h"
#include "support/StartedProgram.h"
#include "support/TestFiles.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <cstring>
#include <deque>
#include <gtest/gtest.h>

namespace {

// These are the messages the tests expect, word for word. The tests compare the whole list of box
// texts, so a changed wording or an extra box fails them.
const char* const kReadOk = "Configuration was read without any errors.";
const char* const kWrongType = "Configuration was not loaded, file is damaged or wrong type.";
const char* const kLoadCancelled = "Configuration was not loaded, cancelled by user.";
const char* const kSavedOk = "Configuration was saved without any errors.";
const char* const kSaveCancelled = "Configuration was not saved, cancelled by user.";
const char* const kNoRange = "There has not been set any configuration of transmitter.";
const char* const kChangesNotSaved = "Changes were not saved. Continue?";
const char* const kCorrupt =
    "Transmitter configuration corrupt. Last writing probably not successful. Default configuration will be "
    "pre-set!";

// Packs two 16-bit codes into one field with the first in the upper half, so Codes(57562, 5375) is
// 57562 x 65536 + 5375.
constexpr uint32_t Codes(uint32_t upper, uint32_t lower) { return upper << 16 | lower; }

// A fixture over the started program whose file dialogs are answered from a queue and recorded, so
// a test can check each dialog's kind, filter and suggested name.
class LoadSaveTest : public StartedProgram {
protected:
    void SetUp() override
    {
        StartedProgram::SetUp();
        ASSERT_TRUE(dir.isValid());
        // Fixes the separator for the run; TearDown hands it back to the locale with nullopt.
        SetLocaleDecimalSeparator(QChar('.'));
        // Each dialog is recorded and answered with the front of dialogAnswers, and an empty
        // optional acts as a cancelled dialog. A dialog with no answer queued fails the test and
        // is cancelled.
        previousDialogs_ = SetFileDialogHandler([this](const TFileDialogRequest& request) {
            requests.push_back(request);
            EXPECT_FALSE(dialogAnswers.empty()) << "an unexpected file dialog";
            if (dialogAnswers.empty())
                return std::optional<QString>{};
            const std::optional<QString> answer = dialogAnswers.front();
            dialogAnswers.pop_front();
            return answer;
        });
    }
    void TearDown() override
    {
        // The previous handler is put back so later tests are not answered from this fixture's
        // queue, which is destroyed with it.
        SetFileDialogHandler(previousDialogs_);
        SetLocaleDecimalSeparator(std::nullopt);
        StartedProgram::TearDown();
    }

    // A configuration as a transmitter of the type would keep it, with the
    // identification text that names type and firmware.
    static TConfigRecord Configuration(int type, int firmware, const char* ident, double rangeHigh = 500)
    {
        // SetDefaultConfig writes the global ConfigRecord, so it and ConfigSource are saved before
        // the call and restored after; only the copy taken in between is returned.
        const TConfigRecord saved = ConfigRecord;
        const uint8_t source = ConfigSource;
        SetDefaultConfig(type, 0, firmware);
        TConfigRecord r = ConfigRecord;
        ConfigRecord = saved;
        ConfigSource = source;
        r.IdentText.SetText(ident);
        r.SerialNumber = 1234;
        r.RangeHigh = rangeHigh;
        return r;
    }

    // The record as a file of the given version: the current layout, the one
    // without its last field, or an older one.
    QString WriteVersion(const QString& name, const TConfigRecord& record, int size, const char* magic)
    {
        TConfigRecord r = record;
        r.Magic.SetText(magic);
        const TConfigRecord::Bytes bytes = r.ToBytes();
        // Sizes of 678 and up share the start of the current layout, so a prefix of the current
        // bytes is the whole file. Smaller sizes copy each field the older layout holds from its
        // current offset to its older one. The zero fill covers whatever no field writes.
        QByteArray file(size, '\0');
        if (size >= 678) {
            std::memcpy(file.data(), bytes.data(), size_t(size));
        } else {
            for (const TOlderFieldPlace& place : OlderFileLayout(size)) {
                const TFieldPlace& current = CurrentRecordLayout()[size_t(place.field)];
                std::memcpy(file.data() + place.offset, bytes.data() + current.offset, size_t(current.size));
            }
        }
        return WriteTestFile(dir, name, file);
    }

    // Everything a refused load must leave as it was.
    struct TState {
        TConfigRecord record;
        TRVCVar identification;
        int undoDepth, points, cjPoints;
        uint8_t noConfiguration, source, unsaved;
        QString highText;
    };
    static TState State()
    {
        return {ConfigRecord,       RVCVar,          ConfigUndoCount,         PoleLnTb.Count,
                PoleKPoln.Count,    NoConfiguration, ConfigSource,            UnsavedChanges,
                MainForm->HIEdt->text()};
    }
    static void ExpectState(const TState& s)
    {
        EXPECT_TRUE(ConfigRecord == s.record);
        EXPECT_EQ(RVCVar.TypeIndex, s.identification.TypeIndex);
        EXPECT_EQ(RVCVar.FirmwareIndex, s.identification.FirmwareIndex);
        // The page copy of the identification must agree with RVCVar as well; it is compared by
        // type only.
        EXPECT_EQ(RVCPomVar.TypeIndex, s.identification.TypeIndex);
        EXPECT_EQ(ConfigUndoCount, s.undoDepth);
        EXPECT_EQ(PoleLnTb.Count, s.points);
        EXPECT_EQ(PoleKPoln.Count, s.cjPoints);
        EXPECT_EQ(NoConfiguration, s.noConfiguration);
        EXPECT_EQ(ConfigSource, s.source);
        EXPECT_EQ(UnsavedChanges, s.unsaved);
        EXPECT_EQ(MainForm->HIEdt->text(), s.highText);
    }

    // Every load and save, including refused and cancelled ones, must end with the load button
    // enabled and the loading and process counters back at zero.
    static void ExpectUnlocked()
    {
        EXPECT_TRUE(MainForm->DiskLoadBtn->isEnabled());
        EXPECT_EQ(ConfigLoading, 0);
        EXPECT_EQ(ProcessRecord.Process, 0);
        EXPECT_EQ(ProcessRecord.State, 0);
    }

    QTemporaryDir dir;
    std::deque<std::optional<QString>> dialogAnswers;
    std::vector<TFileDialogRequest> requests;

private:
    FileDialogHandler previousDialogs_;
};

struct TVersionCase {
    int size;
    const char* magic;
    int type, firmware;
    const char* ident;
    std::array<double, 4> outValues; // upper/lower error, upper/lower saturation
};

TEST_F(LoadSaveTest, EveryFileVersionLoadsOntoThePages)
{
    const TVersionCase cases[] = {
        {679, "QD-FILE04", kQ7842L20, kFw195, "Q7842L20,firmware 1.95", {1.125, -0.03125, 1.03125, -0.0125}},
        {678, "QD-FILE03", kQ7842L20, kFw195, "Q7842L20,firmware 1.95", {1.125, -0.03125, 1.03125, -0.0125}},
        // Firmware 1.81 to 1.89: the output values from the DAC codes, or
        // the type's defaults where the file has no codes.
        {622, "QD-FILE2B", kQ7731H10, kFw183, "Q7731H10,firmware 1.83", {1.125, -0.04, 1.03124, -0.0125}},
        {600, "QD-FILE2A", kQ7731H10, kFw183, "Q7731H10,firmware 1.83", {1.125, -0.03125, 1.03125, -0.0125}},
        {588, "QD-FILE2", kQ7731H10, kFw183, "Q7731H10,firmware 1.83", {1.125, -0.03125, 1.03125, -0.0125}},
        // Other firmware takes the file as it is.
        {600, "QD-FILE2A", kQ7842L20, kFw195, "Q7842L20,firmware 1.95", {0, 0, 0, 0}},
    };
    // loads counts the files read so far. RangeHigh 400 + loads gives each file its own high
    // limit, so the shown " 40n" and the first undo entry tell which file is on the pages and
    // which came before.
    int loads = 0;
    for (const TVersionCase& c : cases) {
        SCOPED_TRACE(QString("%1 %2").arg(c.size).arg(c.ident).toStdString());
        TConfigRecord record = Configuration(c.type, c.firmware, c.ident, 400 + loads);
        record.SatCodes = Codes(57562, 5375);
        record.ErrCodes = Codes(62250, 4000);
        record.CodeCubic[0] = 6000;
        record.CodeCubic[1] = 50000;
        record.CodeCubic[2] = record.CodeCubic[3] = 0;
        if (std::strcmp(c.magic, "QD-FILE2") == 0)
            ++record.ConnCode; // that version counted connections from 0
        const QString path = WriteVersion(QString("v%1.qdf").arg(loads), record, c.size, c.magic);
        // Nonzero point counts and another page before the load show that a load clears both
        // counts and switches to TabSheet6.
        PoleLnTb.Count = 4;
        PoleKPoln.Count = 2;
        MainForm->Zalozka->ShowPage(MainForm->TabSheet11);

        MessageBoxScript boxes;
        boxes.Answer(mrOk);
        dialogAnswers.push_back(path);
        MainForm->DiskLoadBtnClick(MainForm->DiskLoadBtn);

        EXPECT_EQ(boxes.Texts(), QStringList{kReadOk});
        EXPECT_EQ(boxes.ShownBoxes()[0].kind, TMsgKind::Information);
        // One dialog is opened per load, for reading, with filter 2.
        ASSERT_EQ(requests.size(), size_t(loads + 1));
        EXPECT_FALSE(requests.back().save);
        EXPECT_EQ(requests.back().filterIndex, 2);
        EXPECT_EQ(MainForm->Zalozka->currentWidget(), MainForm->TabSheet6);

        EXPECT_EQ(NoConfiguration, 0);
        EXPECT_EQ(ConfigSource, csFile);
        EXPECT_EQ(UnsavedChanges, 0);
        EXPECT_EQ(RVCVar.TypeIndex, c.type);
        EXPECT_EQ(RVCVar.FirmwareIndex, c.firmware);
        EXPECT_EQ(ConfigRecord.SerialNumber, 1234);
        EXPECT_EQ(MainForm->VyrCislo11Lbl->text(), "00001234");
        EXPECT_EQ(MainForm->HIEdt->text(), QString(" %1").arg(400 + loads));
        // Every version must show the same connection; for QD-FILE2 that holds only through the
        // incremented ConnCode.
        EXPECT_TRUE(MainForm->PripojeniCB->currentText().contains("C3"));
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(ConfigRecord.OutValues[i], c.outValues[size_t(i)], 1e-5) << i;
        EXPECT_EQ(PoleLnTb.Count, 0);
        EXPECT_EQ(PoleKPoln.Count, 0);
        // The first load had no configuration before it to keep.
        EXPECT_EQ(ConfigUndoCount, loads);
        if (loads > 0) {
            // The first undo entry is the configuration of the previous load.
            EXPECT_EQ(ConfigUndoStack[0].RangeHigh, 400 + loads - 1);
        }
        ExpectUnlocked();
        ++loads;
    }
}

TEST_F(LoadSaveTest, LoadNotAcceptedLeavesEverythingAsItWas)
{
    // A good file is loaded first so that a configuration is on the pages. An unsaved edit then
    // follows, so each later load first asks about the unsaved changes.
    const QString good = WriteVersion("good.qdf", Configuration(kQ7842L20, kFw195, "Q7842L20,firmware 1.95"), 679,
                                      "QD-FILE04");
    TConfigRecord unknownRange = Configuration(kQ7842L20, kFw195, "Q7842L20,firmware 1.95");
    unknownRange.RangeCode = 60;
    struct TCase {
        QString file;   // the dialog's answer; empty: cancelled
        QString message;
    };
    // Each case is refused at a different step: a cancelled dialog, a missing file, a 300-byte
    // file of junk, an identification of unknown type or firmware, and range code 60.
    const TCase cases[] = {
        {QString(), kLoadCancelled},
        {dir.filePath("missing.qdf"), QString("Configuration was not loaded, file: '%1' not found.")
                                          .arg(dir.filePath("missing.qdf"))},
        {WriteTestFile(dir, "short.qdf", QByteArray(300, 'x')),
         QString("Wrong file format or file: '%1' is damaged!").arg(dir.filePath("short.qdf"))},
        {WriteVersion("type.qdf", Configuration(kQ7842L20, kFw195, "Q9999X,firmware 1.90"), 679, "QD-FILE04"),
         kWrongType},
        {WriteVersion("fw.qdf", Configuration(kQ7842L20, kFw195, "Q7842L20,firmware 2.00"), 679, "QD-FILE04"),
         kWrongType},
        {WriteVersion("range.qdf", unknownRange, 679, "QD-FILE04"), kWrongType},
    };
    {
        MessageBoxScript boxes;
        boxes.Answer(mrOk);
        dialogAnswers.push_back(good);
        MainForm->DiskLoadBtnClick(nullptr);
    }
    ConfigRecord.RangeLow = -100; // an edit not saved yet
    UnsavedChanges = 1;
    PoleLnTb.Count = 3;
    PoleKPoln.Count = 1;
    const TState before = State();

    // No to the question: no dialog, nothing happens.
    MessageBoxScript boxes;
    boxes.Answer(mrNo);
    MainForm->LoadConfMnu->trigger();
    EXPECT_EQ(boxes.Texts(), QStringList{kChangesNotSaved});
    // requests still holds only the good file's dialog, because answering No opens none.
    EXPECT_TRUE(requests.size() == 1);
    ExpectState(before);

    for (const TCase& c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        MessageBoxScript caseBoxes;
        // Yes to the question about changes, then Ok to the error box that follows.
        caseBoxes.Answer(mrYes).Answer(mrOk);
        dialogAnswers.push_back(c.file.isEmpty() ? std::nullopt : std::optional<QString>(c.file));
        MainForm->LoadConfMnu->trigger();
        EXPECT_EQ(caseBoxes.Texts(), QStringList({kChangesNotSaved, c.message}));
        EXPECT_EQ(caseBoxes.ShownBoxes()[1].kind, TMsgKind::Error);
        ExpectState(before);
        ExpectUnlocked();
    }
}

TEST_F(LoadSaveTest, RecordTheDisplayFindsCorruptBecomesTheDefaultWithoutSuccess)
{
    // 5000 lies far above the table of R11.
    const QString path =
        WriteVersion("bad.qdf", Configuration(kQ7842L20, kFw195, "Q7842L20,firmware 1.95", 5000), 679, "QD-FILE04");
    MessageBoxScript boxes;
    boxes.Answer(mrOk);
    // DiskLoadPom still returns true. The default configuration takes the file's place, its high
    // limit is shown as " 850", and the source becomes csDefault.
    EXPECT_TRUE(MainForm->DiskLoadPom(path, false));
    EXPECT_EQ(boxes.Texts(), QStringList{kCorrupt});
    EXPECT_EQ(ConfigSource, csDefault);
    EXPECT_EQ(NoConfiguration, 0);
    EXPECT_EQ(MainForm->HIEdt->text(), " 850");
    ExpectUnlocked();
}

TEST_F(LoadSaveTest, CommandLineLoadsQuietly)
{
    MessageBoxScript boxes;
    boxes.Answer(mrOk);
    ASSERT_TRUE(MainForm->DiskLoadPom(
        WriteVersion("first.qdf", Configuration(kQ7842L20, kFw195, "Q7842L20,firmware 1.95", 401), 679,
                     "QD-FILE04"),
        false));
    // A pending edit and a transmitter source are left for the command line to load over, without
    // the question about unsaved changes.
    UnsavedChanges = 1;
    ConfigSource = csTransmitter;

    const QString missing = dir.filePath("missing.qdf");
    const QString second =
        WriteVersion("SECOND.QDF", Configuration(kQ7731H10, kFw183, "Q7731H10,firmware 1.83", 402), 600, "QD-FILE2A");
    boxes.Answer(mrOk);
    // The upper-case extension is accepted, the missing file gives its error box, and notes.txt
    // gives no box at all.
    LoadCommandLineFiles({second, missing, dir.filePath("notes.txt")});

    // Only the failure is reported; no snapshot although a configuration
    // was on the pages.
    EXPECT_EQ(boxes.Texts(),
              QStringList({kReadOk, QString("Configuration was not loaded, file: '%1' not found.").arg(missing)}));
    EXPECT_EQ(ConfigUndoCount, 0);
    EXPECT_EQ(MainForm->HIEdt->text(), " 402");
    EXPECT_EQ(RVCVar.TypeIndex, kQ7731H10);
    EXPECT_DOUBLE_EQ(ConfigRecord.OutValues[0], 1.125); // fixed up as in any load
    EXPECT_EQ(ConfigSource, csFile);
    EXPECT_EQ(UnsavedChanges, 0);
    // The command line opens no file dialog.
    EXPECT_TRUE(requests.empty());
    ExpectUnlocked();
}

TEST_F(LoadSaveTest, SaveWritesTheCurrentVersionWhateverWasLoaded)
{
    // Nothing to save before a range is chosen.
    MessageBoxScript boxes;
    boxes.Answer(mrOk);
    MainForm->DiskSaveBtnClick(nullptr);
    EXPECT_EQ(boxes.Texts(), QStringList{kNoRange});
    EXPECT_EQ(boxes.ShownBoxes()[0].kind, TMsgKind::Plain);
    EXPECT_TRUE(requests.empty());

    const TConfigRecord record = Configuration(kQ7731H10, kFw183, "Q7731H10,firmware 1.83", 403);
    boxes.Answer(mrOk);
    // An older 600-byte file is loaded so the save can be shown writing the current 679-byte
    // layout anyway.
    ASSERT_TRUE(MainForm->DiskLoadPom(WriteVersion("old.qdf", record, 600, "QD-FILE2A"), false));
    UnsavedChanges = 1;
    MainForm->Zalozka->ShowPage(MainForm->TabSheet7); // Information stays

    // A cancelled dialog saves nothing.
    boxes.Answer(mrOk);
    dialogAnswers.push_back(std::nullopt);
    MainForm->SaveConfMnu->trigger();
    EXPECT_EQ(boxes.Texts().last(), kSaveCancelled);
    EXPECT_EQ(boxes.ShownBoxes().back().kind, TMsgKind::Error);
    // A cancelled save keeps the changes marked unsaved.
    EXPECT_EQ(UnsavedChanges, 1);
    ExpectUnlocked();

    const QString path = dir.filePath("saved.qdf");
    boxes.Answer(mrOk);
    dialogAnswers.push_back(path);
    MainForm->DiskSaveBtnClick(MainForm->DiskSaveBtn);
    EXPECT_EQ(boxes.Texts().last(), kSavedOk);
    EXPECT_EQ(boxes.ShownBoxes().back().kind, TMsgKind::Information);
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_TRUE(requests.back().save);
    // The suggested file name is the serial number padded to eight digits.
    EXPECT_EQ(requests.back().fileName, "00001234.qdf");
    EXPECT_EQ(MainForm->Zalozka->currentWidget(), MainForm->TabSheet7);
    EXPECT_EQ(UnsavedChanges, 0);
    ExpectUnlocked();

    QFile saved(path);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const QByteArray bytes = saved.readAll();
    ASSERT_EQ(bytes.size(), 679);
    // The magic text sits at bytes 1 to 9 of the file.
    EXPECT_EQ(bytes.mid(1, 9), QByteArray("QD-FILE04"));

    // Loaded again it gives the same pages.
    const TConfigRecord shown = ConfigRecord;
    boxes.Answer(mrOk);
    ASSERT_TRUE(MainForm->DiskLoadPom(path, false));
    // Reading the saved file back must give a record equal, through operator==, to the one that
    // was on the pages.
    EXPECT_TRUE(ConfigRecord == shown);
    EXPECT_EQ(MainForm->HIEdt->text(), " 403");
}

TEST_F(LoadSaveTest, MenuShortcutsReachLoadAndSave)
{
    MainForm->show();
    MainForm->activateWindow();
    // Key shortcuts reach the window only while it is active, so the test waits for that first.
    ASSERT_TRUE(QTest::qWaitForWindowActive(MainForm));
    MessageBoxScript boxes;
    boxes.Answer(mrOk);
    dialogAnswers.push_back(
        WriteVersion("a.qdf", Configuration(kQ7842L20, kFw195, "Q7842L20,firmware 1.95"), 679, "QD-FILE04"));
    QTest::keyClick(MainForm, Qt::Key_L, Qt::ControlModifier);
    EXPECT_EQ(boxes.Texts(), QStringList{kReadOk});

    boxes.Answer(mrOk);
    dialogAnswers.push_back(dir.filePath("b.qdf"));
    MainForm->LOEdt->setFocus();
    // Ctrl+S is sent to the focused low-limit edit, so the save shortcut must work while an edit
    // has focus.
    QTest::keyClick(MainForm->LOEdt, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(boxes.Texts().last(), kSavedOk);
    EXPECT_TRUE(QFile::exists(dir.filePath("b.qdf")));
}

} // namespace
