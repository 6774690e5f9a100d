#pragma once
// What the input-range and sensor-connection lists of the Input page offer,
// and which table row each list item stands for (RangeComboMap and
// ConnectionComboMap in Definice.h), and what a choice from them does to the
// configuration. No widgets: the main window puts the texts into its lists
// and shows what the choice decides.

#include <QStringList>
#include <cstdint>
#include <optional>

// The input ranges offered for a transmitter type: the customer range
// `rangeIndex` alone when it is one, otherwise every range the type allows
// that is not a customer range, in table order. Fills RangeComboMap. A type
// index outside 1..41 gives nothing and leaves the map as it was.
std::optional<QStringList> InputRangeListItems(int typeIndex, int rangeIndex);

// The connections the input range with this code allows, in table order;
// fills ConnectionComboMap. An unknown code gives an empty list.
QStringList ConnectionListItems(uint8_t rangeCode);

struct TInputRangeRecord;
struct TSensorConnectionRecord;

// The entry groups of the Input page a connection offers: the lead
// resistance of one sensor, the two lead resistances of a two-sensor
// connection (firmware 1.90 and later; older firmware takes one), and the
// constant cold-junction temperature (never for range code 5 or a customer
// range).
struct TConnectionGroups {
    bool leadResistance = false;
    bool twoLeadResistances = false;
    bool coldJunction = false;
};
TConnectionGroups ConnectionGroups(const TSensorConnectionRecord& connection, const TInputRangeRecord* range,
                                   int firmwareVersion);

// Choosing an input range replaces the range-dependent part of ConfigRecord
// in two halves, around the controls that show it. The first takes the
// range's code, flags, display scale and nine default values; a range whose
// table the operator may edit gets the display scale of its decimal places.
void TakeRangeDefaults(const TInputRangeRecord& range);
// The second forgets the resistance-thermometer constants of the
// linearisation window (its points the caller empties with their grids), writes the range's factory table unless `keepTable`,
// takes its unit, zeroes the cold-junction temperature and lead resistances
// (their fields keep their text) and sets the "set-up unit may not change"
// bit when `changeDisallowed`.
void TakeRangeLinearisation(const TInputRangeRecord& range, bool keepTable, bool changeDisallowed);
