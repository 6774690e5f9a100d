/*
 * Builds the texts of the input-range and connection lists from the model tables, filling the maps
 * from list position to table index as each item is added. ConnectionGroups decides which entry
 * groups a connection shows. TakeRangeDefaults and TakeRangeLinearisation write the
 * range-dependent part of ConfigRecord; the second ORs its bit into the flags the first copied, so
 * it must run after it.
 */
#include "editor/RangeLists.h"

#include "model/Definice.h"
#include "model/Konverze.h"
#include "model/LinTabulky.h"
#include "model/ModelTables.h"

std::optional<QStringList> InputRangeListItems(int typeIndex, int rangeIndex)
{
    // An unknown type returns nullopt before RangeComboMap is touched.
    const TTransmitterTypeRecord* type = TransmitterType(typeIndex);
    if (!type)
        return std::nullopt;
    QStringList items;
    // A customer range is offered only to the configuration that already
    // uses it, and then alone.
    const TInputRangeRecord* chosen = InputRange(rangeIndex);
    // A customer range maps list position 0 to its own table index and is the only item.
    if (chosen && chosen->Customer) {
        RangeComboMap[0] = uint8_t(rangeIndex);
        items << chosen->Description.Text();
        return items;
    }
    // Table rows count from 1; the map key is items.size() before the append, so each list
    // position maps to the row it shows.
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
    // An unknown code returns the empty list and leaves ConnectionComboMap as it was.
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

TConnectionGroups ConnectionGroups(const TSensorConnectionRecord& connection, const TInputRangeRecord* range,
                                   int firmwareVersion)
{
    TConnectionGroups groups;
    // Two lead-resistance fields need both a two-sensor connection and firmware that passes
    // FwAdjustableOutput; a two-sensor connection on older firmware gets the single field, and
    // other connections follow LeadResShown.
    const bool twoFields = connection.TwoSensors && FwAdjustableOutput(firmwareVersion);
    groups.leadResistance = connection.TwoSensors ? !twoFields : bool(connection.LeadResShown);
    groups.twoLeadResistances = twoFields;
    const bool customer = range && range->Customer;
    // A null range hides the cold junction only through CjShown.
    groups.coldJunction = connection.CjShown && !customer && !(range && range->Code == 5);
    return groups;
}

void TakeRangeDefaults(const TInputRangeRecord& range)
{
    TConfigRecord& r = ConfigRecord;
    r.RangeCode = range.Code;
    r.Flags = range.Flags;
    r.DisplayScale = range.DisplayScale;
    // An editable range replaces the table's display scale with the divisor of its decimal places.
    if (range.LinEditable)
        r.DisplayScale = DecimalDivisor(range.Flags);
    TakeDefaultValues(r, range.Defaults);
}

void TakeRangeLinearisation(const TInputRangeRecord& range, bool keepTable, bool changeDisallowed)
{
    LinPom.RtdA = 0;
    LinPom.RtdB = 0;
    LinPom.RtdC = 0;
    LinPom.RtdR0 = 0;
    LinPom.RtdCalType = 0;
    LinPom.CjXUnit = 0;

    TConfigRecord& r = ConfigRecord;
    // A non-editable range always gets its factory table, whatever `keepTable` says.
    if (!(range.LinEditable && keepTable))
        StdLinTableToConfig(range.Code);
    r.UnitCode = range.UnitCode;
    r.CjTemp = 0;
    r.LeadRes1 = 0;
    r.LeadRes2 = 0;
    // The bit is only ever set here, on top of the flags TakeRangeDefaults copied.
    if (changeDisallowed)
        r.Flags |= 0x80;
}
