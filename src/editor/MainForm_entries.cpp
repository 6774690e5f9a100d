// The entry fields of the Input and Output pages: the enter step, the exits
// with their change mark, the user note, the "Disallow change" box and the
// error-output direction. The checks themselves are in editor/MemberChecks.h.

#include "editor/EntryFilter.h"
#include "editor/MainForm_undo.h"
#include "editor/MemberChecks.h"
#include "editor/ProgramChange.h"
#include "editor/UserNote.h"
#include "model/Definice.h"
#include "platform/Controls.h"
#include "shell/MainForm.h"

namespace {

// The exit of most fields: the check, then the change mark when the field's
// text differs from what it held when it was entered (also when the entry
// was rejected).
bool ExitWithChangeMark(QLineEdit* edit, bool (*check)(bool))
{
    const bool passed = check(true);
    if (edit->text().trimmed() != EditOldText)
        UnsavedChanges = 1;
    return passed;
}

} // namespace

void TMainForm::InitEntryFields()
{
    TEntryFilter& filter = TEntryFilter::Instance();
    auto numeric = [&](QLineEdit* edit, bool (TMainForm::*exit)(QObject*)) {
        filter.Register(
            edit, [this, edit] { OrizniEdit(edit); },
            exit ? std::function<bool()>([this, edit, exit] { return (this->*exit)(edit); }) : std::function<bool()>());
    };
    numeric(LOEdt, &TMainForm::LOEdtExit);
    numeric(HIEdt, &TMainForm::HIEdtExit);
    numeric(LOEEdt, &TMainForm::LOEEdtExit);
    numeric(HIEEdt, &TMainForm::HIEEdtExit);
    numeric(DampEdt, &TMainForm::DampEdtExit);
    numeric(RCEdt, &TMainForm::RCEdtExit);
    numeric(RC8_1Edt, &TMainForm::RC8_1EdtExit);
    numeric(RC8_2Edt, &TMainForm::RC8_2EdtExit);
    numeric(TemperCJEdt, &TMainForm::TemperCJEdtExit);
    numeric(ROLEdt, &TMainForm::ROLEdtExit);
    numeric(ROHEdt, &TMainForm::ROHEdtExit);
    numeric(NPSatLoEdt, &TMainForm::NPSatLoEdtExit);
    numeric(NPSatHiEdt, &TMainForm::NPSatHiEdtExit);
    numeric(NPErrLoEdt, &TMainForm::NPErrLoEdtExit);
    numeric(NPErrHiEdt, &TMainForm::NPErrHiEdtExit);
    numeric(SL1Edt, &TMainForm::SL1EdtExit);
    numeric(SL2Edt, &TMainForm::SL2EdtExit);
    numeric(HS1Edt, &TMainForm::HS1EdtExit);
    numeric(HS2Edt, &TMainForm::HS2EdtExit);
    // The Tools page fields register with the tools (InitDiagnostics).
    filter.Register(
        UsrLabelEdt, [this] { UsrLabelEdtEnter(UsrLabelEdt); }, [this] { return UsrLabelEdtExit(UsrLabelEdt); });

    for (QLineEdit* edit : {LOEdt, HIEdt, LOEEdt, HIEEdt, DampEdt, RCEdt, RC8_1Edt, RC8_2Edt, TemperCJEdt, UsrLabelEdt})
        edit->setMaxLength(32);

    // A click on a page tab takes the focus, so that the field being left
    // is checked before its page goes.
    Zalozka->tabBar()->setFocusPolicy(Qt::StrongFocus);

    connect(DampEdt, &QLineEdit::textChanged, this, [this] { ChangeEdit(DampEdt); });
    connect(HS2Edt, &QLineEdit::textChanged, this, [this] { ChangeEdit(HS2Edt); });
    connect(EdtDisableCBx, &QAbstractButton::clicked, this, [this] { EdtDisableCBxClick(EdtDisableCBx); });
    connect(IErrLowRBtn, &QAbstractButton::clicked, this, [this] { IErrLowRBtnClick(IErrLowRBtn); });
    connect(IErrHighRBtn, &QAbstractButton::clicked, this, [this] { IErrLowRBtnClick(IErrHighRBtn); });
}

void TMainForm::OrizniEdit(QObject* sender)
{
    auto* edit = static_cast<QLineEdit*>(sender);
    const QString trimmed = edit->text().trimmed();
    // Written as the operator's change, not the program's: the damping and
    // the second hysteresis mark every change of their text.
    edit->setText(trimmed);
    EditOldText = trimmed;
}

bool TMainForm::LOEdtExit(QObject*)
{
    return ExitWithChangeMark(LOEdt, CheckLowerRange);
}

bool TMainForm::HIEdtExit(QObject*)
{
    return ExitWithChangeMark(HIEdt, CheckUpperRange);
}

bool TMainForm::LOEEdtExit(QObject*)
{
    return ExitWithChangeMark(LOEEdt, CheckLowerCorrection);
}

bool TMainForm::HIEEdtExit(QObject*)
{
    return ExitWithChangeMark(HIEEdt, CheckUpperCorrection);
}

bool TMainForm::DampEdtExit(QObject*)
{
    return ExitWithChangeMark(DampEdt, CheckDamping);
}

bool TMainForm::RCEdtExit(QObject*)
{
    return ExitWithChangeMark(RCEdt, CheckLeadResistance);
}

bool TMainForm::RC8_1EdtExit(QObject*)
{
    return ExitWithChangeMark(RC8_1Edt, CheckLeadResistance1);
}

bool TMainForm::RC8_2EdtExit(QObject*)
{
    return ExitWithChangeMark(RC8_2Edt, CheckLeadResistance2);
}

bool TMainForm::TemperCJEdtExit(QObject*)
{
    // The temperature reaches the record only when the form is collected.
    LimitCjTemperatureText();
    if (TemperCJEdt->text().trimmed() != EditOldText)
        UnsavedChanges = 1;
    return true;
}

bool TMainForm::ROLEdtExit(QObject*)
{
    return ExitWithChangeMark(ROLEdt, CheckLowerOutputRange);
}

bool TMainForm::ROHEdtExit(QObject*)
{
    return ExitWithChangeMark(ROHEdt, CheckUpperOutputRange);
}

bool TMainForm::NPSatLoEdtExit(QObject*)
{
    return ExitWithChangeMark(NPSatLoEdt, CheckLowerSaturation);
}

bool TMainForm::NPSatHiEdtExit(QObject*)
{
    return ExitWithChangeMark(NPSatHiEdt, CheckUpperSaturation);
}

bool TMainForm::NPErrLoEdtExit(QObject*)
{
    return ExitWithChangeMark(NPErrLoEdt, CheckLowerErrorOutput);
}

bool TMainForm::NPErrHiEdtExit(QObject*)
{
    return ExitWithChangeMark(NPErrHiEdt, CheckUpperErrorOutput);
}

bool TMainForm::SL1EdtExit(QObject*)
{
    return ExitWithChangeMark(SL1Edt, CheckComparator1Level);
}

bool TMainForm::SL2EdtExit(QObject*)
{
    return ExitWithChangeMark(SL2Edt, CheckComparator2Level);
}

bool TMainForm::HS1EdtExit(QObject*)
{
    return ExitWithChangeMark(HS1Edt, CheckComparator1Hysteresis);
}

bool TMainForm::HS2EdtExit(QObject*)
{
    // Every change of this field's text is marked as it happens (ChangeEdit).
    return CheckComparator2Hysteresis(true);
}

void TMainForm::ChangeEdit(QObject*)
{
    UnsavedChanges = 1;
}

void TMainForm::UsrLabelEdtEnter(QObject*)
{
    EditOldText = UsrLabelEdt->text();
}

bool TMainForm::UsrLabelEdtExit(QObject*)
{
    const QString note = TypedUserNote(UsrLabelEdt->text());
    if (note != TypedUserNote(EditOldText)) {
        UnsavedChanges = 1;
        PushUndo(ConfigRecord);
        ConfigRecord.UserNote.SetText(note.left(32));
    }
    return true;
}

void TMainForm::EdtDisableCBxClick(QObject*)
{
    UnsavedChanges = 1;
    PushUndo(ConfigRecord);
    if (EdtDisableCBx->isChecked())
        ConfigRecord.Flags |= 0x80;
    else
        ConfigRecord.Flags &= uint8_t(~0x80);
}

void TMainForm::IErrLowRBtnClick(QObject*)
{
    const bool low = IErrLowRBtn->isChecked();
    if (Tag(IErrLowRBtn) != (low ? 1 : 2)) {
        UnsavedChanges = 1;
        // The damping field's text as it stands, with its leading blank: the
        // check sees a change and pushes the record with the old direction,
        // then stores the damping with the new sign and keeps the Tag.
        EditOldText = DampEdt->text();
        CheckDamping(true);
    } else {
        SetTag(IErrLowRBtn, low ? 1 : 2);
    }
}

void TMainForm::UpravEdit(QLineEdit* control)
{
    const QString trimmed = control->text().trimmed();
    ProgramChange({control}, [&] { control->setText(QLatin1Char(' ') + trimmed); });
    if (trimmed != EditOldText)
        PushUndo(ConfigRecord);
}
