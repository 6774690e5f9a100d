// Showing a configuration on the pages: formats, the checks that declare a
// record corrupt, the default configuration in its place, and the lists and
// undo push the display relies on.

#include "editor/ConfigDisplay.h"
#include "editor/MainForm_undo.h"
#include "model/Definice.h"
#include "model/LinTabulky.h"
#include "model/ModelTables.h"
#include "model/OutputCalibration.h"
#include "platform/Controls.h"
#include "platform/NumberFormat.h"
#include "shell/MainForm.h"
#include "support/EditorFixture.h"
#include "support/MessageBoxScript.h"

#include <QImage>
#include <cmath>
#include <gtest/gtest.h>

namespace {

// Tests of ShowConfigOnForm, which writes ConfigRecord into the pages and returns true when it
// judged the record corrupt, showed kCorrupt in an error box and put the default configuration in
// its place. UseDefault prepares a default record for a model and firmware; each test spoils one
// field, shows the record and checks the texts, Tags and visibility left behind. Showing a sound
// record raises no box, marks no unsaved change and pushes no undo. The range and connection lists
// with their combo maps, the ten-slot undo stack, the output range bar, long unit names and the
// filter buttons are tested here too.
const char* const kCorrupt =
    "Transmitter configuration corrupt. Last writing probably not successful. Default configuration will be "
    "pre-set!";

class DisplayTest : public EditorFixture {};

TEST_F(DisplayTest, StartUpLeavesTheListsWithoutSelection)
{
    EXPECT_GT(F().ZaklRozsahCB->count(), 0); // filled for type 1
    EXPECT_EQ(F().ZaklRozsahCB->currentIndex(), -1);
    EXPECT_EQ(Tag(F().ZaklRozsahCB), -100);
    EXPECT_EQ(F().PripojeniCB->currentIndex(), -1);
    EXPECT_EQ(Tag(F().PripojeniCB), -100);
    EXPECT_EQ(F().MC1smyslCB->currentIndex(), -1);
    EXPECT_EQ(F().MC2smyslCB->currentIndex(), -1);
    // Before any record is shown, the unit label holds the name of unit 0.
    EXPECT_EQ(F().PVjedn1Lbl->text().trimmed(), UnitName(0));
}

// The texts that each output range field and label must show for one model.
struct TOutputCase {
    int type;
    const char *start, *end, *satLow, *satHigh, *errLow, *errHigh, *toolsLow, *toolsHigh, *unit;
};

TEST_F(DisplayTest, DefaultConfigurationOfEachOutputRange)
{
    // For 4..20 mA the saturation limits are 3.8 and 20.5 and the error outputs 3.5 and 22. The
    // 0..10 V range halves the upper margins to 10.25 and 11.
    const TOutputCase cases[] = {
        {kQ7842L20, " 4", " 20", " 3.8", " 20.5", " 3.5", " 22", "4 mA", "20 mA", "mA"},
        {kQ7842L40, " 0", " 20", " 0", " 20.5", " 0", " 22", "0 mA", "20 mA", "mA"},
        {kQ7842L50, " 0", " 10", " 0", " 10.25", " 0", " 11", "0 V", "10 V", "V"},
    };
    for (const TOutputCase& c : cases) {
        SCOPED_TRACE(c.type);
        MessageBoxScript boxes;
        UseDefault(c.type, kFw195);
        EXPECT_FALSE(F().ShowConfigOnForm());
        EXPECT_EQ(F().ROLEdt->text(), c.start);
        EXPECT_EQ(F().ROHEdt->text(), c.end);
        EXPECT_EQ(F().NPSatLoEdt->text(), c.satLow);
        EXPECT_EQ(F().NPSatHiEdt->text(), c.satHigh);
        EXPECT_EQ(F().NPErrLoEdt->text(), c.errLow);
        EXPECT_EQ(F().NPErrHiEdt->text(), c.errHigh);
        EXPECT_EQ(F().VystPrPrb1Lbl->text(), c.toolsLow);
        EXPECT_EQ(F().VystPrPrb2Lbl->text(), c.toolsHigh);
        for (QLabel* unit : {F().NPSatLoUnitLbl, F().NPErrHiUnitLbl, F().ROHUnitLbl, F().OVal3UnitLbl})
            EXPECT_EQ(unit->text(), c.unit);
        // The output range label contains the description of the model's output range.
        EXPECT_TRUE(F().OutRangeLbl->text().contains(OutputRangeOfType(c.type)->Description.Text()));
        EXPECT_TRUE(boxes.ShownBoxes().empty());
    }
    // OutputSpan is left by the last case, 0..10 V, so it is 10.
    EXPECT_DOUBLE_EQ(OutputSpan, 10.0);

    // The Input page of the default (R11, four-wire connection).
    EXPECT_TRUE(F().ZaklRozsahCB->currentText().contains("R11"));
    // Once a record is shown, each list's Tag follows its selected index.
    EXPECT_EQ(Tag(F().ZaklRozsahCB), F().ZaklRozsahCB->currentIndex());
    EXPECT_TRUE(F().PripojeniCB->currentText().contains("C3"));
    EXPECT_EQ(Tag(F().PripojeniCB), F().PripojeniCB->currentIndex());
    EXPECT_EQ(F().LOEdt->text(), " -200");
    EXPECT_EQ(F().HIEdt->text(), " 850");
    EXPECT_EQ(F().LOEEdt->text(), " 0");
    EXPECT_EQ(F().DampEdt->text(), " 4.0");
    EXPECT_EQ(F().RCEdt->text(), " 0.000");
    EXPECT_EQ(F().RC8_2Edt->text(), " 0.000");
    EXPECT_EQ(F().TemperCJEdt->text(), " 0.0");
    EXPECT_TRUE(F().IErrHighRBtn->isChecked());
    EXPECT_EQ(Tag(F().IErrLowRBtn), 2);
    EXPECT_TRUE(F().InpFilter50RBtn->isChecked());
    EXPECT_EQ(Tag(F().InpFilter50RBtn), 1);
    // Range 11 uses the factory table, so LinearBtn stays disabled with Tag 0, and the user-table
    // box and the three groups below are hidden.
    EXPECT_FALSE(F().LinearBtn->isEnabledTo(F().TabSheet6));
    EXPECT_EQ(Tag(F().LinearBtn), 0);
    EXPECT_TRUE(F().FRUsrLinCBx->isHidden());
    EXPECT_TRUE(F().RCGB->isHidden());
    EXPECT_TRUE(F().RC8GB->isHidden());
    EXPECT_TRUE(F().KompenzGB->isHidden());
    EXPECT_EQ(F().PVjedn1Lbl->text(), UnitName(32));
    EXPECT_EQ(F().PVjedn8Lbl->text(), UnitName(32));
}

TEST_F(DisplayTest, ShowsTheRecordsValuesWithoutMarkingAChange)
{
    MessageBoxScript boxes;
    UseDefault(kQ7842L20, kFw195);
    TConfigRecord& r = ConfigRecord;
    r.Damping = -4.0;
    // 40.03 is accepted here, while the corrupt-record cases reject 40.05.
    r.LeadRes1 = 40.03;
    r.LeadRes2 = 1.5;
    // Connection 8 shows RC8GB and hides RCGB; RCEdt and RC8_1Edt both show lead 1.
    r.ConnCode = 8;
    r.CjTemp = 12.34;
    r.SerialNumber = 123;
    r.ChangeDate = 36219.9;
    r.InputFilter = 0x01;
    r.Flags |= 0x80;
    r.UserNote.SetText("note  ");
    r.AddrParity = 0xFF;             // never checked
    r.CompFlags = 0x01;              // comparator 2 off:
    r.Comp2Level = 900;              // its bad level becomes the range default
    r.OutGain = 1.0625;
    r.OutOffset = -0.0625;

    EXPECT_FALSE(F().ShowConfigOnForm());
    EXPECT_TRUE(boxes.ShownBoxes().empty());
    EXPECT_EQ(UnsavedChanges, 0);
    EXPECT_EQ(ConfigUndoCount, 0);

    EXPECT_EQ(F().DampEdt->text(), " 4.0");
    // The default checks IErrHighRBtn and tags IErrLowRBtn 2; this record checks IErrLowRBtn with
    // Tag 1, and the damping is shown without its sign.
    EXPECT_TRUE(F().IErrLowRBtn->isChecked());
    EXPECT_EQ(Tag(F().IErrLowRBtn), 1);
    EXPECT_EQ(F().RCEdt->text(), " 40.030");
    EXPECT_EQ(F().RC8_1Edt->text(), " 40.030");
    EXPECT_EQ(F().RC8_2Edt->text(), " 1.500");
    EXPECT_TRUE(F().RCGB->isHidden());
    EXPECT_FALSE(F().RC8GB->isHidden());
    // 12.34 is shown with one decimal.
    EXPECT_EQ(F().TemperCJEdt->text(), " 12.3");
    EXPECT_EQ(F().VyrCislo11Lbl->text(), "00000123");
    EXPECT_EQ(F().HodDatZmenLbl->text(), "");
    EXPECT_TRUE(F().InpFilter60RBtn->isChecked());
    EXPECT_EQ(Tag(F().InpFilter50RBtn), 2);
    EXPECT_TRUE(F().EdtDisableCBx->isChecked());
    EXPECT_EQ(F().UsrLabelEdt->text(), "note");
    EXPECT_DOUBLE_EQ(r.Comp2Level, InputRange(InputRangeIndexByCode(11))->Defaults.Comp2Level);
    // With this gain and offset the shown output start moves from the default 4 to 3, the end
    // stays 20, and the bar label follows.
    EXPECT_EQ(F().ROLEdt->text(), " 3");
    EXPECT_EQ(F().ROHEdt->text(), " 20");
    EXPECT_EQ(F().VystPrPrb1Lbl->text(), "3 mA");

    r.SerialNumber = NoSerialNumber;
    r.ChangeDate = 40000.5;
    // ShowInfoPage refreshes only the info labels, so the changed serial number and change date
    // show without a full display.
    F().ShowInfoPage();
    EXPECT_EQ(F().VyrCislo11Lbl->text(), "-00000100");
    EXPECT_EQ(F().HodDatZmenLbl->text(), "6.7.2009 12:00:00");
}

TEST_F(DisplayTest, FirmwareBelow190ShowsTheNominalOutputAndOneLeadResistance)
{
    MessageBoxScript boxes;
    UseDefault(kQ7842L20, kFw185);
    ConfigRecord.ConnCode = 8;
    ConfigRecord.LeadRes2 = 99; // not carried by this firmware: not checked
    EXPECT_FALSE(F().ShowConfigOnForm());
    // Older firmware leaves the output range fields empty and labels the nominal 4 and 20 mA
    // instead. Connection 8 uses the single RC group, and RC8_2Edt stays empty.
    EXPECT_EQ(F().ROLEdt->text(), "");
    EXPECT_EQ(F().ROHEdt->text(), "");
    EXPECT_EQ(F().VystPrPrb1Lbl->text(), "4 mA");
    EXPECT_EQ(F().VystPrPrb2Lbl->text(), "20 mA");
    EXPECT_EQ(F().RC8_2Edt->text(), "");
    EXPECT_FALSE(F().RCGB->isHidden());
    EXPECT_TRUE(F().RC8GB->isHidden());
}

TEST_F(DisplayTest, FactoryRangeWithAForeignTableGetsItsFactoryTableBack)
{
    MessageBoxScript boxes;
    boxes.Answer(mrOk);
    UseDefault(kQ7842L20, kFw195);
    ConfigRecord.LinCoef[0][3] += 1.0;
    // A changed coefficient of factory range 11 brings one warning box and the standard table
    // back. The call still returns false and LinearBtn stays disabled.
    EXPECT_FALSE(F().ShowConfigOnForm());
    ASSERT_EQ(boxes.Texts().size(), 1);
    EXPECT_EQ(boxes.ShownBoxes()[0].kind, TMsgKind::Warning);
    EXPECT_TRUE(boxes.Texts()[0].startsWith("Attention! Linearization table or cold junction compensation table"));
    EXPECT_TRUE(IsStdLinTableInConfig(11));
    EXPECT_FALSE(F().LinearBtn->isEnabledTo(F().TabSheet6));
}

TEST_F(DisplayTest, CorruptRecordIsReplacedByTheDefaultConfiguration)
{
    struct TCase {
        const char* what;
        void (*spoil)(TConfigRecord&);
    };
    // Each spoil is just past a limit. Damping 0.499 is below 0.5, cold junction 150.2 is above
    // 150, and the correction is 1.002 times 5 % of 1054. RangeLow -203 lies below the table's
    // -202, and level 900 lies above 852. Level 1 is checked even when only the comparator 2 bit
    // is set.
    const TCase cases[] = {
        {"baud code 2", [](TConfigRecord& r) { r.BaudCode = 2; }},
        {"lead resistance 40.05", [](TConfigRecord& r) { r.LeadRes1 = 40.05; }},
        {"damping 0.499", [](TConfigRecord& r) { r.Damping = 0.499; }},
        {"cold junction 150.2", [](TConfigRecord& r) { r.CjTemp = 150.2; }},
        {"correction above 5 %", [](TConfigRecord& r) { r.CorrHigh = 1.002 * 0.05 * 1054; }},
        {"lower range value below the table", [](TConfigRecord& r) { r.RangeLow = -203; }},
        {"comparator 2 on, level outside", [](TConfigRecord& r) { r.CompFlags = 0x03, r.Comp2Level = 900; }},
        {"only comparator 2 on, level 1 outside", [](TConfigRecord& r) { r.CompFlags = 0x02, r.Comp1Level = 900; }},
        {"range the model does not list", [](TConfigRecord& r) { r.RangeCode = 71; }},
        {"connection the range does not allow", [](TConfigRecord& r) { r.ConnCode = 6; }},
        {"display scale of another range", [](TConfigRecord& r) { r.DisplayScale = 1.0; }},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        MessageBoxScript boxes;
        boxes.Answer(mrOk);
        UseDefault(kQ7842L20, kFw195);
        // The default is copied before spoiling so it can be compared after the display replaces
        // the record.
        const TConfigRecord defaults = ConfigRecord;
        // The note must vanish, which shows the whole record was replaced, not just the bad field.
        ConfigRecord.UserNote.SetText("mine");
        c.spoil(ConfigRecord);

        EXPECT_TRUE(F().ShowConfigOnForm());
        EXPECT_EQ(boxes.Texts(), QStringList{kCorrupt});
        EXPECT_EQ(boxes.ShownBoxes()[0].kind, TMsgKind::Error);
        EXPECT_TRUE(ConfigRecord == defaults);
        // The pages show the default, to the end.
        EXPECT_EQ(F().UsrLabelEdt->text(), "");
        EXPECT_EQ(F().DampEdt->text(), " 4.0");
        EXPECT_EQ(F().NPErrHiEdt->text(), " 22");
    }
}

TEST_F(DisplayTest, RecordThatStaysCorruptShowsTheBoxOnce)
{
    // No default configuration can be made without a known type.
    {
        MessageBoxScript boxes;
        boxes.Answer(mrOk);
        UseDefault(kQ7842L20, kFw195);
        ConfigRecord.BaudCode = 2;
        // TypeIndex 0 leaves no model to build a default from. The spoiled record stays, baud code
        // 2 included, and the box appears once.
        RVCVar.TypeIndex = 0;
        EXPECT_TRUE(F().ShowConfigOnForm());
        EXPECT_EQ(boxes.Texts(), QStringList{kCorrupt});
        EXPECT_EQ(ConfigRecord.BaudCode, 2);
    }
    // The default configuration itself fails: its range is not offered.
    {
        MessageBoxScript boxes;
        boxes.Answer(mrOk);
        UseDefault(kQ7842L20, kFw195);
        // With range 11 removed from the model's list, the default itself fails its check, and the
        // box still appears only once.
        TransmitterTypeTable[kQ7842L20].AllowedRanges.Remove(11);
        EXPECT_TRUE(F().ShowConfigOnForm());
        EXPECT_EQ(boxes.Texts(), QStringList{kCorrupt});
    }
}

TEST_F(DisplayTest, CustomerRangesAndTheirDisplayScale)
{
    MessageBoxScript boxes;
    const int r72 = InputRangeIndexByCode(72);
    // The third argument starts from customer range 72, which is then the only entry in the range
    // list.
    UseDefault(kQ7842L21, kFw195, r72);
    EXPECT_FALSE(F().ShowConfigOnForm());
    ASSERT_EQ(F().ZaklRozsahCB->count(), 1);
    EXPECT_TRUE(F().ZaklRozsahCB->currentText().contains("R72"));
    EXPECT_FALSE(F().FRUsrLinCBx->isHidden());
    EXPECT_FALSE(F().FRUsrLinCBx->isChecked()); // the factory table
    EXPECT_FALSE(F().LinearBtn->isEnabledTo(F().TabSheet6));

    // A coefficient that differs from the factory table ticks FRUsrLinCBx and enables LinearBtn
    // with Tag 1.
    ConfigRecord.LinCoef[0][4] += 1.0; // a table of the customer's own
    EXPECT_FALSE(F().ShowConfigOnForm());
    EXPECT_TRUE(F().FRUsrLinCBx->isChecked());
    EXPECT_TRUE(F().LinearBtn->isEnabledTo(F().TabSheet6));
    EXPECT_EQ(Tag(F().LinearBtn), 1);

    // R72 shows one decimal place: its scale must be 10.
    ConfigRecord.DisplayScale = 10.000005;
    // 10.000005 is accepted as 10 while 10.0001 is corrupt, so the scale comparison allows a small
    // tolerance between the two.
    EXPECT_FALSE(F().ShowConfigOnForm());
    ConfigRecord.DisplayScale = 10.0001;
    boxes.Answer(mrOk);
    EXPECT_TRUE(F().ShowConfigOnForm());
    EXPECT_EQ(boxes.Texts(), QStringList{kCorrupt});

    // A customer-linearisation range takes any scale.
    UseDefault(kQ7842L21, kFw195);
    TakeRange(93);
    ConfigRecord.DisplayScale = 12345;
    EXPECT_FALSE(F().ShowConfigOnForm());
    EXPECT_TRUE(F().ZaklRozsahCB->currentText().contains("R93"));
    EXPECT_TRUE(F().LinearBtn->isEnabledTo(F().TabSheet6));
    // Only the earlier corrupt box is in Texts, so scale 12345 raised none.
    EXPECT_EQ(boxes.Texts().size(), 1);
}

TEST_F(DisplayTest, RangeAndConnectionLists)
{
    // Type 3 with no customer range lists 28 ranges, none of them customer ones. RangeComboMap
    // maps them to table indices in rising order.
    F().FillInputRangeList(3, 0); // every range allowed
    ASSERT_EQ(F().ZaklRozsahCB->count(), 28);
    EXPECT_EQ(F().ZaklRozsahCB->currentIndex(), -1);
    for (int k = 0; k < 28; ++k) {
        const TInputRangeRecord& range = InputRangeTable[RangeComboMap[k]];
        EXPECT_FALSE(range.Customer) << k;
        EXPECT_EQ(F().ZaklRozsahCB->itemText(k), range.Description.Text()) << k;
        if (k > 0) {
            EXPECT_LT(RangeComboMap[k - 1], RangeComboMap[k]);
        }
    }

    const int r72 = InputRangeIndexByCode(72);
    // Given a customer range index, the list holds just that range.
    F().FillInputRangeList(3, r72);
    ASSERT_EQ(F().ZaklRozsahCB->count(), 1);
    EXPECT_EQ(RangeComboMap[0], r72);

    F().FillInputRangeList(0, 0); // unknown type: the list stays
    EXPECT_EQ(F().ZaklRozsahCB->count(), 1);

    // Range 11 allows connections 1, 2, 3 and 8 in that order; range 99 empties the list.
    F().FillConnectionList(11);
    ASSERT_EQ(F().PripojeniCB->count(), 4);
    EXPECT_EQ(F().PripojeniCB->currentIndex(), -1);
    const uint8_t expected[] = {1, 2, 3, 8};
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(ConnectionComboMap[k], expected[k]);
    F().FillConnectionList(99);
    EXPECT_EQ(F().PripojeniCB->count(), 0);
}

TEST_F(DisplayTest, PushUndoKeepsTheTenNewestStates)
{
    UseDefault(kQ7842L20, kFw195);
    PushUndo(ConfigRecord); // no range selected yet: ignored
    EXPECT_EQ(ConfigUndoCount, 0);
    EXPECT_FALSE(F().ZpetMnu->isEnabled());

    MessageBoxScript boxes;
    F().ShowConfigOnForm();
    NoConfiguration = 1;
    PushUndo(ConfigRecord); // no configuration: ignored
    EXPECT_EQ(ConfigUndoCount, 0);
    NoConfiguration = 0;

    // Eleven pushes fill ten slots. The oldest, with RangeLow 1, is dropped, and slot k holds 11 -
    // k, newest first.
    for (int i = 1; i <= 11; ++i) {
        ConfigRecord.RangeLow = i;
        PushUndo(ConfigRecord);
    }
    EXPECT_EQ(ConfigUndoCount, 10);
    EXPECT_TRUE(F().ZpetMnu->isEnabled());
    for (int slot = 0; slot < 10; ++slot)
        EXPECT_EQ(ConfigUndoStack[slot].RangeLow, 11 - slot) << slot;
}

TEST_F(DisplayTest, OutputRangeBar)
{
    // Text width is faked as 6 pixels per character, so "4 mA" is 24 wide and "20 mA" is 30.
    auto sixPerCharacter = [](const QString& text) { return 6 * int(text.size()); };
    // 3.8 .. 20.5 mA on 4 .. 20 mA: -1.375 truncates toward zero.
    TOutBarLayout bar = LayoutOutBar(230, 50, "mA", 4, 20, 3.8, 20.5, sixPerCharacter, 10);
    EXPECT_EQ(bar.left, 40);
    EXPECT_EQ(bar.top, 18);
    EXPECT_EQ(bar.selectedLow, 39);
    EXPECT_EQ(bar.selectedHigh, 195);
    EXPECT_EQ(bar.nominalLowText, "4 mA");
    // "4 mA" is centred on the left edge 40, starting at 40 - 12 = 28; "20 mA" is centred on 190,
    // starting at 190 - 15 = 175.
    EXPECT_EQ(bar.nominalLowAt, QPoint(28, 3));
    EXPECT_EQ(bar.nominalHighAt, QPoint(175, 3));
    EXPECT_EQ(bar.selectedLowAt, QPoint(30, 36)); // kept at the overshoot
    EXPECT_EQ(bar.selectedHighAt, QPoint(158, 36)); // kept inside the right end

    // Labels that would overlap move apart.
    bar = LayoutOutBar(230, 50, "mA", 4, 20, 10, 10.5, sixPerCharacter, 10);
    EXPECT_EQ(bar.selectedLow, 96);
    EXPECT_EQ(bar.selectedHigh, 101);
    EXPECT_EQ(bar.selectedLowAt.x(), 60);
    EXPECT_EQ(bar.selectedHighAt.x(), 101);

    // A selected range below the nominal start is drawn from the overshoot.
    bar = LayoutOutBar(230, 50, "mA", 4, 20, 0, 2, sixPerCharacter, 10);
    // Both values lie below the nominal start and land between 30, which is 10 pixels before the
    // left edge 40, and 40 itself.
    EXPECT_EQ(bar.selectedLow, 30);
    EXPECT_EQ(bar.selectedHigh, 40);

    // Values far beyond any pixel (an odd gain in a file) or undefined ones
    // stay at the ends of the bar.
    bar = LayoutOutBar(230, 50, "mA", 4, 20, -1e12, 1e12, sixPerCharacter, 10);
    // Huge values are clamped to 30 and 200, 10 pixels beyond each nominal end; NaN gives 30 and
    // 40.
    EXPECT_EQ(bar.selectedLow, 30);
    EXPECT_EQ(bar.selectedHigh, 200);
    bar = LayoutOutBar(230, 50, "mA", 4, 20, std::nan(""), std::nan(""), sixPerCharacter, 10);
    EXPECT_EQ(bar.selectedLow, 30);
    EXPECT_EQ(bar.selectedHigh, 40);

    // The drawing fills columns 39 to 194 with green, stopping before 195, and the nominal outline
    // stays black.
    F().SelectedOutRangeDraw(39, 4, 20, 3.8, 20.5);
    const QImage image = F().ORSelectImg->pixmap().toImage();
    ASSERT_EQ(image.size(), QSize(230, 50));
    const QColor green(0, 128, 0);
    EXPECT_EQ(image.pixelColor(39, 24), green);
    EXPECT_EQ(image.pixelColor(194, 24), green);
    EXPECT_NE(image.pixelColor(38, 24), green);
    EXPECT_NE(image.pixelColor(195, 24), green);
    EXPECT_EQ(image.pixelColor(40, 18), QColor(Qt::black)); // nominal outline
    EXPECT_EQ(image.pixelColor(189, 30), QColor(Qt::black));
}

TEST_F(DisplayTest, LongUnitNamesScroll)
{
    const QFontMetrics metrics(F().TestLabel->font());
    QString longName;
    uint8_t longCode = 0;
    // Picks the first unit whose name is not empty, matches what UnitName returns for its code,
    // and in TestLabel's font is wider than PVjedn1Lbl plus 4 pixels.
    for (const TEngineeringUnitRecord& unit : EngineeringUnitTable)
        if (unit.Name.Length() > 0 && UnitName(unit.Code) == unit.Name.Text() &&
            metrics.horizontalAdvance(unit.Name.Text()) > F().PVjedn1Lbl->width() + 4) {
            longName = unit.Name.Text();
            longCode = unit.Code;
            break;
        }
    ASSERT_FALSE(longName.isEmpty());

    ConfigRecord.UnitCode = longCode;
    F().ShowPvUnits();
    // A long name gets a trailing space and Tag 1 on the labels; a short one is shown bare with
    // Tag 0.
    EXPECT_EQ(F().PVjedn3Lbl->text(), longName + " ");
    EXPECT_EQ(F().PVjedn7Lbl->text(), longName + " ");
    EXPECT_EQ(Tag(F().PVjedn1Lbl), 1);
    EXPECT_EQ(Tag(F().PVjedn5Lbl), 1);

    ConfigRecord.UnitCode = 39; // mA
    F().ShowPvUnits();
    EXPECT_EQ(F().PVjedn3Lbl->text(), "mA");
    EXPECT_EQ(Tag(F().PVjedn1Lbl), 0);
    EXPECT_EQ(Tag(F().PVjedn5Lbl), 0);
}

TEST_F(DisplayTest, FilterButtonsKeepTheFilterBit)
{
    MessageBoxScript boxes;
    UseDefault(kQ7842L20, kFw195);
    ConfigRecord.InputFilter = 0x01;
    F().ShowConfigOnForm();
    // The page is enabled so that the clicks reach the buttons.
    F().TabSheet6->setEnabled(true);
    ASSERT_EQ(UnsavedChanges, 0);

    F().InpFilter60RBtn->click(); // already checked: no change
    EXPECT_EQ(UnsavedChanges, 0);
    // Switching to 50 clears bit 0x01, sets Tag 1 on InpFilter50RBtn and marks one unsaved change.
    // Switching back sets the bit again, with Tag 2.
    F().InpFilter50RBtn->click();
    EXPECT_EQ(UnsavedChanges, 1);
    EXPECT_EQ(ConfigRecord.InputFilter & 0x01, 0);
    EXPECT_EQ(Tag(F().InpFilter50RBtn), 1);
    F().InpFilter60RBtn->click();
    EXPECT_EQ(ConfigRecord.InputFilter & 0x01, 1);
    EXPECT_EQ(Tag(F().InpFilter50RBtn), 2);
}

} // namespace
