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
#include "shell/Retezce.h"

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
    CapabilitiesShown = {typeIndex, firmwareIndex};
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

TComparatorControls ComparatorControls(int comparator)
{
    TMainForm& f = *MainForm;
    if (comparator == 1)
        return {f.MC1EnbCBx, f.SL1Edt, f.HS1Edt, f.MC1smyslCB, f.MC1ErrEnbCBx, f.MC1ErrStateLbl, f.MC1ErrStateCB};
    return {f.MC2EnbCBx, f.SL2Edt, f.HS2Edt, f.MC2smyslCB, f.MC2ErrEnbCBx, f.MC2ErrStateLbl, f.MC2ErrStateCB};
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

void TMainForm::FillErrorSignalList(uint8_t bits)
{
    SignChybyCB->clear();
    // Bit 7 has no meaning of its own.
    for (int bit = 0; bit < 7; ++bit)
        if (bits & (1u << bit))
            SignChybyCB->addItem(ProgramText(64967 + bit));
    SignChybyCB->setCurrentIndex(0);
}
