// Undo and the smaller commands of the editor: the default configuration,
// the ordering code, the default output parameters, the transmitter's own
// communication parameters and the scrolling of long unit names.

#include "editor/Undo.h"
#include "model/Identification.h"
#include "shell/AdresaForm.h"
#include "support/EditorFixture.h"

#include <QFile>
#include <QTemporaryDir>

namespace {

// A Plain box shown by commands that need a configuration when none is set.
const char* const kNoConfiguration = "There has not been set any configuration of transmitter.";
// The first Warning, when the dialog leaves a pair other than the default.
const char* const kNotDefault = "Attention! You want to change the communication parameters to other than default.\r\n"
                                "Setting of wrong communication parameters may lose communication with the "
                                "transmitter!\r\nDo You really want to change the parameters?";
// The second Warning, after the change was confirmed.
const char* const kAfterPowerUp =
    "Changes is not valid immediately after writing the configuration, but after power down and power up!";

class PageCommands : public EditorFixture {
protected:
    // A configuration as a read leaves it: with the identification text the
    // undo rebuilds the model from.
    static void ShowRead(int type = kQ7842L20, int firmware = kFw190, const char* ident = "Q7842L20,firmware 1.90")
    {
        // The identification text is set before ShowDefault, as a read would leave it.
        ConfigRecord.IdentText.SetText(ident);
        ShowDefault(type, firmware);
        // Controls are enabled as after a read.
        F().EnableControls(true);
    }
    // Runs undo through the ZpetMnu action, as the menu does.
    static void Undo() { F().ZpetMnu->trigger(); }
};

TEST_F(PageCommands, UndoStepsBackThroughTheTenNewestStates)
{
    ShowRead();
    // Eleven edits from -149 to -139; each pushes the record before it, from -200 up to -140, and
    // the stack keeps only the ten newest, -149 .. -140.
    for (int i = 1; i <= 11; ++i)
        Edit(F().LOEdt, QString::number(-150 + i));
    ASSERT_EQ(ConfigRecord.RangeLow, -139);
    ASSERT_EQ(ConfigUndoCount, 10);
    // Cleared so the undo's own mark can be seen.
    UnsavedChanges = 0;

    for (int n = 1; n <= 10; ++n) {
        // The menu item stays enabled while a snapshot is left.
        EXPECT_TRUE(F().ZpetMnu->isEnabled()) << n;
        Undo();
        EXPECT_EQ(ConfigUndoCount, 10 - n); // the redisplay pushes nothing
    }
    // The oldest state, before the first edit, was lost.
    EXPECT_EQ(ConfigRecord.RangeLow, -149);
    EXPECT_EQ(F().LOEdt->text(), " -149");
    EXPECT_FALSE(F().ZpetMnu->isEnabled());
    EXPECT_EQ(UnsavedChanges, 1); // the pages hold another configuration than before
    // Both guard counters are back to 0 after the replays.
    EXPECT_EQ(ConfigLoading, 0);
    EXPECT_EQ(UndoReplaying, 0);

    // With nothing left the record is shown as it is, and nothing changed.
    UnsavedChanges = 0;
    Undo();
    EXPECT_EQ(ConfigRecord.RangeLow, -149);
    EXPECT_EQ(UnsavedChanges, 0);
}

TEST_F(PageCommands, UndoOfALoadBringsBackTheModelAndItsControls)
{
    ShowRead(); // two comparators, on
    // The read configuration, kept to compare with after the undo.
    const TConfigRecord read = ConfigRecord;

    // A file of a model without comparators, at older firmware.
    SetDefaultConfig(kQ7731H10, 0, kFw160);
    ConfigRecord.IdentText.SetText("Q7731H10,firmware 1.60");
    // The other model's record is turned into bytes and written as a file below.
    const TConfigRecord::Bytes bytes = ConfigRecord.ToBytes();
    // The read record is put back, so the load's snapshot holds it.
    ConfigRecord = read;
    QTemporaryDir dir;
    const QString path = dir.filePath("other.qdf");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()));
    file.close();

    MessageBoxScript boxes;
    boxes.Answer(mrOk);
    ASSERT_TRUE(F().DiskLoadPom(path, false));
    ASSERT_EQ(RVCVar.TypeIndex, kQ7731H10);
    // The loaded model has no comparators, so MC1EnbCBx is disabled; NPDefaultBtn is disabled as
    // well.
    EXPECT_FALSE(F().MC1EnbCBx->isEnabled());
    EXPECT_FALSE(F().NPDefaultBtn->isEnabled());

    // Undo restores the record and rebuilds model and firmware from its identification text.
    Undo();
    EXPECT_TRUE(ConfigRecord == read);
    EXPECT_EQ(RVCVar.TypeIndex, kQ7842L20);
    EXPECT_EQ(RVCVar.FirmwareIndex, kFw190);
    EXPECT_EQ(Tag(F().MC1EnbCBx), 1);
    EXPECT_TRUE(F().MC1EnbCBx->isEnabled());
    EXPECT_TRUE(F().MC1EnbCBx->isChecked());
    EXPECT_TRUE(F().MC2EnbCBx->isChecked());
    EXPECT_TRUE(F().ROLEdt->isEnabled());
    EXPECT_TRUE(F().NPDefaultBtn->isEnabled());
    EXPECT_EQ(F().ROLEdt->text(), " 4");
    // The load had pushed one snapshot, and the undo took it.
    EXPECT_EQ(ConfigUndoCount, 0);
    EXPECT_FALSE(F().ZpetMnu->isEnabled());
}

TEST_F(PageCommands, SetDefaultConfigurationAsksAndCanBeUndone)
{
    ShowRead();
    Edit(F().LOEdt, "-100");
    const TConfigRecord edited = ConfigRecord;
    ConfigUndoCount = 0;
    UnsavedChanges = 0;
    // The Output page is shown first, so the switch to the Input page can be seen.
    F().Zalozka->ShowPage(F().TabSheet11);

    MessageBoxScript boxes;
    // No answers the first trigger, Yes the second.
    boxes.Answer(mrNo).Answer(mrYes);
    F().ZaklKonfigMnu->trigger();
    // Declined: the record is unchanged and nothing is pushed.
    EXPECT_TRUE(ConfigRecord == edited);
    EXPECT_EQ(ConfigUndoCount, 0);

    F().ZaklKonfigMnu->trigger();
    ASSERT_EQ(boxes.ShownBoxes().size(), 2u);
    EXPECT_EQ(boxes.ShownBoxes()[0].kind, TMsgKind::Confirmation);
    EXPECT_EQ(boxes.Texts()[0], "Do you really want to pre-set default configuration? ");
    // RangeLow takes the default of the input range with code 11.
    EXPECT_EQ(ConfigRecord.RangeLow, InputRange(InputRangeIndexByCode(11))->Defaults.RangeLow);
    EXPECT_NE(ConfigRecord.RangeLow, -100);
    EXPECT_EQ(F().Zalozka->currentWidget(), F().TabSheet6);
    EXPECT_EQ(UnsavedChanges, 1); // the edited configuration is gone
    ASSERT_EQ(ConfigUndoCount, 1);
    // The snapshot holds the edited configuration.
    EXPECT_TRUE(ConfigUndoStack[0] == edited);
    EXPECT_EQ(NoConfiguration, 0);
    EXPECT_TRUE(F().DiskSaveBtn->isEnabled()); // the operation's ending unlocked the window
}

TEST_F(PageCommands, OrderingCodeAfterTheFormIsCollected)
{
    {
        MessageBoxScript boxes;
        boxes.Answer(mrOk);
        // Called directly before any configuration: a Plain box and no code.
        F().ConfigRetMnuClick(F().ConfigRetMnu); // no input range yet
        EXPECT_EQ(boxes.Texts(), QStringList{kNoConfiguration});
        EXPECT_EQ(boxes.ShownBoxes()[0].kind, TMsgKind::Plain);
    }
    ShowRead();
    {
        MessageBoxScript boxes;
        boxes.Answer(mrOk);
        F().ConfigRetMnu->trigger();
        ASSERT_EQ(boxes.ShownBoxes().size(), 1u);
        EXPECT_EQ(boxes.ShownBoxes()[0].kind, TMsgKind::Plain);
        EXPECT_FALSE(boxes.Texts()[0].isEmpty());
        // The one box shows the text BuildOrderingCode returns.
        EXPECT_EQ(boxes.Texts()[0], BuildOrderingCode());
    }
    {
        // A wrong entry shows its own message and nothing more.
        MessageBoxScript boxes;
        boxes.Answer(mrOk);
        // A format error in LOEdt stops the command at its own box.
        F().LOEdt->setText("x");
        F().ConfigRetMnu->trigger();
        EXPECT_EQ(boxes.Texts(), QStringList{"Incorrect Format of the Value: lower range value."});
    }
}

TEST_F(PageCommands, DefaultParametersAreAChangeThatCanBeUndone)
{
    ShowRead();
    const TConfigRecord defaults = ConfigRecord;
    MessageBoxScript none;
    // Moving the output start to 3 makes the record differ from the defaults.
    Edit(F().ROLEdt, "3");
    ASSERT_FALSE(ConfigRecord == defaults);
    const TConfigRecord edited = ConfigRecord;
    ConfigUndoCount = 0;
    UnsavedChanges = 0;

    // The button restores the default output parameters and shows them again, with one snapshot of
    // the edited record.
    F().NPDefaultBtn->click();
    EXPECT_TRUE(ConfigRecord == defaults);
    EXPECT_EQ(F().ROLEdt->text(), " 4");
    EXPECT_EQ(F().NPSatLoEdt->text(), " 3.8");
    EXPECT_EQ(UnsavedChanges, 1);
    ASSERT_EQ(ConfigUndoCount, 1);
    EXPECT_TRUE(ConfigUndoStack[0] == edited);

    // Parameters that are the defaults already: no change.
    UnsavedChanges = 0;
    // Already at the defaults: no mark and no snapshot.
    F().NPDefaultBtn->click();
    EXPECT_EQ(UnsavedChanges, 0);
    EXPECT_EQ(ConfigUndoCount, 1);
}

TEST_F(PageCommands, CommunicationParametersOtherThanDefaultAreConfirmed)
{
    struct TCase {
        const char* what;
        uint8_t recordAddr, recordBaud; // the record's pair before
        int dialog;                     // the dialog's answer
        uint8_t addr, baud;             // the pair it leaves
        std::vector<int> answers;       // to the warnings
        QStringList texts;
        bool stored;
    };
    {
        // No configuration, no dialog.
        bool opened = false;
        // Comma operator: records the call, then returns mrOk.
        F().AdresaFormAnswer = [&] { return opened = true, int(mrOk); };
        MessageBoxScript boxes;
        boxes.Answer(mrOk);
        // Without a configuration the box is shown and the dialog is never opened.
        F().AdresaBtnClick(F().AdresaBtn);
        EXPECT_FALSE(opened);
        EXPECT_EQ(boxes.Texts(), QStringList{kNoConfiguration});
    }
    // The pair 192 / 15 needs no warning; cancelling keeps the record even though the dialog
    // changed the pair; a return to 192 / 15 is stored at once; any other pair asks first and,
    // once confirmed, shows the power-up note.
    const TCase cases[] = {
        {"cancelled", 192, 15, mrCancel, 193, 7, {}, {}, false},
        {"default kept", 192, 15, mrOk, 192, 15, {}, {}, false},
        {"back to the default", 193, 7, mrOk, 192, 15, {}, {}, true},
        {"other declined", 192, 15, mrOk, 193, 15, {mrNo}, {kNotDefault}, false},
        {"other confirmed", 192, 15, mrOk, 65, 7, {mrYes, mrOk}, {kNotDefault, kAfterPowerUp}, true},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        ShowRead();
        ConfigRecord.AddrParity = c.recordAddr;
        ConfigRecord.BaudCode = c.recordBaud;
        const TConfigRecord before = ConfigRecord;
        TTransmitterCommParams offered;
        // Records the pair offered to the dialog and writes the row's pair into
        // TransmitterCommParams, as the dialog would.
        F().AdresaFormAnswer = [&] {
            offered = TransmitterCommParams;
            TransmitterCommParams = {c.addr, c.baud};
            return c.dialog;
        };
        MessageBoxScript boxes;
        for (int answer : c.answers)
            boxes.Answer(answer);
        F().AdresaBtn->click();
        // The dialog is offered the record's pair.
        EXPECT_EQ(offered.AddrParity, c.recordAddr);
        EXPECT_EQ(offered.BaudCode, c.recordBaud);
        EXPECT_EQ(boxes.Texts(), c.texts);
        // Every box of this command is a Warning.
        for (const auto& box : boxes.ShownBoxes())
            EXPECT_EQ(box.kind, TMsgKind::Warning);
        EXPECT_EQ(ConfigRecord.AddrParity, c.stored ? c.addr : c.recordAddr);
        EXPECT_EQ(ConfigRecord.BaudCode, c.stored ? c.baud : c.recordBaud);
        EXPECT_EQ(UnsavedChanges, c.stored ? 1 : 0);
        EXPECT_EQ(ConfigUndoCount, c.stored ? 1 : 0);
        if (c.stored) {
            // The snapshot is the record as it was before the button.
            EXPECT_TRUE(ConfigUndoStack[0] == before);
        }
    }
    // Without the stand-in the dialog itself edits the pair.
    F().AdresaFormAnswer = {};
    // The pair the dialog starts from.
    TransmitterCommParams = {0x45, 20};
    // A zero timer fires once the modal loop of ExecAdresaForm runs, so it can click the dialog's
    // ZpetBtn from inside that loop.
    QTimer::singleShot(0, [] {
        EXPECT_TRUE(AdresaForm->isVisible());
        AdresaForm->ZpetBtn->click();
    });
    EXPECT_EQ(F().ExecAdresaForm(), mrOk);
    // After ZpetBtn the pair reads 0x05 and 15.
    EXPECT_EQ(TransmitterCommParams.AddrParity, 0x05);
    EXPECT_EQ(TransmitterCommParams.BaudCode, 15);
}

class UnitScrolling : public StartedProgram {
protected:
    // Each test runs on a started program; StartedProgram is given true.
    UnitScrolling() : StartedProgram(true) {}
};

TEST_F(UnitScrolling, LongUnitNamesMoveByOneCharacterEvery400Ms)
{
    TMainForm& f = *MainForm;
    // The first row of four labels gets an 8-character name, the second row a short one.
    for (QLabel* label : {f.PVjedn1Lbl, f.PVjedn2Lbl, f.PVjedn3Lbl, f.PVjedn4Lbl})
        label->setText("uSiemen ");
    for (QLabel* label : {f.PVjedn5Lbl, f.PVjedn6Lbl, f.PVjedn7Lbl, f.PVjedn8Lbl})
        label->setText("mA");
    // Tag 1 on PVjedn1Lbl lets the first row scroll; tag 0 on PVjedn5Lbl keeps the second row
    // still.
    SetTag(f.PVjedn1Lbl, 1);
    SetTag(f.PVjedn5Lbl, 0);

    // Nothing moves before 400 ms have passed.
    VirtualTime::Advance(399);
    EXPECT_EQ(f.PVjedn1Lbl->text(), "uSiemen ");
    // At 400 ms each first-row label moves its first character to the end.
    VirtualTime::Advance(1);
    for (QLabel* label : {f.PVjedn1Lbl, f.PVjedn2Lbl, f.PVjedn3Lbl, f.PVjedn4Lbl})
        EXPECT_EQ(label->text(), "Siemen u") << label->objectName().toStdString();
    // The second row, with tag 0, keeps "mA".
    EXPECT_EQ(f.PVjedn5Lbl->text(), "mA");
    VirtualTime::Advance(400);
    EXPECT_EQ(f.PVjedn4Lbl->text(), "iemen uS");
    // Eight steps of 400 ms in all bring the 8-character name back to its start.
    VirtualTime::Advance(400 * 6);
    EXPECT_EQ(f.PVjedn1Lbl->text(), "uSiemen ");

    // The second row moves by its own mark.
    SetTag(f.PVjedn1Lbl, 0);
    SetTag(f.PVjedn5Lbl, 1);
    VirtualTime::Advance(400);
    EXPECT_EQ(f.PVjedn1Lbl->text(), "uSiemen ");
    EXPECT_EQ(f.PVjedn8Lbl->text(), "Am");
}

} // namespace
