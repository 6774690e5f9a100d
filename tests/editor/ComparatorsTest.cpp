// The limit comparators: level and hysteresis entries, the comparator part
// of the record rebuilt from the controls, the capability marks and the
// record shown in the comparator controls.

#include "editor/ComparatorControls.h"
#include "editor/EntryChecks.h"
#include "editor/MemberChecks.h"
#include "support/EditorFixture.h"

#include <cmath>

namespace {

// Tests of the comparator entries and of CheckComparators, which rebuilds CompFlags, levels and
// hystereses from the comparator controls and returns false at the first failing level or
// hysteresis. Single entries go through Edit, which stores the value in ConfigRecord even when its
// check shows a box; CheckComparators is called directly after the controls are set.
// ApplyModelCapabilities gives the controls the Tags that UpdateComparatorControls later reads to
// decide which switch bits a model keeps, so it runs first in each case. With the default range
// the limits in the boxes are -202 and 852 and 5 % of the span is 52.7.
class Comparators : public EditorFixture {};

TEST_F(Comparators, LevelEntriesAreCheckedAgainstTheTableSpan)
{
    ShowDefault();
    Edit(F().SL1Edt, "852.8");
    EXPECT_EQ(ConfigRecord.Comp1Level, 852.8);
    EXPECT_EQ(F().SL1Edt->text(), " 852.8");
    // The level field is rewritten with a leading space.
    EXPECT_EQ(UnsavedChanges, 1); // a changed level is a change
    MessageBoxScript boxes;
    boxes.Answer(mrOk);
    // The page is chosen first so the test can see that a failing level leaves it alone.
    F().Zalozka->ShowPage(F().TabSheet6);
    Edit(F().SL2Edt, "853");
    EXPECT_EQ(boxes.Texts(),
              QStringList{"Value of limit comparator 2 switching level is out of the range: <-202 ; 852>."});
    // The rejected level is still stored in the record.
    EXPECT_EQ(ConfigRecord.Comp2Level, 853);
    EXPECT_EQ(F().Zalozka->currentWidget(), F().TabSheet6); // no page switch
}

TEST_F(Comparators, HysteresisSignIsTheSwitchingMode)
{
    ShowDefault(); // hystereses 0, " Normal"
    // A negative entry is stored as typed, shown by its size, and sets MC1smyslCB to index 1; the
    // Tag follows the index.
    Edit(F().HS1Edt, "-10");
    EXPECT_EQ(ConfigRecord.Comp1Hyst, -10);
    EXPECT_EQ(F().HS1Edt->text(), " 10");
    EXPECT_EQ(F().MC1smyslCB->currentIndex(), 1);
    EXPECT_EQ(Tag(F().MC1smyslCB), 1);
    EXPECT_EQ(UnsavedChanges, 1);

    // " Reverse" makes a positive entry negative, and refuses 0.
    Edit(F().HS1Edt, "12");
    // The mode is still index 1 from the last entry, so 12 is stored as -12.
    EXPECT_EQ(ConfigRecord.Comp1Hyst, -12);
    MessageBoxScript boxes;
    boxes.Answer(mrOk);
    Enter(F().HS1Edt);
    F().HS1Edt->setText("0");
    // The check returns true even after the box: 0 is accepted, and the mode goes back to index 0.
    EXPECT_TRUE(CheckComparator1Hysteresis(true));
    EXPECT_EQ(boxes.Texts(), QStringList{"Value of limit comparator 1 hysteresis cannot be equal to zero for reverse "
                                         "switching mode. Normal switching mode was set."});
    EXPECT_EQ(ConfigRecord.Comp1Hyst, 0);
    EXPECT_EQ(F().MC1smyslCB->currentIndex(), 0);
    EXPECT_EQ(Tag(F().MC1smyslCB), 0);
}

TEST_F(Comparators, HysteresisFormatErrorLeavesTheModeAsItWas)
{
    ShowDefault();
    Edit(F().HS2Edt, "-5");
    ASSERT_EQ(Tag(F().MC2smyslCB), 1);
    MessageBoxScript boxes;
    boxes.Answer(mrOk);
    // The text fails to parse, so only the format box appears; the record keeps -5 and the mode
    // stays reverse.
    Edit(F().HS2Edt, "x");
    EXPECT_EQ(boxes.Texts(), QStringList{"Incorrect Format of the Value: limit comparator 2 hysteresis."});
    EXPECT_EQ(ConfigRecord.Comp2Hyst, -5);
    EXPECT_EQ(F().MC2smyslCB->currentIndex(), 1);
    EXPECT_EQ(Tag(F().MC2smyslCB), 1);
}

TEST_F(Comparators, HysteresisAboveFivePercentShowsTheOutputPageWhereItsFieldIs)
{
    ShowDefault();
    F().show();
    F().Zalozka->ShowPage(F().TabSheet6);
    MessageBoxScript boxes;
    boxes.Answer(mrOk).Answer(mrOk);
    F().HS1Edt->setText("53"); // 5 % of 1054 is 52.7
    // 53 is above 52.7, so the check fails. Of the two scripted answers only one is used, and
    // TabSheet11 is shown with the focus in HS1Edt.
    EXPECT_FALSE(CheckComparators());
    EXPECT_EQ(boxes.Texts(),
              QStringList{"Value of limit comparator 1 hysteresis is higher than 5 % of input range."});
    EXPECT_EQ(F().Zalozka->currentWidget(), F().TabSheet11);
    EXPECT_EQ(F().focusWidget(), F().HS1Edt);
    EXPECT_EQ(ConfigRecord.Comp1Hyst, 53);
}

// The states of six comparator controls and the CompFlags byte expected from them.
struct TFlagsCase {
    const char* what;
    bool comparator1, comparator2, relay1, relay2, errorCurrent1, switchOn2;
    int flags;
};

// The rows decode CompFlags. 0x01 is comparator 1, and 0x02 is comparator 2 only while comparator
// 1 is on. 0x10 is the error current of comparator 1, and 0x80 is index 1 of MC2ErrStateCB. Relay
// 1 gives 0x04 and relay 2 gives 0x08, each only while its comparator is off. For example,
// comparator 1 with relay 2 and comparator 2 off gives 0x01 | 0x08 = 0x09.
TEST_F(Comparators, SwitchesByteFollowsTheControls)
{
    // clang-format off
    const TFlagsCase cases[] = {
        {"both on",                         true,  true,  false, false, false, false, 0x03},
        {"comparator 1 error current",      true,  true,  false, false, true,  false, 0x13},
        {"comparator 2 on on error",        true,  true,  false, false, false, true,  0x83},
        {"relay 2 while comparator 2 on",   true,  true,  false, true,  false, false, 0x03},
        {"relay 2, comparator 2 off",       true,  false, false, true,  false, false, 0x09},
        {"relay 1 while comparator 1 on",   true,  false, true,  false, false, false, 0x01},
        {"both relays, comparators off",    false, false, true,  true,  false, false, 0x0C},
        {"comparator 2 alone counts not",   false, true,  false, false, false, false, 0x00},
    };
    // clang-format on
    for (const TFlagsCase& c : cases) {
        SCOPED_TRACE(c.what);
        ShowDefault();
        F().MC1EnbCBx->setChecked(c.comparator1);
        F().MC2EnbCBx->setChecked(c.comparator2);
        F().Ierr2Rele1CBx->setChecked(c.relay1);
        F().Ierr2Rele2CBx->setChecked(c.relay2);
        F().MC1ErrEnbCBx->setChecked(c.errorCurrent1);
        F().MC2ErrStateCB->setCurrentIndex(c.switchOn2 ? 1 : 0);
        EXPECT_TRUE(CheckComparators());
        EXPECT_EQ(ConfigRecord.CompFlags, c.flags);
        // Rebuilding the flags pushes nothing onto the undo stack.
        EXPECT_EQ(ConfigUndoCount, 0);
    }
}

TEST_F(Comparators, ComparatorsThatAreOffCarryTheRangeDefaults)
{
    ShowDefault();
    // The defaults come from input range 11, the range of the default record.
    const TRangeDefaults& d = InputRange(InputRangeIndexByCode(11))->Defaults;
    F().SL1Edt->setText("100");
    F().HS2Edt->setText("7");
    // Turning comparator 1 off also clears comparator 2. Both get the range's default levels and
    // the sizes of its default hystereses, so the typed 100 and 7 are dropped.
    F().MC1EnbCBx->setChecked(false);
    EXPECT_TRUE(CheckComparators());
    EXPECT_EQ(ConfigRecord.Comp1Level, d.Comp1Level);
    EXPECT_EQ(ConfigRecord.Comp2Level, d.Comp2Level);
    EXPECT_EQ(ConfigRecord.Comp1Hyst, std::fabs(d.Comp1Hyst));
    EXPECT_EQ(ConfigRecord.Comp2Hyst, std::fabs(d.Comp2Hyst));
    // The level field is rewritten from the default, five digits wide.
    EXPECT_EQ(F().SL1Edt->text(), EntryTextG(d.Comp1Level, 5));
    // Comparator 2 follows comparator 1.
    EXPECT_FALSE(F().MC2EnbCBx->isChecked());
}

TEST_F(Comparators, AFailingLevelStopsWithTheBitsSetSoFar)
{
    ShowDefault();
    // Relay 2 with comparator 2 off would add 0x08. The level check of comparator 1 fails first,
    // so CompFlags holds only 0x01 and the bad level 900 is still stored.
    F().Ierr2Rele2CBx->setChecked(true);
    F().MC2EnbCBx->setChecked(false);
    MessageBoxScript boxes;
    boxes.Answer(mrOk);
    F().SL1Edt->setText("900");
    EXPECT_FALSE(CheckComparators());
    EXPECT_EQ(ConfigRecord.CompFlags, 0x01);
    EXPECT_EQ(ConfigRecord.Comp1Level, 900);
}

TEST_F(Comparators, AModelWithoutComparatorsKeepsOnlyTheRelayBits)
{
    ShowDefault(kQ7731H10);
    ConfigRecord.Comp1Level = 300;
    ConfigRecord.Comp2Hyst = 3;
    // Levels and hystereses are zeroed, and with no relay ticked no flag remains.
    EXPECT_TRUE(CheckComparators());
    EXPECT_EQ(ConfigRecord.Comp1Level, 0);
    EXPECT_EQ(ConfigRecord.Comp2Hyst, 0);
    EXPECT_EQ(ConfigRecord.CompFlags, 0);
}

// A falling table (end Y below start Y) has the same span as a rising one.
TEST_F(Comparators, FallingSpanRowKeepsLevelsAndHysteresesInside)
{
    ShowDefault();
    std::swap(ConfigRecord.LinCoef[0][0], ConfigRecord.LinCoef[1][0]); // 852 .. -202
    // 50 is inside 5 % of the span, 52.7, although the table falls.
    F().HS1Edt->setText("50");
    F().MC2EnbCBx->setChecked(false);
    // Comparator 2 is off, so it takes the range defaults and only 0x01 is set.
    EXPECT_TRUE(CheckComparators());
    EXPECT_EQ(ConfigRecord.Comp1Hyst, 50);
    EXPECT_EQ(ConfigRecord.CompFlags, 0x01);
    const TRangeDefaults& d = InputRange(InputRangeIndexByCode(11))->Defaults;
    EXPECT_EQ(ConfigRecord.Comp2Level, d.Comp2Level);
    EXPECT_EQ(ConfigRecord.Comp2Hyst, std::fabs(d.Comp2Hyst));

    // A level no check looked at and outside the span goes just inside its
    // upper end, whatever its sign: -10 - 0.01, not 0.999 x -10.
    ShowDefault(kQ7731H10);
    // Start Y -10 and end Y -100, so the top of the span is -10.
    ConfigRecord.LinCoef[1][0] = -10;
    ConfigRecord.LinCoef[0][0] = -100;
    EXPECT_TRUE(CheckComparators());
    EXPECT_DOUBLE_EQ(ConfigRecord.Comp1Level, -10.01);
    EXPECT_TRUE(IsWithinLinYRange(ConfigRecord.Comp1Level));
}

TEST_F(Comparators, EditableRangeDefaultLevelIsTheSpanEndAtDisplayResolution)
{
    ShowDefault();
    TakeRange(91);
    // With editable range 91, end Y 123.456 and both comparators off, the default level is the
    // span end cut to one decimal: 123.4, not the rounded 123.5.
    ConfigRecord.LinCoef[0][0] = 123.456; // end Y
    ConfigRecord.RangeHigh = 100;
    ConfigRecord.Comp1Level = ConfigRecord.Comp2Level = 50;
    ConfigRecord.CompFlags = 0;
    ShowRecord();
    EXPECT_TRUE(CheckComparators());
    EXPECT_DOUBLE_EQ(ConfigRecord.Comp1Level, 123.4);
}

TEST_F(Comparators, CapabilityMarks)
{
    struct TCase {
        int type, firmware;
        int enable1, enable2, errorCurrent1, errorCurrent2, state1, state2, relay1, relay2;
    };
    // Each row lists the Tag ApplyModelCapabilities gives eight controls. kFw170 marks all of them
    // on kQ7842L20, and kFw160 drops the error state labels and the relays. kQ7842H10 keeps only
    // the enables, and kQ7731H10 keeps only the error currents.
    const TCase cases[] = {
        {kQ7842L20, kFw170, 1, 1, 1, 1, 1, 1, 1, 1},
        {kQ7842L20, kFw160, 1, 1, 1, 1, 0, 0, 0, 0},
        {kQ7842H10, kFw190, 1, 1, 0, 0, 0, 0, 0, 0},
        {kQ7731H10, kFw190, 0, 0, 1, 1, 0, 0, 0, 0},
    };
    for (const TCase& c : cases) {
        // Type and firmware are folded into one number for the trace.
        SCOPED_TRACE(c.type * 100 + c.firmware);
        F().ApplyModelCapabilities(c.type, c.firmware);
        EXPECT_EQ(Tag(F().MC1EnbCBx), c.enable1);
        EXPECT_EQ(Tag(F().MC2EnbCBx), c.enable2);
        EXPECT_EQ(Tag(F().MC1ErrEnbCBx), c.errorCurrent1);
        EXPECT_EQ(Tag(F().MC2ErrEnbCBx), c.errorCurrent2);
        EXPECT_EQ(Tag(F().MC1ErrStateLbl), c.state1);
        EXPECT_EQ(Tag(F().MC2ErrStateLbl), c.state2);
        EXPECT_EQ(Tag(F().Ierr2Rele1CBx), c.relay1);
        EXPECT_EQ(Tag(F().Ierr2Rele2CBx), c.relay2);
    }
}

TEST_F(Comparators, RecordShownInTheComparatorControls)
{
    ShowDefault();
    // Bit 0x02 turns on comparator 2 and bit 0x08 is relay 2; 0x20 and 0x40 together give
    // MC2ErrEnbCBx and index 1 of MC1ErrStateCB. The sum is 0x6A.
    uint8_t switches = 0x02 | 0x20 | 0x40 | 0x08;
    double level1 = 100, hysteresis1 = -4, level2 = 200, hysteresis2 = 3;
    F().UpdateComparatorControls(switches, level1, hysteresis1, level2, hysteresis2, true);
    EXPECT_TRUE(F().MC1EnbCBx->isChecked()); // bit 1 alone ticks comparator 1 too
    EXPECT_TRUE(F().MC2EnbCBx->isChecked());
    EXPECT_FALSE(F().MC1ErrEnbCBx->isChecked());
    EXPECT_TRUE(F().MC2ErrEnbCBx->isChecked());
    EXPECT_EQ(F().MC1ErrStateCB->currentIndex(), 1);
    EXPECT_EQ(F().MC1smyslCB->currentIndex(), 1);
    // The hysteresis of -4 sets reverse mode and shows as 4.
    EXPECT_EQ(F().HS1Edt->text(), " 4");
    EXPECT_EQ(F().SL2Edt->text(), " 200");
    // Relay 2 serves comparator 2, which is on: the error bit of relay 2 is
    // not shown.
    EXPECT_FALSE(F().Ierr2Rele2CBx->isChecked());
    EXPECT_FALSE(F().Ierr2Rele1CBx->isChecked());
    // Remembered holds for the three boxes that were ticked and not for the unticked error current
    // of comparator 1.
    for (QObject* box : {static_cast<QObject*>(F().MC1EnbCBx), static_cast<QObject*>(F().MC2ErrEnbCBx),
                         static_cast<QObject*>(F().MC2EnbCBx)})
        EXPECT_TRUE(Remembered(box));
    EXPECT_FALSE(Remembered(F().MC1ErrEnbCBx));
    EXPECT_EQ(Tag(F().MC1smyslCB), 1);
    EXPECT_EQ(Tag(F().MC1ErrStateCB), 1);
    EXPECT_EQ(Tag(F().MC2smyslCB), 0);
    // The byte is passed by reference and comes back unchanged; showing marks no change.
    EXPECT_EQ(switches, 0x6A);
    EXPECT_EQ(UnsavedChanges, 0);

    // A model without comparator 2, or without any, loses their bits.
    F().ApplyModelCapabilities(kQ7842L20, kFw190);
    // Tag 0 on MC2EnbCBx marks comparator 2 as missing, so 0xFF loses 0x20 and 0x80 and comes back
    // as 0x5F.
    SetTag(F().MC2EnbCBx, 0);
    switches = 0xFF;
    F().UpdateComparatorControls(switches, level1, hysteresis1, level2, hysteresis2, true);
    EXPECT_EQ(switches, 0x5F);
    F().ApplyModelCapabilities(kQ7731H10, kFw190);
    switches = 0xFF;
    // With false as the last argument the byte stays 0xFF. With true, the model without
    // comparators keeps only the relay bits 0x04 and 0x08, which make 0x0C.
    F().UpdateComparatorControls(switches, level1, hysteresis1, level2, hysteresis2, false);
    EXPECT_EQ(switches, 0xFF);
    F().UpdateComparatorControls(switches, level1, hysteresis1, level2, hysteresis2, true);
    EXPECT_EQ(switches, 0x0C);
}

} // namespace
