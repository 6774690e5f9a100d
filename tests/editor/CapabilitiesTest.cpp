// What a model and its firmware offer on the pages: the comparator, relay,
// output and filter controls, the operator's changes of the comparator
// controls, the error-signal list and the model picture.

#include "editor/ComparatorControls.h"
#include "editor/EntryChecks.h"
#include "support/EditorFixture.h"

#include <QImage>
#include <QPixmap>
#include <QTest>

namespace {

class Capabilities : public EditorFixture {
protected:
    // The Output page in a shown window, for the operator's clicks.
    void ShowOutputPage()
    {
        F().show();
        F().Zalozka->ShowPage(F().TabSheet11);
        QApplication::processEvents();
    }
    // A click on a check box's indicator.
    static void Click(QCheckBox* box) { QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2)); }
    static void Choose(QComboBox* list, int item)
    {
        list->setCurrentIndex(item);
        emit list->activated(item);
    }
    static bool HasColour(QWidget* widget, const QColor& colour)
    {
        const QImage image = widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixelColor(x, y) == colour)
                    return true;
        return false;
    }
};

struct TCapabilityCase {
    int type, firmware;
    bool enable1, ticked1, details1;
    bool errorCurrent1Enabled, errorCurrentTicked; // the boxes of both comparators ticked
    bool errorState1Enabled;
    int errorState1Item;
    bool enable2, relay1, relay2;
    bool outputParameters, outputRange, filter;
};

TEST_F(Capabilities, ControlsFollowTheModelAndItsFirmware)
{
    // Type 22 has no relays: its comparators show by the error current only.
    // Type 28 has both comparators on by default, so their relays serve them.
    // clang-format off
    const TCapabilityCase cases[] = {
        //        type    fw      en1   tick1  det1   ec1en  ecTick es1en  es1  en2    rel1   rel2   outPar outRng filter
        {kQ7842H10, kFw190, true, false, false, false, true,  false, -1, false, false, false, true,  true,  false},
        {kQ7842L20, kFw160, true, true,  true,  true,  false, false, -1, true,  false, false, false, false, false},
        {kQ7842L20, kFw170, true, true,  true,  true,  false, true,  0,  true,  false, false, false, false, false},
        {kQ7842L20, kFw185, true, true,  true,  true,  false, true,  0,  true,  false, false, true,  false, false},
        {kQ7842L20, kFw190, true, true,  true,  true,  false, true,  0,  true,  false, false, true,  true,  false},
        {kQ7842L20, kFw191, true, true,  true,  true,  false, true,  0,  true,  false, false, true,  true,  true},
        {kQ7731H10, kFw191, false, false, false, false, false, false, -1, false, false, false, true, true,  true},
    };
    // clang-format on
    for (const TCapabilityCase& c : cases) {
        SCOPED_TRACE(c.type * 100 + c.firmware);
        ShowDefault(c.type, c.firmware);
        TMainForm& f = F();
        EXPECT_EQ(f.MC1EnbCBx->isEnabled(), c.enable1);
        EXPECT_EQ(f.MC1EnbCBx->isChecked(), c.ticked1);
        for (QWidget* detail : std::initializer_list<QWidget*>{f.SL1Lbl, f.SL1Edt, f.PVjedn5Lbl, f.HS1Lbl, f.HS1Edt,
                                                               f.PVjedn6Lbl, f.MC1smyslLbl, f.MC1smyslCB})
            EXPECT_EQ(detail->isEnabled(), c.details1) << detail->objectName().toStdString();
        EXPECT_EQ(f.MC1ErrEnbCBx->isEnabled(), c.errorCurrent1Enabled);
        EXPECT_EQ(f.MC1ErrEnbCBx->isChecked(), c.errorCurrentTicked);
        EXPECT_EQ(f.MC2ErrEnbCBx->isChecked(), c.errorCurrentTicked);
        EXPECT_EQ(f.MC1ErrStateLbl->isEnabled(), c.errorState1Enabled);
        EXPECT_EQ(f.MC1ErrStateCB->isEnabled(), c.errorState1Enabled);
        EXPECT_EQ(f.MC1ErrStateCB->currentIndex(), c.errorState1Item);
        EXPECT_EQ(f.MC2ErrStateCB->currentIndex(), c.errorState1Item);
        EXPECT_EQ(f.MC1ErrStateCB->count(), 2); // an emptied list keeps its items
        EXPECT_EQ(f.MC2EnbCBx->isEnabled(), c.enable2);
        EXPECT_EQ(f.Ierr2Rele1CBx->isEnabled(), c.relay1);
        EXPECT_EQ(f.Ierr2Rele2CBx->isEnabled(), c.relay2);
        for (QWidget* control : std::initializer_list<QWidget*>{
                 f.NPSatLoLbl, f.NPSatLoEdt, f.NPSatLoUnitLbl, f.NPSatHiLbl, f.NPSatHiEdt, f.NPSatHiUnitLbl,
                 f.NPErrLoEdt, f.NPErrLoUnitLbl, f.NPErrHiEdt, f.NPErrHiUnitLbl, f.NPDefaultBtn})
            EXPECT_EQ(control->isEnabled(), c.outputParameters) << control->objectName().toStdString();
        for (QWidget* control :
             std::initializer_list<QWidget*>{f.ROLLbl, f.ROLEdt, f.ROLUnitLbl, f.ROHLbl, f.ROHEdt, f.ROHUnitLbl})
            EXPECT_EQ(control->isEnabled(), c.outputRange) << control->objectName().toStdString();
        for (QWidget* control : std::initializer_list<QWidget*>{f.InpFilterGB, f.InpFilter50RBtn, f.InpFilter60RBtn})
            EXPECT_EQ(control->isEnabled(), c.filter) << control->objectName().toStdString();
        // Nothing of this is a change.
        EXPECT_EQ(UnsavedChanges, 0);
        EXPECT_EQ(ConfigUndoCount, 0);
    }
}

// An operation on a connected transmitter of another model gives the
// controls that model's rules for a while; when it ends without taking that
// model, the pages' configuration is what it was.
TEST_F(Capabilities, AnotherModelInBetweenChangesNothing)
{
    ShowDefault(); // both comparators on
    ConfigRecord.CompFlags = 0x13;
    ShowRecord();
    const TConfigRecord shown = ConfigRecord;
    RVCPomVar.TypeIndex = kQ7731H10;
    RVCPomVar.FirmwareIndex = kFw170;
    F().ApplyModelCapabilities(kQ7731H10, kFw170);
    ASSERT_FALSE(F().MC1EnbCBx->isChecked());
    F().RestorePagesModel();
    EXPECT_TRUE(ConfigRecord == shown);
    EXPECT_EQ(UnsavedChanges, 0);
    EXPECT_EQ(ConfigUndoCount, 0);
    EXPECT_TRUE(F().MC1EnbCBx->isChecked());
    EXPECT_TRUE(F().MC2EnbCBx->isChecked());
    EXPECT_TRUE(F().MC1ErrEnbCBx->isChecked());
    EXPECT_TRUE(F().SL2Edt->isEnabled());
    EXPECT_EQ(F().SL1Edt->text(), EntryTextG(shown.Comp1Level, 5));
}

TEST_F(Capabilities, OutputTestValuesAreInTheOutputsDisplayUnit)
{
    const struct {
        int type;
        const char *value1, *value2, *value3;
    } cases[] = {{kQ7842L20, " 4", " 12", " 20"}, {kQ7842L50, " 0", " 5", " 10"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        F().ApplyModelCapabilities(c.type, kFw190);
        EXPECT_EQ(F().TPrHodn1Edt->text(), c.value1);
        EXPECT_EQ(F().TPrHodn2Edt->text(), c.value2);
        EXPECT_EQ(F().TPrHodn3Edt->text(), c.value3);
    }
}

// Default Parameters needs firmware 181 or later: the unlock after an
// operation, or a lock while the model arrives, must not enable it below.
TEST_F(Capabilities, DefaultParametersButtonFollowsFirmwareThroughLockAndUnlock)
{
    const struct {
        int firmware;
        bool enabled;
    } cases[] = {{kFw180, false}, {kFw185, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.firmware);
        ShowDefault(kQ7842L20, c.firmware);
        F().EnableControls(false);
        F().ApplyModelCapabilities(kQ7842L20, c.firmware);
        EXPECT_FALSE(F().NPDefaultBtn->isEnabled());
        F().EnableControls(true);
        EXPECT_EQ(F().NPDefaultBtn->isEnabled(), c.enabled);
    }
    // No configuration, no button.
    NoConfiguration = 1;
    F().ApplyModelCapabilities(kQ7842L20, kFw190);
    EXPECT_FALSE(F().NPDefaultBtn->isEnabled());
    F().EnableControls(true);
    EXPECT_FALSE(F().NPDefaultBtn->isEnabled());
}

// Relay 1 serves comparator 1 or the error signalling; comparator 2 works
// only behind comparator 1. Every toggle of the operator is one change with
// one snapshot.
TEST_F(Capabilities, ComparatorAndRelayBoxesFollowEachOther)
{
    ShowDefault(); // both comparators on, firmware 190
    ShowOutputPage();
    TMainForm& f = F();
    ASSERT_TRUE(f.MC1EnbCBx->isChecked());
    EXPECT_FALSE(f.Ierr2Rele1CBx->isEnabled());

    Click(f.MC1EnbCBx);
    EXPECT_FALSE(f.MC1EnbCBx->isChecked());
    EXPECT_FALSE(f.MC2EnbCBx->isChecked());
    EXPECT_FALSE(f.MC2EnbCBx->isEnabled());
    EXPECT_FALSE(f.SL1Edt->isEnabled());
    EXPECT_FALSE(f.MC1ErrEnbCBx->isEnabled());
    EXPECT_TRUE(f.Ierr2Rele1CBx->isEnabled());
    EXPECT_TRUE(f.Ierr2Rele2CBx->isEnabled());
    EXPECT_EQ(ConfigRecord.CompFlags, 0x00);
    EXPECT_EQ(UnsavedChanges, 1);
    ASSERT_EQ(ConfigUndoCount, 1);
    EXPECT_EQ(ConfigUndoStack[0].CompFlags, 0x03);

    Click(f.Ierr2Rele1CBx);
    EXPECT_TRUE(f.Ierr2Rele1CBx->isChecked());
    EXPECT_EQ(ConfigRecord.CompFlags, 0x04);
    EXPECT_EQ(ConfigUndoCount, 2);

    // The space bar toggles the box once, and the logic runs once with the
    // state the box takes.
    QTest::keyClick(f.MC1EnbCBx, Qt::Key_Space);
    EXPECT_TRUE(f.MC1EnbCBx->isChecked());
    EXPECT_FALSE(f.Ierr2Rele1CBx->isChecked());
    EXPECT_FALSE(f.Ierr2Rele1CBx->isEnabled());
    EXPECT_TRUE(f.MC2EnbCBx->isEnabled());
    EXPECT_FALSE(f.MC2EnbCBx->isChecked());
    EXPECT_TRUE(f.SL1Edt->isEnabled());
    EXPECT_EQ(ConfigRecord.CompFlags, 0x01);
    EXPECT_EQ(ConfigUndoCount, 3);
    EXPECT_EQ(ConfigUndoStack[0].CompFlags, 0x04);

    Click(f.MC2EnbCBx);
    EXPECT_TRUE(f.MC2EnbCBx->isChecked());
    EXPECT_FALSE(f.Ierr2Rele2CBx->isEnabled());
    Click(f.MC2ErrEnbCBx);
    EXPECT_EQ(ConfigRecord.CompFlags, 0x23);
    EXPECT_EQ(ConfigUndoCount, 5);

    // A box the program sets runs nothing.
    f.MC1ErrEnbCBx->setChecked(true);
    EXPECT_EQ(ConfigUndoCount, 5);
    EXPECT_EQ(ConfigRecord.CompFlags, 0x23);
}

TEST_F(Capabilities, GroupTitleShowsWhetherTheComparatorIsAvailable)
{
    const QColor navy(0, 0, 128);
    const QColor grey(128, 128, 128);
    ShowDefault();
    ShowOutputPage();
    EXPECT_TRUE(HasColour(F().DtMC2GB, navy));
    Click(F().MC1EnbCBx);
    EXPECT_FALSE(HasColour(F().DtMC2GB, navy));
    EXPECT_TRUE(HasColour(F().DtMC2GB, grey));
    EXPECT_TRUE(HasColour(F().DtMC1GB, navy));
    // The title only: the group's labels keep their colour.
    Click(F().MC1EnbCBx);
    EXPECT_FALSE(HasColour(F().SL1Lbl, navy));
    EXPECT_FALSE(HasColour(F().MC1EnbCBx, navy));

    ShowDefault(kQ7731H10);
    EXPECT_FALSE(HasColour(F().DtMC1GB, navy));
    EXPECT_FALSE(HasColour(F().DtMC2GB, navy));
}

TEST_F(Capabilities, ListChoicesAreChangesWithOneSnapshot)
{
    ShowDefault();
    Edit(F().HS1Edt, "10");
    ConfigUndoCount = 0;
    UnsavedChanges = 0;

    Choose(F().MC1smyslCB, 1); // " Reverse"
    EXPECT_EQ(ConfigRecord.Comp1Hyst, -10);
    EXPECT_EQ(F().HS1Edt->text(), " 10");
    EXPECT_EQ(Tag(F().MC1smyslCB), 1);
    EXPECT_EQ(UnsavedChanges, 1);
    ASSERT_EQ(ConfigUndoCount, 1);
    EXPECT_EQ(ConfigUndoStack[0].Comp1Hyst, 10);

    Choose(F().MC1smyslCB, 1); // the same item again
    EXPECT_EQ(ConfigUndoCount, 1);

    Choose(F().MC2ErrStateCB, 1); // " Switch On"
    EXPECT_EQ(ConfigRecord.CompFlags & 0x80, 0x80);
    EXPECT_EQ(Tag(F().MC2ErrStateCB), 1);
    EXPECT_EQ(ConfigUndoCount, 2);
    EXPECT_EQ(ConfigUndoStack[0].CompFlags & 0x80, 0);
}

TEST_F(Capabilities, ErrorSignalListHasALinePerReportedError)
{
    const struct {
        int bits;
        QStringList lines;
    } cases[] = {
        {0x41, {" 1 - Sensor Incorrectly Connected or Faulty", " 7 - Limit Comparator Current Signaling"}},
        {0x0C, {" 3 - EEPROM Error (Write Error)", " 4 - EEPROM Error (CRC Error)"}},
        {0x32,
         {" 2 - Primary Variable out of the Input Range", " 5 - Misconfiguration (Incorrect Connection Code)",
          " 6 - Internal Error (Divide by Zero)"}},
        {0x80, {}},
        {0x00, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bits);
        F().FillErrorSignalList(uint8_t(c.bits));
        QStringList lines;
        for (int k = 0; k < F().SignChybyCB->count(); ++k)
            lines << F().SignChybyCB->itemText(k);
        EXPECT_EQ(lines, c.lines);
        EXPECT_EQ(F().SignChybyCB->currentIndex(), c.lines.isEmpty() ? -1 : 0);
    }
}

TEST_F(Capabilities, ModelPictureIsCentredOrNotAvailable)
{
    TMainForm& f = F();
    QPixmap picture(100, 60);
    picture.fill(Qt::red);
    f.Q7842L2_Img->setPixmap(picture); // type 28's picture
    f.TypObrPnl->resize(281, 281);

    f.ShowModelPicture(kQ7842L20);
    EXPECT_FALSE(f.PrevObrImg->isHidden());
    EXPECT_EQ(f.PrevObrImg->pixmap().size(), QSize(100, 60));
    EXPECT_EQ(f.PrevObrImg->geometry(), QRect(90, 110, 100, 60)); // halves rounded toward zero
    EXPECT_EQ(f.TypObrPnl->text(), QString());

    // A model whose picture has no image, and types outside the table.
    for (int type : {kQ7842H10, 0, 42}) {
        SCOPED_TRACE(type);
        f.ShowModelPicture(kQ7842L20);
        f.ShowModelPicture(uint8_t(type));
        EXPECT_TRUE(f.PrevObrImg->isHidden());
        EXPECT_EQ(f.TypObrPnl->text(), "Picture not Available");
    }
}

} // namespace
