// The input-range and sensor-connection lists of the Input page, and the
// "Customer" box that switches a customer range between its factory
// linearisation and the operator's own.

#include "editor/EntryChecks.h"
#include "editor/MainForm_undo.h"
#include "editor/ProgramChange.h"
#include "editor/RangeLists.h"
#include "linearisation/LinearForm.h"
#include "model/Definice.h"
#include "model/Konverze.h"
#include "model/LinTabulky.h"
#include "model/ModelTables.h"
#include "platform/Controls.h"
#include "platform/MessageBox.h"
#include "shell/MainForm.h"
#include "texts/Retezce.h"

#include <cmath>

namespace {

// A filled list starts without a selection, like a list the operator has not
// chosen from yet.
void SetItems(QComboBox* list, const QStringList& items)
{
    ProgramChange({list}, [&] {
        list->clear();
        list->addItems(items);
        list->setCurrentIndex(-1);
    });
}

void SetText(QLineEdit* edit, const QString& text)
{
    ProgramChange({edit}, [&] { edit->setText(text); });
}

void SetChecked(QAbstractButton* button, bool checked)
{
    ProgramChange({button}, [&] { button->setChecked(checked); });
}

void EnableLinearBtn(QWidget* button, bool enable)
{
    button->setEnabled(enable);
    SetTag(button, enable ? 1 : 0);
}

// The range or connection of the selected list item, nullptr when none is
// selected.
const TInputRangeRecord* SelectedRange(const QComboBox* list)
{
    const int item = list->currentIndex();
    return item >= 0 && item < nNumOfInpRange ? InputRange(RangeComboMap[item]) : nullptr;
}

const TSensorConnectionRecord* SelectedConnection(const QComboBox* list)
{
    const int item = list->currentIndex();
    if (item < 0 || item >= nNumOfConnections)
        return nullptr;
    const int row = ConnectionComboMap[item];
    return row >= 1 && row <= nNumOfConnections ? &SensorConnectionTable[row] : nullptr;
}

} // namespace

void TMainForm::InitRanges()
{
    connect(ZaklRozsahCB, &QComboBox::activated, this, [this] { ZaklRozsahCBChange(ZaklRozsahCB); });
    connect(PripojeniCB, &QComboBox::activated, this, [this] { PripojeniCBChange(PripojeniCB); });
    connect(FRUsrLinCBx, &QAbstractButton::clicked, this, [this] { FRUsrLinCBxChange(); });
}

void TMainForm::FillInputRangeList(uint8_t typeIndex, uint8_t rangeIndex)
{
    if (const std::optional<QStringList> items = InputRangeListItems(typeIndex, rangeIndex))
        SetItems(ZaklRozsahCB, *items);
}

void TMainForm::FillConnectionList(uint8_t rangeCode)
{
    SetItems(PripojeniCB, ConnectionListItems(rangeCode));
}

void TMainForm::ZaklRozsahCBChange(QObject*)
{
    if (ZaklRozsahCB->currentIndex() < 0 || ZaklRozsahCB->currentIndex() == Tag(ZaklRozsahCB))
        return;
    UnsavedChanges = 1;
    PushUndo(ConfigRecord);
    ZaklRozsahCBChange_Pom();
    if (!UndoReplaying)
        ShowMessageBox(TMsgKind::Information, ProgramText(txInputRangeChanged), mbOK);
}

bool TMainForm::ZaklRozsahCBChange_Pom()
{
    const TInputRangeRecord* selected = SelectedRange(ZaklRozsahCB);
    if (!selected)
        return true;
    const TInputRangeRecord& range = *selected;
    TConfigRecord& r = ConfigRecord;

    TakeRangeDefaults(range);

    // The range's default connection, searched from the last item down to
    // the second; the first item when none matches. The 255 tells the
    // connection change that the program chose it: no snapshot of its own.
    FillConnectionList(range.Code);
    int connectionItem = 0;
    for (int k = PripojeniCB->count() - 1; k >= 1; --k)
        if (SensorConnectionTable[ConnectionComboMap[k]].Code == range.DefaultConnection) {
            connectionItem = k;
            break;
        }
    SetTag(PripojeniCB, 255);
    ProgramChange({PripojeniCB}, [&] { PripojeniCB->setCurrentIndex(connectionItem); });
    PripojeniCBChange(nullptr);

    FRUsrLinCBx->setVisible(range.Customer);
    FRUsrLinLbl->setVisible(range.Customer);
    if (range.Customer)
        SetChecked(FRUsrLinCBx, false);
    EnableLinearBtn(LinearBtn, range.LinEditable && !range.Customer);

    for (auto [edit, value] : {std::pair{LOEdt, r.RangeLow}, {HIEdt, r.RangeHigh}, {LOEEdt, r.CorrLow},
                               {HIEEdt, r.CorrHigh}, {SL1Edt, r.Comp1Level}, {SL2Edt, r.Comp2Level},
                               {HS1Edt, std::fabs(r.Comp1Hyst)}, {HS2Edt, std::fabs(r.Comp2Hyst)}})
        SetText(edit, EntryTextG(ToDisplayUnits(value), 5));
    SetText(DampEdt, EntryTextF(std::fabs(r.Damping), 1));

    // The controls show the model's comparator defaults; the record takes
    // them back when the form is collected.
    const TTransmitterTypeRecord* type = TransmitterType(RVCVar.TypeIndex);
    uint8_t switches = type ? type->DefaultCompFlags : 0;
    TRangeDefaults d = range.Defaults;
    UpdateComparatorControls(switches, d.Comp1Level, d.Comp1Hyst, d.Comp2Level, d.Comp2Hyst, false);

    TakeRangeLinearisation(range, ConfigLoading != 0, EdtDisableCBx->isChecked());
    // The points were taken for the old range: their grids and plots go too.
    LinearForm->ClearBodyLinMnuClick(nullptr);
    LinearForm->ClearBodyKPolnMnuClick(nullptr);
    ShowPvUnits();

    AdresaBtn->setEnabled(true);
    SetTag(ZaklRozsahCB, ZaklRozsahCB->currentIndex());
    return true;
}

void TMainForm::PripojeniCBChange(QObject*)
{
    if (PripojeniCB->currentIndex() < 0 || PripojeniCB->currentIndex() == Tag(PripojeniCB))
        return;
    UnsavedChanges = 1;
    if (Tag(PripojeniCB) != 255)
        PushUndo(ConfigRecord);
    PripojeniCBChange_Pom();
}

bool TMainForm::PripojeniCBChange_Pom()
{
    const TSensorConnectionRecord* connection = SelectedConnection(PripojeniCB);
    if (!connection)
        return true;
    ConfigRecord.ConnCode = connection->Code;
    ShowConnectionGroups(ConnectionGroups(*connection, InputRange(InputRangeIndexByCode(ConfigRecord.RangeCode)),
                                          FirmwareVersionNumber(RVCVar.FirmwareIndex)));
    SetTag(PripojeniCB, PripojeniCB->currentIndex());
    return true;
}

void TMainForm::ShowConnectionGroups(const TConnectionGroups& groups)
{
    RCGB->setVisible(groups.leadResistance);
    RC8GB->setVisible(groups.twoLeadResistances);
    KompenzGB->setVisible(groups.coldJunction);
}

void TMainForm::FRUsrLinCBxChange()
{
    if (FRUsrLinCBx->isChecked()) {
        EnableLinearBtn(LinearBtn, true);
        UnsavedChanges = 1;
        return;
    }
    const TInputRangeRecord* range = InputRange(InputRangeIndexByCode(ConfigRecord.RangeCode));
    if (!range || !range->Customer)
        return;
    if (ShowMessageBox(TMsgKind::Warning, ProgramText(txDisableCustomLinearisation), mbYes | mbNo) == mrYes) {
        // The operator's table is lost: Undo must be able to bring it back.
        PushUndo(ConfigRecord);
        StdLinTableToConfig(ConfigRecord.RangeCode);
        EnableLinearBtn(LinearBtn, false);
        UnsavedChanges = 1;
    } else {
        SetChecked(FRUsrLinCBx, true);
        EnableLinearBtn(LinearBtn, true);
    }
}
