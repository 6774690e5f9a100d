#pragma once
// Checks and number formats shared by the entry fields of the configuration
// pages (no widgets).

#include <QString>

// The Y span of ConfigRecord's linearisation table (span row: start Y and
// end Y). A table may fall (end Y below start Y): the smaller Y is always the
// lower bound, and the span is a magnitude.
double LinYLow();
double LinYHigh();
double LinYSpan();

// True when `value` (transmitter units) lies within that Y span, each bound
// widened by 0.1 % of its magnitude.
bool IsWithinLinYRange(double value);

// Reads a number as the operator typed it: "." and "," both count as the
// decimal separator, an empty text counts as 0; blanks around it, a sign,
// digits with at most one separator and an exponent ("E" or "e" with an
// optional sign) are allowed, anything else is a format error (false).
bool ParseEntry(const QString& text, double& value);

// The texts the program writes into a numeric entry field: a leading blank,
// then " %.*g" or " %.*f", with the system's decimal separator.
QString EntryTextG(double value, int significantDigits);
QString EntryTextF(double value, int decimals);

// A number for a message text, "%.*g" with the system's separator.
QString MessageNumberG(double value, int significantDigits);

// Below a minimum span, with the relative 1e-6 by which two doubles count as
// equal (an entry of 10 and 11 mA is a span of 1 mA, not a hair less).
bool BelowMinimumSpan(double span, double minimum);
