#pragma once
// Factory linearisation tables of the standard input ranges.
//
// A transmitter turns its measured quantity X (ohm, V or A) into the primary
// variable Y by eight cubic segments of equal width over the table's X span;
// thermocouple ranges also carry a cold-junction polynomial. These routines
// pick the factory table of an input-range code into StdLinWork (declared in
// model/Definice.h), write it into ConfigRecord or the linearisation working
// record LinPom, and tell whether a record still holds it.

#include <cstdint>

// One factory table: row 0 = start X, end X, start Y, end Y; rows 1..8 =
// a3, a2, a1, a0 of segment 1..8, Y = a3 X^3 + a2 X^2 + a1 X + a0 with X
// itself (not relative to the segment).
struct TStdLinTable {
    double Row[9][4];
};

// Cold-junction polynomial A, B, C, D: the thermocouple voltage in V at the
// cold junction is A r^3 + B r^2 + C r + D, r the resistance in ohm of the
// Pt1000 cold-junction sensor.
struct TStdCjPoly {
    double Coef[4];
};

// What a code carries of its own; the rest comes from the default table.
enum class TStdLinKind : uint8_t {
    SpanOnly,      // own row 0, default segments (Y = X)
    Table,         // own full table, default (zero) polynomial
    TableAndPoly,  // own full table and own cold-junction polynomial
};

struct TStdLinEntry {
    uint8_t Code;
    TStdLinKind Kind;
    TStdLinTable Table;  // for SpanOnly only row 0 counts
    TStdCjPoly Poly;     // for TableAndPoly only
};

// The default table (span -100..4400 in X, -110..4400 in Y, Y = X in every
// segment) and the default (zero) polynomial, used by every code without a
// table of its own.
const TStdLinTable& DefaultStdLinTable();
const TStdCjPoly& DefaultStdCjPoly();

// The entry of an input-range code, nullptr when the code has no own table.
const TStdLinEntry* StdLinTables(uint8_t code);

// Fills StdLinWork with the factory table and polynomial of the code.
void SelectStdLinTable(uint8_t code);
// Selects, then writes the table and the polynomial into ConfigRecord by
// degree (LinCoef[k][s] := row s element 3 - k; CjPoly[k] := element 3 - k).
void StdLinTableToConfig(uint8_t code);
// The same into the linearisation working record LinPom.
void StdLinTableToLinPom(uint8_t code);
// Selects, then tells whether ConfigRecord holds the factory linearisation of
// the code. The values are compared within a relative 1e-6 (a factory 0 must
// be matched exactly): all 36 table values and the 4 polynomial values; for
// a code whose segments we fit ourselves (a resistance thermometer or a
// thermocouple), the span row and the polynomial, while the segments must
// reproduce the standard characteristic (StdTableFollowsStandard), since a
// transmitter set up elsewhere carries the maker's own fit, which cannot
// equal ours.
bool IsStdLinTableInConfig(uint8_t code);
// Start X and end X of the code's factory table (its input span); like the
// routines above they leave the code's table selected in StdLinWork.
double StdTableStartX(uint8_t code);
double StdTableEndX(uint8_t code);

// Y of a table held by degree, as in ConfigRecord.LinCoef (row 0 the span),
// at X, as the transmitter computes it: X belongs to the first segment d
// (1..7) with start X + d w >= X, else to segment 8 (so a join belongs to the
// segment below it, X below the span to segment 1 and X above it to segment
// 8); Y = a3 X^3 + a2 X^2 + a1 X + a0 with X itself.
double LinTableY(const double (&linCoef)[4][9], double x);

// A temperature span (degC) and the largest error a table may have over it.
struct TStdAccuracy {
    double TFrom, TTo, MaxError;
};

// For a code whose segments are fitted to a standard characteristic (12-15,
// 51-59): X (V or ohm) of the standard at the temperature t (degC), and
// true; false for any other code or a t the standard does not define.
bool StdCharacteristicX(uint8_t code, double t, double& x);

// Whether the segments of a table held by degree reproduce the code's
// standard characteristic within the code's accuracy, checked every
// 0.25 degC: over the advertised span within its whole-span limit (0.05 degC
// for the resistance thermometers, 0.8 degC for the thermocouples, for B
// 4 degC from 50 degC and 1.2 degC from 400 degC), and where a segment lies
// beyond it (J's last one) wherever the standard is defined inside the span
// row, within 1.5 degC (J: 1000 to 1200 degC). False for a code without a
// standard characteristic, and for a table with a coefficient that is not a
// finite number.
bool StdTableFollowsStandard(uint8_t code, const double (&linCoef)[4][9]);
