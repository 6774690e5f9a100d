#pragma once
// Conversions every part of the program uses: decimal separators of entries,
// transmitter units to display units and back, the working-time text, the
// Pt1000 cold-junction sensor, and the date texts. They keep no state; they
// read ConfigRecord and InputRangeTable only. LocaleDecimalSeparator() is in
// platform/NumberFormat.h.

#include "platform/NumberFormat.h"

#include <QChar>
#include <QString>
#include <cstdint>

// Every "." and "," replaced by the locale's separator; "" gives "0".
QString NormalizeDecimal(const QString& entry);
// Every "." and "," replaced by "," when `separator` is ",", otherwise by ".".
QString SetDecimalChar(const QString& text, QChar separator);

// Display value = transmitter value x DisplayScale / divisor, the divisor
// being 1, 10 or 100 by the decimal places of ConfigRecord.Flags (3 counts
// as 2). A result that is not finite gives 0.
double ToDisplayUnits(double value);
double FromDisplayUnits(double value);
// The same with the flags and scale of InputRangeTable row `rangeIndex`;
// an index outside 1..36 gives 0.
double ToDisplayUnitsOfRange(uint8_t rangeIndex, double value);
double FromDisplayUnitsOfRange(uint8_t rangeIndex, double value);
// The same with a display scale and Flags byte of the caller's (a
// transmitter that is not the one the pages hold).
double ToDisplayUnitsWith(double value, double displayScale, uint8_t flags);

// The divisor of the decimal-place bits 0-1 of a Flags byte: 1, 10 or 100.
int DecimalDivisor(uint8_t flags);

// "2 years, 3 days, 2 hours, 5 minutes, 0 seconds".
QString FormatWorkingTime(int32_t seconds);

// The transmitter's Pt1000 cold-junction sensor: ohm from degC and degC from
// ohm (two separate fits, not exact inverses).
double Pt1000Resistance(double temperature);
double Pt1000Temperature(double resistance);
// The exact inverse of Pt1000Resistance: the temperature whose
// Pt1000Resistance is `resistance`, iterated from Pt1000Temperature by
// Newton's method until the step vanishes. Wherever a stored cold-junction
// resistance is shown in degC, so that a typed temperature shows again as
// typed.
double Pt1000TemperatureExact(double resistance);

// "d.m.yyyy h:mm" (with seconds "d.m.yyyy h:mm:ss") of a date-time counted in
// days since 30 December 1899; "" before 1 March 1999, for a value that is not
// finite, and beyond the year 9999.
QString DateTimeText(bool withSeconds, double dateTime);
// The transmitter's date text "d.m.y h:m:s" in the program's own form; a text
// of blanks comes back unchanged, fields that do not make a real date and
// time give "".
QString DateTextToDisplay(const QString& text);
