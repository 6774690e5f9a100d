/*
 * Copies the linearisation fields between a configuration record and the window's working record
 * (TLinPom), compares them with a relative tolerance, and writes the edits back. After a new table
 * is in ConfigRecord, it also pulls the comparator and range values back inside the table's Y
 * span. The span and its checks come from LinYSpan, LinYHigh and IsWithinLinYRange.
 */
#include "editor/LinHandOver.h"

#include "editor/EntryChecks.h"

#include <cmath>

void ConfigToLinPom(const TConfigRecord& record, uint8_t rangeCode, TLinPom& work)
{
    work.Flags = record.Flags;
    work.DisplayScale = record.DisplayScale;
    for (int k = 0; k < 4; ++k)
        work.CjPoly[k] = record.CjPoly[k];
    for (int k = 0; k < 4; ++k)
        for (int s = 0; s < 9; ++s)
            work.LinCoef[k][s] = record.LinCoef[k][s];
    work.UnitCode = record.UnitCode;
    work.CjOffered = rangeCode == 95 ? 1 : 0;
    work.RtdOffered = rangeCode == 91 || rangeCode == 92 ? 1 : 0;
}

namespace {

bool Differs(double recordValue, double windowValue)
{
    // The tolerance scales with the record value: 100 against 100.00005 differs by 5e-5, under
    // 1e-4, so it is not a change. A record value of 0 gives a tolerance of 0.
    return std::fabs(recordValue - windowValue) > std::fabs(recordValue * 1e-6);
}

} // namespace

bool LinPomDiffers(const TConfigRecord& record, const TLinPom& work)
{
    if (record.Flags != work.Flags || record.UnitCode != work.UnitCode ||
        Differs(record.DisplayScale, work.DisplayScale))
        return true;
    for (int k = 0; k < 4; ++k)
        if (Differs(record.CjPoly[k], work.CjPoly[k]))
            return true;
    for (int k = 0; k < 4; ++k)
        for (int s = 0; s < 9; ++s)
            if (Differs(record.LinCoef[k][s], work.LinCoef[k][s]))
                return true;
    return false;
}

void TakeBackLinPom(TConfigRecord& record, const TLinPom& work)
{
    // Only the two low bits come from the window. For example, record 0x84 with window 0x03 gives
    // 0x87.
    record.Flags = uint8_t((record.Flags & ~0x03) | (work.Flags & 0x03));
    record.DisplayScale = work.DisplayScale;
    for (int k = 0; k < 4; ++k)
        for (int s = 0; s < 9; ++s)
            record.LinCoef[k][s] = work.LinCoef[k][s];
    for (int k = 0; k < 4; ++k)
        record.CjPoly[k] = work.CjPoly[k];
    record.UnitCode = work.UnitCode;
}

double InwardOfUpper(double value)
{
    // The shift uses the magnitude, so a negative bound still moves down: -10 becomes -10.01.
    return value - 0.001 * std::fabs(value);
}

double InwardOfLower(double value)
{
    return value + 0.001 * std::fabs(value);
}

namespace {

bool AboveFivePercent(double value)
{
    // 1.001 × 0.05 gives the 5.005 % limit; a span of 200 allows up to 10.01.
    return std::fabs(value) > 1.001 * 0.05 * LinYSpan();
}

} // namespace

void FitComparatorsToTable()
{
    TConfigRecord& r = ConfigRecord;
    for (double* level : {&r.Comp1Level, &r.Comp2Level})
        if (!IsWithinLinYRange(*level))
            *level = InwardOfUpper(LinYHigh());
    for (double* hysteresis : {&r.Comp1Hyst, &r.Comp2Hyst})
        if (AboveFivePercent(*hysteresis))
            *hysteresis = 0;
}

TLinCorrections FitRangeToTable(double curveLow, double curveHigh)
{
    TConfigRecord& r = ConfigRecord;
    TLinCorrections reset;
    if (!IsWithinLinYRange(r.RangeLow)) {
        // A curve extreme of exactly 0 is not moved, since 0.1 % of 0 is 0.
        r.RangeLow = InwardOfLower(curveLow);
        reset.RangeLow = true;
    }
    if (!IsWithinLinYRange(r.RangeHigh)) {
        r.RangeHigh = InwardOfUpper(curveHigh);
        reset.RangeHigh = true;
    }
    if (AboveFivePercent(r.CorrLow)) {
        r.CorrLow = 0;
        reset.CorrLow = true;
    }
    if (AboveFivePercent(r.CorrHigh)) {
        r.CorrHigh = 0;
        reset.CorrHigh = true;
    }
    return reset;
}
