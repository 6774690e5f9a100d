// The input-range and sensor-connection lists of the Input page.

#include "editor/ProgramChange.h"
#include "editor/RangeLists.h"
#include "shell/MainForm.h"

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

} // namespace

void TMainForm::FillInputRangeList(uint8_t typeIndex, uint8_t rangeIndex)
{
    if (const std::optional<QStringList> items = InputRangeListItems(typeIndex, rangeIndex))
        SetItems(ZaklRozsahCB, *items);
}

void TMainForm::FillConnectionList(uint8_t rangeCode)
{
    SetItems(PripojeniCB, ConnectionListItems(rangeCode));
}
