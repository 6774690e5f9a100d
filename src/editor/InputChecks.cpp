// The entry checks of the Input page, the two standard entry-error boxes and
// the algorithm every member check follows.

#include "editor/EntryChecks.h"
#include "editor/EntryFilter.h"
#include "editor/MainForm_undo.h"
#include "editor/MemberCheck.h"
#include "editor/MemberChecks.h"
#include "editor/ProgramChange.h"
#include "editor/Undo.h"
#include "linearisation/LinearForm.h"
#include "model/Definice.h"
#include "model/Konverze.h"
#include "platform/Controls.h"
#include "platform/MessageBox.h"
#include "platform/NumberFormat.h"
#include "shell/AdresaForm.h"
#include "shell/MainForm.h"
#include "texts/Retezce.h"
#include "texts/TextIds.h"

#include <QApplication>
#include <algorithm>
#include <cmath>

namespace {

// A window inside its own modal loop is not hidden: hiding it would end the
// loop as if it had been cancelled.
void HideUnlessModal(QWidget* window)
{
    // Only a visible window that is not modal is hidden.
    if (window && window->isVisible() && !window->isModal())
        window->hide();
}

// The windows that must not cover the main window after an entry error;
// the linearisation window stays when the error is its own.
void HideSideWindows(int owner)
{
    // Owner 2 keeps LinearForm shown; any other owner hides it.
    if (owner != 2)
        HideUnlessModal(LinearForm);
    HideUnlessModal(AdresaForm);
    if (MainForm)
        MainForm->ShowProgress(false, false, 0, QString());
}

} // namespace

void ShowFormatError(const QString& name, int owner)
{
    ShowMessageBox(TMsgKind::Error, ProgramText(txFormatError).arg(name), mbOK);
    HideSideWindows(owner);
    // Pending events, among them those of the windows just hidden, are handled before the caller
    // gives the focus back.
    QCoreApplication::processEvents();
}

void ShowRangeError(const QString& name, const QString& limits, int owner)
{
    ShowMessageBox(TMsgKind::Error, ProgramText(txRangeError).arg(name, limits), mbOK);
    HideSideWindows(owner);
    QCoreApplication::processEvents();
}

// Hides no window by itself; CheckCorrection follows it with AfterCheckMessage to show the field's
// page and hide the side windows.
void ShowCheckError(const QString& text)
{
    ShowMessageBox(TMsgKind::Error, text, mbOK);
}

void AfterCheckMessage(QWidget* page)
{
    if (page && MainForm)
        MainForm->Zalozka->ShowPage(page);
    // AfterCheckMessage always hides the side windows as owner 1, so LinearForm is hidden too.
    HideSideWindows(1);
}

void ShowPageIfVisible(QWidget* page)
{
    if (MainForm && MainForm->isVisible())
        MainForm->Zalozka->ShowPage(page);
}

void SetEntryText(QLineEdit* edit, const QString& text)
{
    ProgramChange({edit}, [&] { edit->setText(text); });
}

QString LinYLimitsText()
{
    // Display bounds of 0 and 100 read "<0 ; 100>", each with five significant digits.
    return LocalizeDecimal(FormatC("<%.*g ; %.*g>", 5, ToDisplayUnits(LinYLow()), 5, ToDisplayUnits(LinYHigh())));
}

bool CheckDisplayUnitsValue(QLineEdit* edit, double TConfigRecord::*field, const QString& name,
                            const std::function<bool()>& test, bool snapshot)
{
    return RunMemberCheck({.edit = edit,
                           .name = name,
                           .storeBefore = field,
                           .stored = FromDisplayUnits,
                           .test = [&](double) { return test(); },
                           .accept =
                               [&](double) {
                                   // The field shows the stored value converted back to display
                                   // units, not the text as typed.
                                   SetEntryText(edit, EntryTextG(ToDisplayUnits(ConfigRecord.*field), 5));
                                   return true;
                               },
                           .formatFailed = {}},
                          snapshot);
}

bool CheckLinYValue(QLineEdit* edit, double TConfigRecord::*field, const QString& name, bool snapshot)
{
    return CheckDisplayUnitsValue(
        edit, field, name,
        [&] {
            // RunMemberCheck has already stored FromDisplayUnits of the entry, so this compares in
            // transmitter units.
            if (IsWithinLinYRange(ConfigRecord.*field))
                return true;
            ShowRangeError(name, LinYLimitsText(), 1);
            return false;
        },
        snapshot);
}

bool RunMemberCheck(const TMember& m, bool snapshot)
{
    TEntryQuiet quiet; // the check's boxes and refocus are no entries or exits
    // An undo step is pushed only when the trimmed text differs from EditOldText; leaving a field
    // unchanged adds none.
    if (snapshot && m.edit->text().trimmed() != EditOldText)
        PushUndo(ConfigRecord);
    double value = 0;
    if (!ParseEntry(m.edit->text(), value)) {
        ShowFormatError(m.name, 1);
        if (m.formatFailed)
            m.formatFailed();
        ReturnFocus(m.edit);
        // CheckCjTemperature sets passAfterFormatError, so its exit passes even after a format
        // error.
        return m.passAfterFormatError;
    }
    // Storing comes before the test because the tests of CheckLinYValue, CheckCorrection and
    // CheckDamping read the record field, not the parsed value.
    const double previous = m.storeBefore ? ConfigRecord.*m.storeBefore : 0;
    if (m.storeBefore)
        ConfigRecord.*m.storeBefore = m.stored ? m.stored(value) : value;
    if (m.test && !m.test(value)) {
        // HoldRefusedValue is given the value from before this entry.
        if (m.storeBefore)
            HoldRefusedValue(m.storeBefore, previous);
        ReturnFocus(m.edit);
        return false;
    }
    // A failing accept ends the check without ReleaseRefusedValue and without a refocus.
    if (!m.accept(value))
        return false;
    if (m.storeBefore)
        ReleaseRefusedValue(m.storeBefore);
    return true;
}

namespace {

TMainForm& F()
{
    return *MainForm;
}

// Corrections: at most 5 % of the input span, either way.
bool CheckCorrection(QLineEdit* edit, double TConfigRecord::*field, int nameText, int tooHighText, bool snapshot)
{
    return CheckDisplayUnitsValue(
        edit, field, ProgramText(nameText),
        [&] {
            // A span of 0..100 allows corrections from -5 to 5, with no 0.1 % to spare.
            if (std::fabs(ConfigRecord.*field) <= 0.05 * LinYSpan())
                return true;
            // MessageNumberG(5, 2) puts "5" into the message as the percentage.
            ShowCheckError(ProgramText(tooHighText).arg(MessageNumberG(100 * 0.05, 2)));
            AfterCheckMessage(F().TabSheet6);
            return false;
        },
        snapshot);
}

// Lead resistances: stored only when they pass.
bool CheckLeadResistanceOf(QLineEdit* edit, double& field, bool snapshot)
{
    const QString name = ProgramText(txLeadResistance);
    // No storeBefore: nothing reaches the record before the test, and accept writes the field only
    // when the value passed.
    return RunMemberCheck({.edit = edit,
                           .name = name,
                           .storeBefore = {},
                           .stored = {},
                           .test =
                               [&](double v) {
                                   // Both ends are inclusive and not widened; the value is taken
                                   // in ohm as typed.
                                   if (v >= 0.0 && v <= 40.0)
                                       return true;
                                   ShowRangeError(name, LocalizeDecimal(FormatC("<%.1f ; %.1f> ohm", 0.0, 40.0)), 1);
                                   return false;
                               },
                           .accept =
                               [&](double v) {
                                   field = v;
                                   SetEntryText(edit, EntryTextF(v, 3));
                                   return true;
                               },
                           .formatFailed = {}},
                          snapshot);
}

} // namespace

bool CheckLowerRange(bool snapshot)
{
    // Range values are checked against the linearisation span, widened by 0.1 %.
    return CheckLinYValue(F().LOEdt, &TConfigRecord::RangeLow, ProgramText(txLowerRangeValue), snapshot);
}

bool CheckUpperRange(bool snapshot)
{
    return CheckLinYValue(F().HIEdt, &TConfigRecord::RangeHigh, ProgramText(txUpperRangeValue), snapshot);
}

bool CheckLowerCorrection(bool snapshot)
{
    return CheckCorrection(F().LOEEdt, &TConfigRecord::CorrLow, txLowerCorrection, txLowerCorrectionTooHigh, snapshot);
}

bool CheckUpperCorrection(bool snapshot)
{
    return CheckCorrection(F().HIEEdt, &TConfigRecord::CorrHigh, txUpperCorrection, txUpperCorrectionTooHigh, snapshot);
}

bool CheckDamping(bool snapshot)
{
    TMainForm& f = F();
    TConfigRecord& r = ConfigRecord;
    const QString name = ProgramText(txDamping);
    return RunMemberCheck(
        {.edit = f.DampEdt,
         .name = name,
         .storeBefore = &TConfigRecord::Damping,
         .stored = {},
         .test =
             [&](double) {
                 // The test ignores the sign: an entry of -3 passes as 3 s.
                 const double magnitude = std::fabs(r.Damping);
                 if (magnitude >= 0.5 && magnitude <= 65.0)
                     return true;
                 ShowRangeError(name, LocalizeDecimal(FormatC("< %.1f ; %.1f > sec", 0.5, 65.0)), 1);
                 return false;
             },
         .accept =
             [&](double) {
                 // The field shows only the magnitude with one decimal; the sign lives in the
                 // radio buttons.
                 SetEntryText(f.DampEdt, EntryTextF(std::fabs(r.Damping), 1));
                 // The sign of the damping is the direction of the error
                 // output: "Low Output" makes it negative, and a negative
                 // entry selects "Low Output". The radios are set as the
                 // program's change: their click handler does not run.
                 if (f.IErrLowRBtn->isChecked())
                     r.Damping = -std::fabs(r.Damping);
                 // Damping cannot be 0 here, since the test needs a magnitude of at least 0.5.
                 // Entry 3 with "Low Output" checked becomes -3, so high is false, the Low radio
                 // stays selected and its tag is 1.
                 const bool high = r.Damping > 0;
                 ProgramChange({f.IErrLowRBtn, f.IErrHighRBtn},
                               [&] { (high ? f.IErrHighRBtn : f.IErrLowRBtn)->setChecked(true); },
                               [&] { SetTag(f.IErrLowRBtn, high ? 2 : 1); });
                 return true;
             },
         .formatFailed = {}},
        snapshot);
}

bool CheckLeadResistance(bool snapshot)
{
    // RCEdt and RC8_1Edt both write LeadRes1.
    return CheckLeadResistanceOf(F().RCEdt, ConfigRecord.LeadRes1, snapshot);
}

bool CheckLeadResistance1(bool snapshot)
{
    return CheckLeadResistanceOf(F().RC8_1Edt, ConfigRecord.LeadRes1, snapshot);
}

bool CheckLeadResistance2(bool snapshot)
{
    return CheckLeadResistanceOf(F().RC8_2Edt, ConfigRecord.LeadRes2, snapshot);
}

bool CheckCjTemperature(bool snapshot)
{
    QLineEdit* edit = F().TemperCJEdt;
    // An entry of 200 is stored as 150 and shown as "150.0"; with no test, every entry that parses
    // passes.
    return RunMemberCheck({.edit = edit,
                           .name = ProgramText(txCjTemperature),
                           // Limited as the field's exit does: a value the
                           // display would call corrupt never reaches the record.
                           .storeBefore = &TConfigRecord::CjTemp,
                           .stored = [](double v) { return std::clamp(v, -50.0, 150.0); },
                           .test = {},
                           .accept =
                               [edit](double) {
                                   SetEntryText(edit, EntryTextF(ConfigRecord.CjTemp, 1));
                                   return true;
                               },
                           .formatFailed = {},
                           .passAfterFormatError = true},
                          snapshot);
}

void LimitCjTemperatureText()
{
    QLineEdit* edit = F().TemperCJEdt;
    double value = 0;
    // Text that does not parse is taken as 0.0.
    if (!ParseEntry(edit->text().trimmed(), value))
        value = 0.0;
    // Only the field's text is limited; ConfigRecord.CjTemp is not touched here.
    SetEntryText(edit, EntryTextF(std::clamp(value, -50.0, 150.0), 1));
}
