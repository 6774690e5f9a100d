#pragma once
// What the input-range and sensor-connection lists of the Input page offer,
// and which table row each list item stands for (RangeComboMap and
// ConnectionComboMap in Definice.h). No widgets: the main window puts the
// texts into its lists.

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
