// The entry cycle of the Input page: what an operator's entry leaves in the
// record, in the field, in the message boxes, on the undo stack and in the
// change mark.

#include "editor/EntryChecks.h"
#include "editor/MemberChecks.h"
#include "linearisation/LinearForm.h"
#include "shell/AdresaForm.h"
#include "support/EditorFixture.h"

#include <cmath>
#include <functional>

namespace {

// Adds nothing to EditorFixture; each test below drives the form through that fixture's helpers
// such as ShowDefault, Edit and F().
class InputEntries : public EditorFixture {};

// One row of the entry table: the line edit found by object name, the text typed into it, a
// pointer to the record member that is read back, and what the record, field, message boxes, undo
// stack and change mark must show after the entry.
struct TEntryCase {
    const char* field;
    const char* typed;
    double TConfigRecord::* stored;
    double value;      // what the field holds afterwards
    const char* shown; // nullptr: the typed text stays
    const char* box;   // nullptr: none
    // Expected ConfigUndoCount: the "-200.0" row gives 1 against a shown " -200", so a text that
    // differs from the remembered one pushes a snapshot even when its value is the same.
    int undo;
    // Expected UnsavedChanges: the same "-200.0" row stays 0, so the mark follows the value, not
    // the text; the damping rows mark even when the value does not change.
    int marked;
};

// clang-format off
const TEntryCase kInputCases[] = {
    // Range values: the table's Y span -202 .. 852, each end widened by 0.1 %.
    {"LOEdt", "-200", &TConfigRecord::RangeLow, -200, " -200", nullptr, 0, 0},
    {"LOEdt", "-200.0", &TConfigRecord::RangeLow, -200, " -200", nullptr, 1, 0},
    {"LOEdt", "-202.2", &TConfigRecord::RangeLow, -202.2, " -202.2", nullptr, 1, 1},
    {"LOEdt", "-202.3", &TConfigRecord::RangeLow, -202.3, nullptr,
     "Value of lower range value is out of the range: <-202 ; 852>.", 1, 1},
    {"LOEdt", "100.123456", &TConfigRecord::RangeLow, 100.123456, " 100.12", nullptr, 1, 1},
    {"LOEdt", "", &TConfigRecord::RangeLow, 0, " 0", nullptr, 1, 1},
    {"LOEdt", "   ", &TConfigRecord::RangeLow, -200, nullptr, "Incorrect Format of the Value: lower range value.", 1, 1},
    {"LOEdt", "1.000,5", &TConfigRecord::RangeLow, -200, nullptr, "Incorrect Format of the Value: lower range value.", 1, 1},
    {"HIEdt", "12,5", &TConfigRecord::RangeHigh, 12.5, " 12.5", nullptr, 1, 1},
    {"HIEdt", "2e2", &TConfigRecord::RangeHigh, 200, " 200", nullptr, 1, 1},
    {"HIEdt", "2000", &TConfigRecord::RangeHigh, 2000, nullptr,
     "Value of upper range value is out of the range: <-202 ; 852>.", 1, 1},
    // Corrections: at most 5 % of the span of 1054.
    {"LOEEdt", "52.7", &TConfigRecord::CorrLow, 52.7, " 52.7", nullptr, 1, 1},
    {"LOEEdt", "52.8", &TConfigRecord::CorrLow, 52.8, nullptr,
     "Value of correction at lower range value is higher than 5 % of input range.", 1, 1},
    {"HIEEdt", "-52.8", &TConfigRecord::CorrHigh, -52.8, nullptr,
     "Value of correction at upper range value is higher than 5 % of input range.", 1, 1},
    {"HIEEdt", "x", &TConfigRecord::CorrHigh, 0, nullptr,
     "Incorrect Format of the Value: correction of sensor error at upper range value.", 1, 1},
    // Damping (shown " 4.0", "High Output"): entering the field marks it.
    {"DampEdt", "4.0", &TConfigRecord::Damping, 4, " 4.0", nullptr, 0, 1},
    {"DampEdt", "65", &TConfigRecord::Damping, 65, " 65.0", nullptr, 1, 1},
    {"DampEdt", "65.01", &TConfigRecord::Damping, 65.01, nullptr,
     "Value of damping is out of the range: < 0.5 ; 65.0 > sec.", 1, 1},
    {"DampEdt", "0.4", &TConfigRecord::Damping, 0.4, nullptr,
     "Value of damping is out of the range: < 0.5 ; 65.0 > sec.", 1, 1},
    {"DampEdt", "-3", &TConfigRecord::Damping, -3, " 3.0", nullptr, 1, 1},
    // Lead resistances: stored only when they pass; every exit marks.
    {"RCEdt", "12.5", &TConfigRecord::LeadRes1, 12.5, " 12.500", nullptr, 1, 1},
    {"RCEdt", "40.001", &TConfigRecord::LeadRes1, 0, nullptr,
     "Value of lead resistance is out of the range: <0.0 ; 40.0> ohm.", 1, 1},
    {"RC8_1Edt", "40", &TConfigRecord::LeadRes1, 40, " 40.000", nullptr, 1, 1},
    {"RC8_2Edt", "7", &TConfigRecord::LeadRes2, 7, " 7.000", nullptr, 1, 1},
    {"RC8_2Edt", "-0.1", &TConfigRecord::LeadRes2, 0, nullptr,
     "Value of lead resistance is out of the range: <0.0 ; 40.0> ohm.", 1, 1},
    // The cold-junction field is limited on exit and stored by the collection.
    {"TemperCJEdt", "200", &TConfigRecord::CjTemp, 0, " 150.0", nullptr, 0, 1},
    {"TemperCJEdt", "-60", &TConfigRecord::CjTemp, 0, " -50.0", nullptr, 0, 1},
    {"TemperCJEdt", "what", &TConfigRecord::CjTemp, 0, " 0.0", nullptr, 0, 0},
};
// clang-format on

TEST_F(InputEntries, EachEntryStoresShowsAndMarks)
{
    // Worked limits for the rows: -202 widened by 0.1 % is -202.202, so -202.2 passes and -202.3
    // fails; the corrections may reach 5 % of 852 - (-202) = 1054, which is 52.7, so 52.8 fails in
    // either sign.
    for (const TEntryCase& c : kInputCases) {
        SCOPED_TRACE(std::string(c.field) + " <- \"" + c.typed + "\"");
        // Every row starts again from the default record; the expected counts of 0 or 1 hold only
        // if nothing carries over from the row before.
        ShowDefault();
        auto* edit = F().findChild<QLineEdit*>(c.field);
        ASSERT_TRUE(edit);
        // Collects the texts of every box shown in this iteration; one mrOk is queued only for a
        // row that expects a box.
        MessageBoxScript boxes;
        if (c.box)
            boxes.Answer(mrOk);
        Edit(edit, c.typed);
        // The member pointer picks the row's record field; refused range, correction and damping
        // entries still leave the typed value here, refused lead resistances leave 0, format
        // errors in LOEdt keep -200, and an empty text is taken as 0.
        EXPECT_DOUBLE_EQ(ConfigRecord.*c.stored, c.value);
        // With no expected text the field must still hold exactly what was typed; accepted values
        // are redrawn with a leading blank and the field's own decimals, so 100.123456 is stored
        // whole but shown " 100.12".
        EXPECT_EQ(edit->text(), c.shown ? c.shown : c.typed);
        EXPECT_EQ(boxes.Texts(), c.box ? QStringList{c.box} : QStringList{});
        EXPECT_EQ(ConfigUndoCount, c.undo);
        EXPECT_EQ(UnsavedChanges, c.marked);
    }
}

TEST_F(InputEntries, UndoSnapshotsHoldTheRecordBeforeEachEnter)
{
    ShowDefault();
    // Enter remembers the field's text as EditOldText before the two entries.
    Enter(F().LOEdt);
    F().LOEdt->setText("10");
    // The first Enter stores 10 and pushes the record as it was, with -200.
    PressEnter(F().LOEdt);
    F().LOEdt->setText("20");
    // Compared again against the remembered "-200", the text 20 is also a change, so a second
    // snapshot holding 10 is pushed.
    PressEnter(F().LOEdt);
    // The remembered text is not renewed by Enter: both count as changes.
    ASSERT_EQ(ConfigUndoCount, 2);
    // Index 0 of the stack is the newest snapshot, index 1 the one before it.
    EXPECT_EQ(ConfigUndoStack[1].RangeLow, -200);
    EXPECT_EQ(ConfigUndoStack[0].RangeLow, 10);
    EXPECT_EQ(ConfigRecord.RangeLow, 20);
    EXPECT_EQ(EditOldText, "-200");
}

TEST_F(InputEntries, ErrorsOfTheCorrectionsShowTheInputPageAndHideTheSideWindows)
{
    ShowDefault();
    F().show();
    // The Output page is shown first, so the check's switch to the Input page, TabSheet6, can be
    // seen.
    F().Zalozka->ShowPage(F().TabSheet11);
    AdresaForm->show();
    MessageBoxScript boxes;
    boxes.Answer(mrOk);
    F().LOEEdt->setText("60");
    // 60 exceeds 5 % of the default span, 52.7, so the check shows its box, answered by the queued
    // mrOk, and returns false.
    EXPECT_FALSE(CheckLowerCorrection(false));
    EXPECT_EQ(F().Zalozka->currentWidget(), F().TabSheet6);
    EXPECT_FALSE(AdresaForm->isVisible());
    // Focus is put on the offending field so the operator can retype.
    EXPECT_EQ(F().focusWidget(), F().LOEEdt);
}

TEST_F(InputEntries, TheStandardBoxesKeepTheLinearisationWindowForItsOwnErrors)
{
    // The last argument names the window the error belongs to: with 2 the linearisation window
    // stays shown, with 1 it is hidden, and AdresaForm is hidden in both cases.
    for (int owner : {1, 2}) {
        SCOPED_TRACE(owner);
        LinearForm->show();
        AdresaForm->show();
        MessageBoxScript boxes;
        // Two answers, one for each of the two boxes below, taken in order.
        boxes.Answer(mrOk).Answer(mrOk);
        ShowFormatError("x value", owner);
        ShowRangeError("x value", "<0 ; 1>", owner);
        EXPECT_EQ(boxes.Texts(), (QStringList{"Incorrect Format of the Value: x value.",
                                              "Value of x value is out of the range: <0 ; 1>."}));
        // The format box is of the Error kind.
        EXPECT_EQ(boxes.ShownBoxes()[0].kind, TMsgKind::Error);
        EXPECT_EQ(LinearForm->isVisible(), owner == 2);
        EXPECT_FALSE(AdresaForm->isVisible());
        LinearForm->hide();
    }
}

TEST_F(InputEntries, DampingSignIsTheErrorOutputDirection)
{
    ShowDefault(); // +4: "High Output"
    ASSERT_TRUE(F().IErrHighRBtn->isChecked());
    // A negative damping entry selects "Low Output" by itself.
    Edit(F().DampEdt, "-3");
    EXPECT_EQ(ConfigRecord.Damping, -3);
    EXPECT_TRUE(F().IErrLowRBtn->isChecked());
    // The low button's tag reads 1 after this check made by the program; the operator's click
    // below leaves 2.
    EXPECT_EQ(Tag(F().IErrLowRBtn), 1);
    EXPECT_EQ(ConfigUndoCount, 1); // the radio's own handler did not run

    // "Low Output" makes any entry negative.
    Edit(F().DampEdt, "7");
    // With "Low Output" selected the positive 7 is stored as -7, while the field shows its
    // magnitude " 7.0".
    EXPECT_EQ(ConfigRecord.Damping, -7);
    EXPECT_EQ(F().DampEdt->text(), " 7.0");

    // The operator's click on "High Output": one snapshot with the old sign.
    ConfigUndoCount = 0;
    UnsavedChanges = 0;
    F().IErrHighRBtn->click();
    // The click flips the stored sign to +7 and pushes a snapshot still holding -7.
    EXPECT_EQ(ConfigRecord.Damping, 7);
    EXPECT_EQ(Tag(F().IErrLowRBtn), 2);
    ASSERT_EQ(ConfigUndoCount, 1);
    EXPECT_EQ(ConfigUndoStack[0].Damping, -7);
    EXPECT_EQ(UnsavedChanges, 1);

    // Clicking the checked button again changes nothing.
    F().IErrHighRBtn->click();
    EXPECT_EQ(ConfigUndoCount, 1);
}

TEST_F(InputEntries, ColdJunctionCheckLimitsTheValueAndPassesAfterAFormatError)
{
    ShowDefault();
    // A start value other than the limit, so the store of 150 can be seen.
    ConfigRecord.CjTemp = 25;
    F().TemperCJEdt->setText("200");
    // Unlike leaving the field in the entry table, which keeps CjTemp at 0, this check writes the
    // limited 150 into the record and passes.
    EXPECT_TRUE(CheckCjTemperature(false));
    EXPECT_EQ(ConfigRecord.CjTemp, 150);
    EXPECT_EQ(F().TemperCJEdt->text(), " 150.0");

    MessageBoxScript boxes;
    boxes.Answer(mrOk);
    F().TemperCJEdt->setText("hot");
    // The format error still shows its box, but the check returns true and the record keeps 150.
    EXPECT_TRUE(CheckCjTemperature(false));
    EXPECT_EQ(boxes.Texts(), QStringList{"Incorrect Format of the Value: cold junction temperature."});
    EXPECT_EQ(ConfigRecord.CjTemp, 150);
}

TEST_F(InputEntries, UserNoteIgnoresTrailingBlanksOnBothSides)
{
    struct TCase {
        const char* shown;
        const char* typed;
        const char* stored; // nullptr: no change
    };
    const TCase cases[] = {
        {" abc", " abc", nullptr},
        {"abc", "abc   ", nullptr},
        {"abc", " abc", " abc"},
        {"abc", "abd", "abd"},
        {"", "0123456789012345678901234567890123", "01234567890123456789012345678901"},
    };
    // " abc" retyped and "abc" with trailing blanks are no change; "abc" to " abc" is one, since a
    // leading blank counts; the 34-character text is cut to its first 32.
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.typed);
        ShowDefault();
        ConfigRecord.UserNote.SetText(c.shown);
        // With the length raised to 40 all 34 typed characters reach the handler, so the cut to 32
        // is the record's own.
        F().UsrLabelEdt->setMaxLength(40); // longer than a paste could be refused
        F().UsrLabelEdt->setText(c.shown);
        Edit(F().UsrLabelEdt, c.typed);
        // Compared trimmed, since the record's text may carry trailing padding.
        EXPECT_EQ(ConfigRecord.UserNote.Text().trimmed(), QString(c.stored ? c.stored : c.shown).trimmed());
        if (c.stored) {
            // The leading part is checked exactly, including a leading blank as in " abc".
            EXPECT_TRUE(ConfigRecord.UserNote.Text().startsWith(c.stored));
        }
        EXPECT_EQ(UnsavedChanges, c.stored ? 1 : 0);
        EXPECT_EQ(ConfigUndoCount, c.stored ? 1 : 0);
    }
}

TEST_F(InputEntries, DisallowChangeBoxSetsFlagBit7)
{
    ShowDefault();
    // The operator's click sets bit 0x80 of Flags and pushes the record without it.
    F().EdtDisableCBx->click();
    EXPECT_TRUE(ConfigRecord.Flags & 0x80);
    EXPECT_EQ(ConfigUndoCount, 1);
    EXPECT_FALSE(ConfigUndoStack[0].Flags & 0x80);
    EXPECT_EQ(UnsavedChanges, 1);
    // A second click clears the bit again.
    F().EdtDisableCBx->click();
    EXPECT_FALSE(ConfigRecord.Flags & 0x80);
    // Set by the program (a display), it runs nothing.
    ConfigUndoCount = 0;
    // setChecked changes the state without the click path, so no snapshot is pushed.
    F().EdtDisableCBx->setChecked(true);
    EXPECT_EQ(ConfigUndoCount, 0);
}

TEST_F(InputEntries, DampingAndSecondHysteresisMarkEveryChangeOfTheirText)
{
    ShowDefault();
    // Setting the text of HS2Edt marks at once, with no entry or exit of the field.
    F().HS2Edt->setText("1");
    EXPECT_EQ(UnsavedChanges, 1);
    UnsavedChanges = 0;
    ShowRecord(); // the display writes them without marking
    EXPECT_EQ(UnsavedChanges, 0);
    // HS1Edt does not mark on a change of its text.
    F().HS1Edt->setText("1");
    EXPECT_EQ(UnsavedChanges, 0);
}

TEST_F(InputEntries, UpravEditPutsTheBlankBackAndSavesAChangedRecord)
{
    ShowDefault();
    Enter(F().LOEdt);
    // Blanks on both sides of 5.
    F().LOEdt->setText(" 5 ");
    F().UpravEdit(F().LOEdt);
    // UpravEdit keeps one leading blank and drops the trailing one.
    EXPECT_EQ(F().LOEdt->text(), " 5");
    // The value 5 differs from the remembered -200, so one snapshot is pushed.
    EXPECT_EQ(ConfigUndoCount, 1);
    F().LOEdt->setText("-200");
    // -200 equals the text remembered at Enter, which the first call did not renew, so nothing
    // more is pushed.
    F().UpravEdit(F().LOEdt);
    EXPECT_EQ(ConfigUndoCount, 1);
}

// A table read or loaded may fall: end Y below start Y. An editable range
// keeps the table it has.
TEST_F(InputEntries, FallingSpanRowIsTheSameSpan)
{
    ShowDefault();
    // Range code 91 has an editable linearisation table.
    TakeRange(91);
    ASSERT_TRUE(InputRange(InputRangeIndexByCode(91))->LinEditable);
    ConfigRecord.LinCoef[1][0] = 400; // start Y
    ConfigRecord.LinCoef[0][0] = 0;   // end Y
    ConfigRecord.RangeLow = 0;
    ConfigRecord.RangeHigh = 400;
    ShowRecord();
    ASSERT_EQ(F().HIEdt->text(), " 400");
    // 400 widened by 0.1 % is 400.4, so 400.3 is inside and 401 outside; 0 widened stays 0, so
    // -0.1 is outside.
    EXPECT_TRUE(IsWithinLinYRange(400.3));
    EXPECT_TRUE(IsWithinLinYRange(0));
    EXPECT_FALSE(IsWithinLinYRange(401));
    EXPECT_FALSE(IsWithinLinYRange(-0.1));

    MessageBoxScript boxes;
    boxes.Answer(mrOk).Answer(mrOk);
    // The message names the low end of the span first, <0 ; 400>, though the table's start Y is
    // 400.
    Edit(F().HIEdt, "401");
    // 5 % of the span 400 is 20, so 20.1 is refused.
    Edit(F().LOEEdt, "20.1");
    EXPECT_EQ(boxes.Texts(), (QStringList{"Value of upper range value is out of the range: <0 ; 400>.",
                                          "Value of correction at lower range value is higher than 5 % of input range."}));
    Edit(F().HIEdt, "300");
    Edit(F().LOEEdt, "-20");
    EXPECT_EQ(ConfigRecord.RangeHigh, 300);
    EXPECT_EQ(ConfigRecord.CorrLow, -20);
    // Still two texts: the later entries of 300 and -20 showed no box.
    EXPECT_EQ(boxes.Texts().size(), 2);
    // The display finds nothing corrupt in it.
    ShowRecord();
    EXPECT_EQ(F().HIEdt->text(), " 300");
    EXPECT_EQ(F().LOEEdt->text(), " -20");
}

} // namespace
