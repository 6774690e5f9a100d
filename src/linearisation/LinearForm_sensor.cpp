// The sensor-specific page of the linearisation window (input ranges R91 and
// R92): the sensor's constants or a one-point calibration, and the table
// computed from them.

#include "editor/EntryChecks.h"
#include "editor/EntryFilter.h"
#include "editor/MemberChecks.h"
#include "linearisation/LinearForm.h"
#include "model/Definice.h"
#include "platform/Controls.h"
#include "platform/MessageBox.h"
#include "texts/Retezce.h"

#include <optional>

// Maps an entry to its edit by indexing an array, so the array must list the edits in the order of
// TRtdEntry, and `entry` must lie below RtdEntryCount.
QLineEdit* TLinearForm::RtdEdit(TRtdEntry entry) const
{
    QLineEdit* const edits[RtdEntryCount] = {RkoefAEdt,    RkoefBEdt,   RkoefCEdt, RkoefR0Edt,
                                             RkoefR01BEdt, RkoefRt1Edt, RkoefT1Edt};
    return edits[entry];
}

// Trims the edit's text and keeps the result in EditOldText. UpravEdit later compares against it,
// so this must run before UpravEdit for the same edit.
void TLinearForm::OrizniEdit(QLineEdit* edit)
{
    edit->setText(edit->text().trimmed());
    EditOldText = edit->text();
}

// Shows the trimmed text again behind one leading space. LinChanged and RtdConstEdited are set
// only when the trimmed text differs from the one OrizniEdit kept. The result is always true.
bool TLinearForm::UpravEdit(QLineEdit* edit)
{
    const QString trimmed = edit->text().trimmed();
    edit->setText(QLatin1Char(' ') + trimmed);
    if (trimmed != EditOldText) {
        LinChanged = 1;
        RtdConstEdited = 1;
    }
    return true;
}

void TLinearForm::ShowRtdValue(TRtdEntry entry, double value, int significantDigits)
{
    // Keeps the text written and the full value behind it, so RtdCoeff2LinPom can take the full
    // value back while that text stays untouched.
    RtdShown[entry] = {EntryTextG(value, significantDigits), value};
    RtdEdit(entry)->setText(RtdShown[entry].Text);
}

void TLinearForm::LinPom2RtdCoeff()
{
    const uint8_t type = LinPom.RtdCalType;
    // Calibration types above 2 leave the page as it is.
    if (type > 2)
        return;
    // The entries of the type shown, each with the LinPom value it shows.
    std::optional<double> shown[RtdEntryCount];
    if (type == 0) {
        shown[reA] = LinPom.RtdA;
        shown[reB] = LinPom.RtdB;
        shown[reC] = LinPom.RtdC;
        shown[reR0] = LinPom.RtdR0;
    } else if (type == 1) {
        shown[reR01B] = LinPom.RtdR0;
    } else {
        shown[reRt1] = LinPom.RtdR0;
        shown[reT1] = LinPom.RtdA;
    }
    RTDCoeffTypePageCtrl->ShowPage(type == 0 ? RtdCfMethod1Page : RtdCfMethod2Page);
    // Checking a button by program emits no click: the handler runs here, so
    // the one-point entries' enabled state and the stored type follow.
    QRadioButton* button = type == 1 ? Rtd1BKlbR0RBtn : type == 2 ? Rtd1BKlbRtRBtn : nullptr;
    // The handler runs only on a real change of the button. It stores type 1 or 2 from the
    // buttons, which matches `type` here.
    if (button && !button->isChecked()) {
        button->setChecked(true);
        Rtd1BKlbR0RBtnClick();
    }
    for (int e = 0; e < RtdEntryCount; ++e) {
        if (shown[e]) {
            ShowRtdValue(TRtdEntry(e), *shown[e], 5);
        } else {
            // Entries of the other types lose their RtdShown record as well as their text, so an
            // old text cannot later be taken as a held value.
            RtdShown[e] = {};
            RtdEdit(TRtdEntry(e))->clear();
        }
    }
}

// The type is 1 whenever the R0 button is checked, otherwise 2, even while the constants page is
// shown.
void TLinearForm::Rtd1BKlbR0RBtnClick()
{
    const bool byR0 = Rtd1BKlbR0RBtn->isChecked();
    for (QWidget* control : {static_cast<QWidget*>(RkoefR01BLbl), static_cast<QWidget*>(RkoefR01BEdt)})
        control->setEnabled(byR0);
    for (QWidget* control : {static_cast<QWidget*>(RkoefRt1Lbl), static_cast<QWidget*>(RkoefRt1Edt),
                             static_cast<QWidget*>(RkoefT1Lbl), static_cast<QWidget*>(RkoefT1Edt)})
        control->setEnabled(Rtd1BKlbRtRBtn->isChecked());
    LinPom.RtdCalType = byR0 ? 1 : 2;
}

void TLinearForm::Rtpol_NormaBtnClick()
{
    RTDCoeffTypePageCtrl->ShowPage(RtdCfMethod1Page);
    // Writes the standard constants with the range's default R0 into LinPom as type 0.
    // LinPom2RtdCoeff then shows them with 5 significant digits.
    SetDefaultRtdConstants(SelectedRangeIndex());
    LinPom2RtdCoeff();
}

bool TLinearForm::RtdCoeff2LinPom()
{
    // The type follows the page shown, and on the one-point page the checked button.
    const uint8_t type = RTDCoeffTypePageCtrl->currentWidget() == RtdCfMethod1Page ? 0
                         : Rtd1BKlbR0RBtn->isChecked()                             ? 1
                                                                                   : 2;
    // A text the program wrote and nobody changed stands for the full value
    // behind it; it was shown shorter than it is held.
    std::optional<double> values[RtdEntryCount];
    for (int e = 0; e < RtdEntryCount; ++e) {
        const QString text = RtdEdit(TRtdEntry(e))->text().trimmed();
        double value = 0;
        // An empty RtdShown text means the program wrote nothing there, so the entry is parsed.
        // For example, a constant written with 5 digits and left as it is keeps the full value
        // held in LinPom.
        if (!RtdShown[e].Text.isEmpty() && text == RtdShown[e].Text.trimmed())
            values[e] = RtdShown[e].Value;
        else if (ParseEntry(text, value))
            values[e] = value;
    }

    const TRtdEntryCheck check = RtdEntriesToLinPom(type, values, SelectedRangeIndex());
    // Taken entries are written back with 8 significant digits before any error is shown,
    // including those read before a failing one.
    for (const auto& [entry, value] : check.WriteBack)
        ShowRtdValue(entry, value, 8);
    if (check.Outcome == TRtdEntryCheck::BadEntry) {
        TEntryQuiet quiet;
        ShowFormatError(ProgramText(txRtdConstantsField), 2);
        ReturnFocus(RtdEdit(check.Entry));
    } else if (check.Outcome == TRtdEntryCheck::AboveLimit) {
        ShowMessageBox(TMsgKind::Warning, check.Warning, mbOK);
    }
    // True means the entries were refused, either by a bad format or by the limit warning, and the
    // caller must stop.
    return check.Failed();
}

void TLinearForm::RtdKoefVypocMnuClick()
{
    // Nothing is computed when the entries were refused.
    if (RtdCoeff2LinPom())
        return;
    // The constants are taken before NaplnXY_Pt, which loads the factory linearisation into
    // LinPom. LinPom2RtdCoeff then shows what was stored, for example a negative R0 as 0 or a T1
    // held at its limit.
    const TRtdConstants constants = EffectiveRtdConstants(LinPom);
    LinPom2RtdCoeff();
    NaplnXY_Pt(SelectedRangeIndex(), constants);
    SetTag(LnTStrGrd, 0);
    LinPom2LnTTab(false);

    GraphApproxMode = 1;
    ShowPage(LinearTab);
    // When the fit fails, LinChanged and RtdConstEdited keep their earlier values.
    if (!FitLinTable())
        return;
    LinChanged = 1;
    RtdConstEdited = 0;
    ShowGraphModal();
    LinPom2LnTTab(false);
}
