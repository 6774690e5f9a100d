/*
 * Converts between physical output values and the relative values ConfigRecord keeps, through the
 * record's gain and offset and the range's nominal span. MoveOutputRange uses both directions: it
 * measures each limit's physical distance under the old gain and offset, replaces them, and
 * re-expresses the limits under the new ones.
 */
#include "editor/OutputValues.h"

#include "model/Definice.h"
#include "model/OutputCalibration.h"

#include <cmath>

double OutputPhysical(const TOutputRangeRecord& range, double relative)
{
    const TConfigRecord& r = ConfigRecord;
    // For example, with NominalLow 0.004, NominalHigh 0.020, offset 0 and gain 1, a relative 0.5
    // gives 0.004 + 0.016 x 0.5 = 0.012.
    return range.NominalLow + (range.NominalHigh - range.NominalLow) * (r.OutOffset + r.OutGain * relative);
}

bool OutputRelative(const TOutputRangeRecord& range, double physical, double& relative)
{
    const double span = range.NominalHigh - range.NominalLow;
    const double gain = ConfigRecord.OutGain;
    if (span == 0 || gain == 0)
        return false;
    // This inverts OutputPhysical; a non-finite result is refused like a zero gain or span,
    // leaving `relative` as it was.
    const double result = ((physical - range.NominalLow) / span - ConfigRecord.OutOffset) / gain;
    if (!std::isfinite(result))
        return false;
    relative = result;
    return true;
}

void MoveOutputRange(const TOutputRangeRecord& range, double low, double high)
{
    TConfigRecord& r = ConfigRecord;
    const double span = range.NominalHigh - range.NominalLow;
    OutputSpan = span;
    double* const values = r.OutValues;

    // All four distances must be taken before the offset and gain change below, because
    // OutputPhysical reads them from the record.
    const double start = OutputPhysical(range, 0.0);
    const double end = OutputPhysical(range, 1.0);
    const double satLow = OutputPhysical(range, values[ovSatLow]) - start;
    const double errLow = OutputPhysical(range, values[ovErrLow]) - start;
    const double satHigh = OutputPhysical(range, values[ovSatHigh]) - end;
    const double errHigh = OutputPhysical(range, values[ovErrHigh]) - end;

    // With a zero nominal span only OutputSpan changes; the gain, offset and limits stay.
    if (span == 0)
        return;
    r.OutOffset = (low - range.NominalLow) / span;
    r.OutGain = (high - low) / span;

    // For example, in mA: range 4..20 with the lower saturation at 3.8 (0.2 below the start),
    // moved to 0..20, puts it at -0.2, which the clamp below then lifts to RangeEntryLow if that
    // is higher.
    OutputRelative(range, low + satLow, values[ovSatLow]);
    OutputRelative(range, low + errLow, values[ovErrLow]);
    OutputRelative(range, high + satHigh, values[ovSatHigh]);
    OutputRelative(range, high + errHigh, values[ovErrHigh]);

    // Only the lower limits are tested against the low entry limits and the upper ones against the
    // high entry limits.
    if (OutputPhysical(range, values[ovSatLow]) < range.RangeEntryLow)
        OutputRelative(range, range.RangeEntryLow, values[ovSatLow]);
    if (OutputPhysical(range, values[ovSatHigh]) > range.RangeEntryHigh)
        OutputRelative(range, range.RangeEntryHigh, values[ovSatHigh]);
    if (OutputPhysical(range, values[ovErrLow]) < range.ErrEntryLow)
        OutputRelative(range, range.ErrEntryLow, values[ovErrLow]);
    if (OutputPhysical(range, values[ovErrHigh]) > range.ErrEntryHigh)
        OutputRelative(range, range.ErrEntryHigh, values[ovErrHigh]);
}
