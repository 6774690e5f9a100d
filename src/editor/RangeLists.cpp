#include "editor/RangeLists.h"

#include "model/Definice.h"
#include "model/ModelTables.h"

std::optional<QStringList> InputRangeListItems(int typeIndex, int rangeIndex)
{
    const TTransmitterTypeRecord* type = TransmitterType(typeIndex);
    if (!type)
        return std::nullopt;
    QStringList items;
    // A customer range is offered only to the configuration that already
    // uses it, and then alone.
    const TInputRangeRecord* chosen = InputRange(rangeIndex);
    if (chosen && chosen->Customer) {
        RangeComboMap[0] = uint8_t(rangeIndex);
        items << chosen->Description.Text();
        return items;
    }
    for (int i = 1; i <= nNumOfInpRange; ++i) {
        const TInputRangeRecord& range = InputRangeTable[i];
        if (!type->AllowedRanges.Contains(range.Code) || range.Customer)
            continue;
        RangeComboMap[items.size()] = uint8_t(i);
        items << range.Description.Text();
    }
    return items;
}

QStringList ConnectionListItems(uint8_t rangeCode)
{
    QStringList items;
    const TInputRangeRecord* range = InputRange(InputRangeIndexByCode(rangeCode));
    if (!range)
        return items;
    for (int c = 1; c <= nNumOfConnections; ++c) {
        const TSensorConnectionRecord& connection = SensorConnectionTable[c];
        if (!range->AllowedConnections.Contains(connection.Code))
            continue;
        ConnectionComboMap[items.size()] = uint8_t(c);
        items << connection.Description.Text();
    }
    return items;
}
