#pragma once
// Taking the linearisation window's working record back into the
// configuration (no widgets).

#include "model/ConfigRecord.h"
#include "model/Definice.h"

// The linearisation part of `record` as the window starts from: Flags,
// DisplayScale, CjPoly, LinCoef and UnitCode; CjOffered for range code 95,
// RtdOffered for 91 and 92. The constants of the sensor-specific page and
// the cold-junction X unit stay. `rangeCode` is the selected input range's.
void ConfigToLinPom(const TConfigRecord& record, uint8_t rangeCode, TLinPom& work);

// True when the window's record differs from `record`: the Flags byte or
// the unit code, or a coefficient or the display scale by more than 1e-6
// of the record's value (a record value of 0 against any other value).
bool LinPomDiffers(const TConfigRecord& record, const TLinPom& work);

// The decimal places (Flags bits 0-1), display scale, table, cold-junction
// polynomial and unit code into `record`; its other Flags bits stay.
void TakeBackLinPom(TConfigRecord& record, const TLinPom& work);

// `value` moved toward the inside of a span by 0.1 % of its magnitude,
// whatever its sign: down for an upper bound, up for a lower one.
double InwardOfUpper(double value);
double InwardOfLower(double value);

// What a new table (the one in ConfigRecord) makes invalid, put back into
// its span; a falling table counts from its smaller end.
// FitComparatorsToTable: each comparator level outside the span goes just
// inside its upper end, each hysteresis above 5.005 % of the span to 0.
void FitComparatorsToTable();
// FitRangeToTable: a range value outside the span goes just inside the
// curve's extreme on its side (`curveLow`, `curveHigh`), each correction
// above 5.005 % of the span to 0. Says which values were reset, so that
// their edits can be refilled.
struct TLinCorrections {
    bool RangeLow = false;
    bool RangeHigh = false;
    bool CorrLow = false;
    bool CorrHigh = false;
};
TLinCorrections FitRangeToTable(double curveLow, double curveHigh);
