// What the transmitter model and its firmware offer, marked on the controls
// of the features (Tag 1 present, 0 absent), and the comparator part of a
// configuration shown in the comparator controls.

#include "editor/ComparatorControls.h"
#include "editor/EntryChecks.h"
#include "editor/MemberCheck.h"
#include "editor/ProgramChange.h"
#include "model/Definice.h"
#include "model/Konverze.h"
#include "model/ModelTables.h"
#include "platform/Controls.h"
#include "shell/MainForm.h"

#include <cmath>

void TMainForm::ApplyModelCapabilities(int typeIndex, int firmwareIndex)
{
    const TTransmitterTypeRecord none;
    const TTransmitterTypeRecord& t = typeIndex >= 1 && typeIndex <= nPocetTypu ? TransmitterTypeTable[typeIndex] : none;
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
    // The enable rules of the controls come with the rest of the
    // capability handling.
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

    if (Tag(MC1EnbCBx)) {
        // Comparator 2 is on only behind comparator 1.
        check(MC1EnbCBx, switches & 0x03);
        show(SL1Edt, HS1Edt, level1, hysteresis1);
        if (Tag(MC1ErrEnbCBx))
            check(MC1ErrEnbCBx, switches & 0x10);
        select(MC1smyslCB, hysteresis1 < 0 ? 1 : 0);
        if (Tag(MC1ErrStateLbl))
            select(MC1ErrStateCB, switches & 0x40 ? 1 : 0);
        if (Tag(MC2EnbCBx)) {
            check(MC2EnbCBx, switches & 0x02);
            show(SL2Edt, HS2Edt, level2, hysteresis2);
            if (Tag(MC2ErrEnbCBx))
                check(MC2ErrEnbCBx, switches & 0x20);
            select(MC2smyslCB, hysteresis2 < 0 ? 1 : 0);
            if (Tag(MC2ErrStateLbl))
                select(MC2ErrStateCB, switches & 0x80 ? 1 : 0);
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
    for (QAbstractButton* box : {static_cast<QAbstractButton*>(MC1EnbCBx), static_cast<QAbstractButton*>(MC2EnbCBx),
                                 static_cast<QAbstractButton*>(MC1ErrEnbCBx), static_cast<QAbstractButton*>(MC2ErrEnbCBx),
                                 static_cast<QAbstractButton*>(Ierr2Rele1CBx),
                                 static_cast<QAbstractButton*>(Ierr2Rele2CBx)})
        SetRemembered(box, box->isChecked());
    for (QComboBox* list : {MC1smyslCB, MC2smyslCB, MC1ErrStateCB, MC2ErrStateCB})
        SetTag(list, list->currentIndex());

    MC1CBXSpol();
    MC2CBXSpol();
}

void TMainForm::MC1CBXSpol()
{
    // The enable rules of the comparator controls come with the rest of the
    // capability handling.
}

void TMainForm::MC2CBXSpol()
{
    // See MC1CBXSpol.
}

void TMainForm::ShowModelPicture(uint8_t)
{
    // The model pictures are not shown yet.
}
