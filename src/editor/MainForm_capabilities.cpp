// What the transmitter model and its firmware offer, marked on the controls
// of the features (Tag 1 present, 0 absent), and the comparator part of a
// configuration shown in the comparator controls.

#include "editor/ComparatorControls.h"
#include "editor/EntryChecks.h"
#include "editor/MainForm_undo.h"
#include "editor/MemberCheck.h"
#include "editor/MemberChecks.h"
#include "editor/ProgramChange.h"
#include "model/Definice.h"
#include "model/Konverze.h"
#include "model/ModelTables.h"
#include "platform/Controls.h"
#include "platform/NumberFormat.h"
#include "shell/MainForm.h"
#include "texts/Retezce.h"

#include <QPixmap>
#include <array>
#include <cmath>

namespace {

// The caption colours of a comparator group: available, not available.
const QColor kNavy(0x00, 0x00, 0x80);
const QColor kGrey(0x80, 0x80, 0x80);

// Every control of one comparator's group.
struct TComparatorGroup {
    QGroupBox* group;
    TComparatorControls c;
    std::array<QWidget*, 8> details; // enabled exactly with the details
    QCheckBox* relay;                // the relay box that signals errors instead
};

void Untick(QAbstractButton* box)
{
    ProgramChange({box}, [&] { box->setChecked(false); });
}

void Tick(QAbstractButton* box)
{
    ProgramChange({box}, [&] { box->setChecked(true); });
}

// A list without a selection keeps its items for a model that has the
// setting.
void Empty(QComboBox* list)
{
    ProgramChange({list}, [&] { list->setCurrentIndex(-1); });
}

// Enabled, or disabled and unticked: Qt leaves a disabled box as it was.
void EnableOrUntick(QAbstractButton* box, bool enable)
{
    box->setEnabled(enable);
    if (!enable)
        Untick(box);
}

// Only the title takes the colour: a palette would reach every control in
// the group.
void SetTitleColour(QGroupBox* group, const QColor& colour)
{
    const QString sheet = QStringLiteral("QGroupBox::title { color: %1; }").arg(colour.name());
    // Every display runs the rules again; a new sheet re-styles the group.
    if (group->styleSheet() != sheet)
        group->setStyleSheet(sheet);
}

void EnableComparatorControls(const TComparatorGroup& g, bool details, bool group, bool clear, bool relayBox)
{
    const TComparatorControls& c = g.c;
    if (!group)
        details = false;
    SetTitleColour(g.group, group ? kNavy : kGrey);
    EnableOrUntick(c.enable, Tag(c.enable) && group);
    for (QWidget* control : g.details)
        control->setEnabled(details);
    c.errorCurrent->setEnabled(Tag(c.errorCurrent) && details);
    if (Tag(c.errorStateLabel)) {
        c.errorStateLabel->setEnabled(details);
        c.errorState->setEnabled(details);
    } else {
        c.errorStateLabel->setEnabled(false);
        c.errorState->setEnabled(false);
        Empty(c.errorState);
    }
    EnableOrUntick(g.relay, Tag(g.relay) && relayBox);
    if (clear) {
        SetEntryText(c.level, QString());
        SetEntryText(c.hysteresis, QString());
        Empty(c.mode);
        Empty(c.errorState);
    }
}

TComparatorGroup Group(int comparator)
{
    TMainForm& f = *MainForm;
    if (comparator == 1)
        return {f.DtMC1GB,
                ComparatorControls(1),
                {{f.SL1Lbl, f.SL1Edt, f.PVjedn5Lbl, f.HS1Lbl, f.HS1Edt, f.PVjedn6Lbl, f.MC1smyslLbl, f.MC1smyslCB}},
                f.Ierr2Rele1CBx};
    return {f.DtMC2GB,
            ComparatorControls(2),
            {{f.SL2Lbl, f.SL2Edt, f.PVjedn7Lbl, f.HS2Lbl, f.HS2Edt, f.PVjedn8Lbl, f.MC2smyslLbl, f.MC2smyslCB}},
            f.Ierr2Rele2CBx};
}

// The operator's change of a comparator box that the program has not taken
// yet: the record before it is saved for Undo and the comparator part is
// rebuilt from the controls.
void TakeComparatorChange(QCheckBox* box)
{
    if (box->isChecked() == Remembered(box))
        return;
    SetRemembered(box, box->isChecked());
    UnsavedChanges = 1;
    PushUndo(ConfigRecord);
    CheckComparators();
}

} // namespace

void TMainForm::ApplyModelCapabilities(int typeIndex, int firmwareIndex)
{
    const TTransmitterTypeRecord none;
    const TTransmitterTypeRecord& t =
        typeIndex >= 1 && typeIndex <= nPocetTypu ? TransmitterTypeTable[typeIndex] : none;
    const bool firmware170 = FwComparatorErrors(FirmwareVersionNumber(firmwareIndex));
    const int comparators = t.ComparatorCount;
    const int relays = t.RelayCount;
    SetTag(MC1EnbCBx, comparators >= 1);
    SetTag(MC2EnbCBx, comparators >= 2);
    // An "Indicate by Error Current" box without a mark belongs to a
    // comparator without a relay of its own.
    SetTag(MC1ErrEnbCBx, comparators == 0 || relays >= 1);
    SetTag(MC2ErrEnbCBx, comparators < 2 || relays >= 2);
    SetTag(MC1ErrStateLbl, comparators >= 1 && relays >= 1 && t.ComparatorErrorState && firmware170);
    SetTag(MC2ErrStateLbl, comparators >= 2 && relays >= 2 && t.ComparatorErrorState && firmware170);
    SetTag(Ierr2Rele1CBx, relays >= 1 && t.RelaysSignalErrors && firmware170);
    SetTag(Ierr2Rele2CBx, relays >= 2 && t.RelaysSignalErrors && firmware170);

    EnableComparator1Controls(true, Tag(MC1EnbCBx), false, Tag(Ierr2Rele1CBx));
    EnableComparator2Controls(false, Tag(MC2EnbCBx) && MC1EnbCBx->isChecked(), false, Tag(Ierr2Rele2CBx));
    EnableOrUntick(Ierr2Rele1CBx, Tag(Ierr2Rele1CBx));
    EnableOrUntick(Ierr2Rele2CBx, Tag(Ierr2Rele2CBx));

    // What the rules above unticked is the program's doing, not the
    // operator's: the change logic below must not take it for a change.
    for (QCheckBox* box : {MC1EnbCBx, MC2EnbCBx, MC1ErrEnbCBx, MC2ErrEnbCBx, Ierr2Rele1CBx, Ierr2Rele2CBx})
        SetRemembered(box, box->isChecked());

    // The indication and state on error of each comparator the model has.
    for (int n = 1; n <= 2; ++n) {
        const TComparatorControls c = ComparatorControls(n);
        if (!Tag(c.enable))
            continue;
        const bool on = c.enable->isChecked();
        if (Tag(c.errorCurrent)) {
            c.errorCurrent->setEnabled(on);
        } else {
            c.errorCurrent->setEnabled(false);
            Tick(c.errorCurrent);
        }
        const bool errorState = Tag(c.errorStateLabel);
        c.errorStateLabel->setEnabled(errorState && on);
        c.errorState->setEnabled(errorState && on);
        if (!errorState)
            Empty(c.errorState);
        if (n == 1)
            MC1CBXSpol();
        else
            MC2CBXSpol();
    }

    // The output-test values of the Tools page, in the output's display unit.
    if (const TOutputRangeRecord* out = OutputRangeOfType(typeIndex)) {
        QLineEdit* const edits[] = {TPrHodn1Edt, TPrHodn2Edt, TPrHodn3Edt};
        for (int k = 0; k < 3; ++k)
            SetEntryText(edits[k], LocalizeDecimal(FormatC(" %g", out->TestValues[k] * out->DisplayFactor)));
    }

    const int firmware = FirmwareVersionNumber(firmwareIndex);
    const bool outputParameters = firmware >= 181;
    for (QWidget* control :
         std::initializer_list<QWidget*>{NPSatLoLbl, NPSatLoEdt, NPSatLoUnitLbl, NPSatHiLbl, NPSatHiEdt, NPSatHiUnitLbl,
                                         NPErrLoEdt, NPErrLoUnitLbl, NPErrHiEdt, NPErrHiUnitLbl})
        control->setEnabled(outputParameters);
    // The button sets the configuration's output parameters: there must be
    // one, and the window must not be locked by an operation (the unlock
    // follows the Tag).
    SetTag(NPDefaultBtn, outputParameters ? 1 : 0);
    NPDefaultBtn->setEnabled(outputParameters && !NoConfiguration && ControlsUnlocked);
    for (QWidget* control : std::initializer_list<QWidget*>{ROLLbl, ROLEdt, ROLUnitLbl, ROHLbl, ROHEdt, ROHUnitLbl})
        control->setEnabled(firmware >= 190);
    for (QWidget* control : std::initializer_list<QWidget*>{InpFilterGB, InpFilter50RBtn, InpFilter60RBtn})
        control->setEnabled(firmware >= 191);

    CapabilitiesShown = {typeIndex, firmwareIndex};
}

void TMainForm::EnableComparator1Controls(bool details, bool group, bool clear, bool relayBox)
{
    EnableComparatorControls(Group(1), details, group, clear, relayBox);
}

void TMainForm::EnableComparator2Controls(bool details, bool group, bool clear, bool relayBox)
{
    EnableComparatorControls(Group(2), details, group, clear, relayBox);
}

void TMainForm::UpdateComparatorControls(uint8_t& switches, double& level1, double& hysteresis1, double& level2,
                                         double& hysteresis2, bool writeBack)
{
    auto check = [](QAbstractButton* box, bool state) { ProgramChange({box}, [&] { box->setChecked(state); }); };
    auto select = [](QComboBox* list, int item) { ProgramChange({list}, [&] { list->setCurrentIndex(item); }); };
    auto show = [](QLineEdit* levelEdit, QLineEdit* hysteresisEdit, double level, double hysteresis) {
        SetEntryText(levelEdit, EntryTextG(ToDisplayUnits(level), 5));
        SetEntryText(hysteresisEdit, EntryTextG(ToDisplayUnits(std::fabs(hysteresis)), 5));
    };

    // The level, hysteresis, mode and indication of one comparator; its
    // enable box is ticked by the caller.
    auto showComparator = [&](const TComparatorControls& c, double level, double hysteresis, uint8_t errorCurrentBit,
                              uint8_t switchOnBit) {
        show(c.level, c.hysteresis, level, hysteresis);
        if (Tag(c.errorCurrent))
            check(c.errorCurrent, switches & errorCurrentBit);
        select(c.mode, hysteresis < 0 ? 1 : 0);
        if (Tag(c.errorStateLabel))
            select(c.errorState, switches & switchOnBit ? 1 : 0);
    };

    if (Tag(MC1EnbCBx)) {
        // Comparator 2 is on only behind comparator 1.
        check(MC1EnbCBx, switches & 0x03);
        showComparator(ComparatorControls(1), level1, hysteresis1, 0x10, 0x40);
        if (Tag(MC2EnbCBx)) {
            check(MC2EnbCBx, switches & 0x02);
            showComparator(ComparatorControls(2), level2, hysteresis2, 0x20, 0x80);
        } else if (writeBack) {
            switches &= uint8_t(~(0x20 | 0x80));
        }
    } else if (writeBack) {
        switches &= 0x0C;
    }
    if (Tag(Ierr2Rele1CBx))
        check(Ierr2Rele1CBx, switches & 0x04);
    if (Tag(Ierr2Rele2CBx))
        check(Ierr2Rele2CBx, switches & 0x08);

    // What the controls show now is the program's doing, not a change.
    for (QAbstractButton* box :
         {static_cast<QAbstractButton*>(MC1EnbCBx), static_cast<QAbstractButton*>(MC2EnbCBx),
          static_cast<QAbstractButton*>(MC1ErrEnbCBx), static_cast<QAbstractButton*>(MC2ErrEnbCBx),
          static_cast<QAbstractButton*>(Ierr2Rele1CBx), static_cast<QAbstractButton*>(Ierr2Rele2CBx)})
        SetRemembered(box, box->isChecked());
    for (QComboBox* list : {MC1smyslCB, MC2smyslCB, MC1ErrStateCB, MC2ErrStateCB})
        SetTag(list, list->currentIndex());

    MC1CBXSpol();
    MC2CBXSpol();
}

TComparatorControls ComparatorControls(int comparator)
{
    TMainForm& f = *MainForm;
    if (comparator == 1)
        return {f.MC1EnbCBx, f.SL1Edt, f.HS1Edt, f.MC1smyslCB, f.MC1ErrEnbCBx, f.MC1ErrStateLbl, f.MC1ErrStateCB};
    return {f.MC2EnbCBx, f.SL2Edt, f.HS2Edt, f.MC2smyslCB, f.MC2ErrEnbCBx, f.MC2ErrStateLbl, f.MC2ErrStateCB};
}

void TMainForm::InitComparatorControls()
{
    // The operator's toggles only (clicked comes after the state changed,
    // never from setChecked); the lists act on the operator's choice.
    connect(MC1EnbCBx, &QAbstractButton::clicked, this, [this] { MC1CBXSpol(); });
    connect(MC2EnbCBx, &QAbstractButton::clicked, this, [this] { MC2CBXSpol(); });
    for (QCheckBox* box : {MC1ErrEnbCBx, MC2ErrEnbCBx, Ierr2Rele1CBx, Ierr2Rele2CBx})
        connect(box, &QAbstractButton::clicked, this, [this, box] { CBXSpol(box); });
    connect(MC1ErrStateCB, &QComboBox::activated, this, [this] { MC1ErrStateCBChange(MC1ErrStateCB); });
    connect(MC2ErrStateCB, &QComboBox::activated, this, [this] { MC2ErrStateCBChange(MC2ErrStateCB); });
    connect(MC1smyslCB, &QComboBox::activated, this, [this] { MC1smyslCBChange(MC1smyslCB); });
    connect(MC2smyslCB, &QComboBox::activated, this, [this] { MC2smyslCBChange(MC2smyslCB); });
}

void TMainForm::MC1CBXSpol()
{
    const bool on1 = MC1EnbCBx->isChecked();
    const bool on2 = MC2EnbCBx->isChecked();
    EnableComparator1Controls(on1, Tag(MC1EnbCBx), !Tag(MC1EnbCBx), !on1);
    // Comparator 2 works only behind comparator 1.
    EnableComparator2Controls(on2, on1 && Tag(MC2EnbCBx), !Tag(MC2EnbCBx), !on2);
    // Relay 1 serves comparator 1 or the error signalling, relay 2 the same
    // for comparator 2.
    if (Tag(Ierr2Rele1CBx))
        EnableOrUntick(Ierr2Rele1CBx, !MC1EnbCBx->isChecked());
    if (Tag(Ierr2Rele2CBx))
        EnableOrUntick(Ierr2Rele2CBx, !MC2EnbCBx->isChecked());
    MC1ErrEnbCBx->setEnabled(Tag(MC1ErrEnbCBx) && MC1EnbCBx->isChecked());
    TakeComparatorChange(MC1EnbCBx);
}

void TMainForm::MC2CBXSpol()
{
    const bool on2 = MC2EnbCBx->isChecked();
    EnableComparator2Controls(on2, MC1EnbCBx->isChecked() && Tag(MC2EnbCBx), !Tag(MC2EnbCBx), !on2);
    if (Tag(Ierr2Rele2CBx))
        EnableOrUntick(Ierr2Rele2CBx, !MC2EnbCBx->isChecked());
    MC2ErrEnbCBx->setEnabled(Tag(MC2ErrEnbCBx) && MC2EnbCBx->isChecked());
    TakeComparatorChange(MC2EnbCBx);
}

void TMainForm::CBXSpol(QCheckBox* box)
{
    if (box->isChecked() != Remembered(box)) {
        UnsavedChanges = 1;
        PushUndo(ConfigRecord);
        CheckComparators();
    }
    SetRemembered(box, box->isChecked());
}

namespace {

void ErrorStateChosen(QComboBox* list)
{
    if (list->currentIndex() != Tag(list)) {
        UnsavedChanges = 1;
        PushUndo(ConfigRecord);
        CheckComparators();
    }
    SetTag(list, list->currentIndex());
}

// The hysteresis takes the sign of the chosen mode. The check sees the text
// as unchanged, so that the one snapshot is the one pushed here.
void ModeChosen(QComboBox* list, QLineEdit* hysteresis, bool (*check)(bool))
{
    if (list->currentIndex() != Tag(list)) {
        UnsavedChanges = 1;
        EditOldText = hysteresis->text().trimmed();
        PushUndo(ConfigRecord);
        check(true);
    }
    SetTag(list, list->currentIndex());
}

} // namespace

void TMainForm::MC1ErrStateCBChange(QObject*)
{
    ErrorStateChosen(MC1ErrStateCB);
}

void TMainForm::MC2ErrStateCBChange(QObject*)
{
    ErrorStateChosen(MC2ErrStateCB);
}

void TMainForm::MC1smyslCBChange(QObject*)
{
    ModeChosen(MC1smyslCB, HS1Edt, CheckComparator1Hysteresis);
}

void TMainForm::MC2smyslCBChange(QObject*)
{
    ModeChosen(MC2smyslCB, HS2Edt, CheckComparator2Hysteresis);
}

void TMainForm::FillErrorSignalList(uint8_t errorBits)
{
    QStringList lines;
    for (int bit = 0; bit <= 6; ++bit)
        if (errorBits & (1 << bit))
            lines << ProgramText(txFirstErrorSignal + bit);
    ProgramChange({SignChybyCB}, [&] {
        SignChybyCB->clear();
        SignChybyCB->addItems(lines);
        SignChybyCB->setCurrentIndex(lines.isEmpty() ? -1 : 0);
    });
}

void TMainForm::ShowModelPicture(uint8_t typeIndex)
{
    const TTransmitterTypeRecord* type = TransmitterType(typeIndex);
    const QLabel* source = type && !type->Picture.isEmpty() ? findChild<QLabel*>(type->Picture) : nullptr;
    const QPixmap picture = source ? source->pixmap() : QPixmap();
    if (picture.isNull()) {
        PrevObrImg->hide();
        TypObrPnl->setText(ProgramText(txPictureNotAvailable));
        return;
    }
    PrevObrImg->setPixmap(picture);
    PrevObrImg->resize(picture.size());
    // Halves round toward zero, as integer division does.
    PrevObrImg->move((TypObrPnl->width() - picture.width()) / 2, (TypObrPnl->height() - picture.height()) / 2);
    PrevObrImg->show();
    TypObrPnl->clear();
}
