#pragma once
// Checks and number formats shared by the entry fields of the configuration
// pages (no widgets).

#include <QString>

// True when `value` (transmitter units) lies within the Y span of
// ConfigRecord's linearisation table, each bound widened by 0.1 % of its
// magnitude. The bounds are not sorted: a span row whose end lies below its
// start lets nothing pass.
bool IsWithinLinYRange(double value);

// The texts the program writes into a numeric entry field: a leading blank,
// then " %.*g" or " %.*f", with the system's decimal separator.
QString EntryTextG(double value, int significantDigits);
QString EntryTextF(double value, int decimals);
