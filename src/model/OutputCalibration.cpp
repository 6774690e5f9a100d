#include "model/OutputCalibration.h"
#include "model/Definice.h"
#include "model/Konverze.h"
#include "model/LinTabulky.h"
#include "model/ModelTables.h"

#include <algorithm>
#include <cmath>

namespace {

bool ValidIndexes(int typeIndex, int firmwareIndex)
{
    return TransmitterType(typeIndex) && OutputRangeOfType(typeIndex)
        && FirmwareVersionNumber(firmwareIndex) != 0;
}

bool TakesDacCodes(int firmwareIndex)
{
    return FwDacCodes(FirmwareVersionNumber(firmwareIndex));
}

// (value - nominal lower) / OutputSpan, or `fallback` when that fails.
double Relative(const TOutputRangeRecord& range, double value, double fallback)
{
    const double v = (value - range.NominalLow) / OutputSpan;
    return std::isfinite(v) ? v : fallback;
}

double Cubic(double v, double c0, double c1, double c2, double c3)
{
    return c3 * v * v * v + c2 * v * v + c1 * v + c0;
}

// One limit of the DAC-code calibration: its place in OutValues, the half of
// which code word holds it, its default and the fallback of the default.
struct TLimit {
    TOutValue value;
    uint32_t TConfigRecord::*codes;
    int shift;
    double TOutputRangeRecord::*defaultValue;
    double fallback;
};

// In the order the limits are converted.
const TLimit kLimits[] = {
    {ovSatLow, &TConfigRecord::SatCodes, 0, &TOutputRangeRecord::DefSatLow, 0.0},
    {ovSatHigh, &TConfigRecord::SatCodes, 16, &TOutputRangeRecord::DefSatHigh, 1.025},
    {ovErrLow, &TConfigRecord::ErrCodes, 0, &TOutputRangeRecord::DefErrLow, 0.0},
    {ovErrHigh, &TConfigRecord::ErrCodes, 16, &TOutputRangeRecord::DefErrHigh, 1.1},
};

} // namespace

bool SameSign(double a, double b)
{
    return (a > 0 && b > 0) || (a < 0 && b < 0);
}

bool SolveCubicByBisection(double& out, int typeIndex, double a0, double c1, double c2, double c3)
{
    const TOutputRangeRecord* range = OutputRangeOfType(typeIndex);
    if (!range)
        return true;
    OutputSpan = range->NominalHigh - range->NominalLow;
    // Every limit the Output page accepts lies within the bracket, so that a
    // limit written as a code reads back as it was entered.
    const double a = Relative(*range, std::min(range->RangeEntryLow, range->ErrEntryLow), -0.03125);
    const double b = Relative(*range, std::max(range->RangeEntryHigh, range->ErrEntryHigh), 1.125);
    auto f = [&](double v) { return Cubic(v, a0, c1, c2, c3); };

    // NaN has no sign, so without this check a cubic that is not finite
    // would pass for a sign change and "solve" at the end of the bracket.
    const double fa = f(a);
    const double fb = f(b);
    if (!std::isfinite(fa) || !std::isfinite(fb))
        return true;
    if (SameSign(fa, fb)) {
        // f counts DAC codes. A limit written at an end of the bracket has a
        // code rounded to a whole number, up to half a code beyond that end:
        // it is that end, not a code beyond the entry limits.
        if (std::fabs(fa) <= 0.5 || std::fabs(fb) <= 0.5) {
            out = std::fabs(fa) <= std::fabs(fb) ? a : b;
            return false;
        }
        return true;
    }

    double t = a;
    double w = b - a;
    int n = 1;
    while (w > 1e-10 && n < 50000) {
        w /= 2;
        t += w;
        const double below = f(t - w);
        const double above = f(t + w);
        if (!std::isfinite(below) || !std::isfinite(above))
            return true;
        if (SameSign(below, above))
            t -= 2 * w;
        ++n;
    }
    out = t;
    return n >= 50000;
}

void DacCodesToOutputValues(int typeIndex, int firmwareIndex)
{
    if (!ValidIndexes(typeIndex, firmwareIndex) || !TakesDacCodes(firmwareIndex))
        return;
    TConfigRecord& r = ConfigRecord;
    if (r.SatCodes == 0 || r.ErrCodes == 0) {
        DefaultOutputCalibration(typeIndex, firmwareIndex);
        return;
    }
    const TOutputRangeRecord& range = *OutputRangeOfType(typeIndex);
    OutputSpan = range.NominalHigh - range.NominalLow;
    for (const TLimit& limit : kLimits)
        r.OutValues[limit.value] = double((r.*limit.codes >> limit.shift) & 0xFFFFu);
    r.OutGain = 1.0;
    r.OutOffset = 0;
    const double* c = r.CodeCubic;
    for (const TLimit& limit : kLimits) {
        double& value = r.OutValues[limit.value];
        if (SolveCubicByBisection(value, typeIndex, c[0] - value, c[1], c[2], c[3]))
            value = Relative(range, range.*limit.defaultValue, limit.fallback);
    }
}

void OutputValuesToDacCodes(int typeIndex, int firmwareIndex)
{
    if (!ValidIndexes(typeIndex, firmwareIndex) || !TakesDacCodes(firmwareIndex))
        return;
    TConfigRecord& r = ConfigRecord;
    const double* c = r.CodeCubic;
    // The change of the code over one hundredth of the output range.
    const double step = std::trunc(std::fabs(c[3] * 1e-6 + c[2] * 1e-4 + c[1] * 0.01) + 0.5);
    const TOutputRangeRecord& range = *OutputRangeOfType(typeIndex);
    OutputSpan = range.NominalHigh - range.NominalLow;

    auto limitTo = [&](double& v, double bound, bool isLower) {
        const double physical = range.NominalLow + OutputSpan * v;
        if (isLower ? physical < bound : physical > bound) {
            const double limited = (bound - range.NominalLow) / OutputSpan;
            if (std::isfinite(limited))
                v = limited;
        }
    };
    auto storeCode = [&](double v, uint32_t& codes, int shift) {
        double code = Cubic(v, c[0], c[1], c[2], c[3]);
        if (!std::isfinite(code))
            return; // no code to send: keep the stored one
        // A code beyond the DAC's range is clamped, never wrapped round.
        code = std::trunc(code + 0.5);
        code = code < 0 ? 0 : code > 65535 ? 65535 : code;
        const uint32_t newCode = uint32_t(code);
        const uint32_t stored = (codes >> shift) & 0xFFFFu;
        if (std::fabs(double(newCode) - double(stored)) > step)
            codes = (codes & ~(0xFFFFu << shift)) | (newCode << shift);
    };

    limitTo(r.OutValues[ovSatLow], range.RangeEntryLow, true);
    storeCode(r.OutValues[ovSatLow], r.SatCodes, 0);
    limitTo(r.OutValues[ovSatHigh], range.RangeEntryHigh, false);
    storeCode(r.OutValues[ovSatHigh], r.SatCodes, 16);
    limitTo(r.OutValues[ovErrLow], range.ErrEntryLow, true);
    storeCode(r.OutValues[ovErrLow], r.ErrCodes, 0);
    limitTo(r.OutValues[ovErrHigh], range.ErrEntryHigh, false);
    storeCode(r.OutValues[ovErrHigh], r.ErrCodes, 16);
}

void DefaultOutputCalibration(int typeIndex, int firmwareIndex)
{
    if (!ValidIndexes(typeIndex, firmwareIndex))
        return;
    TConfigRecord& r = ConfigRecord;
    const TOutputRangeRecord& range = *OutputRangeOfType(typeIndex);
    OutputSpan = range.NominalHigh - range.NominalLow;
    if (r.SatCodes == 0 || r.ErrCodes == 0 || !TakesDacCodes(firmwareIndex)) {
        r.SatCodes = 0;
        r.ErrCodes = 0;
        for (double& coefficient : r.CodeCubic)
            coefficient = 0;
    }
    r.OutGain = 1.0;
    r.OutOffset = 0;
    for (const TLimit& limit : kLimits)
        r.OutValues[limit.value] = Relative(range, range.*limit.defaultValue, limit.fallback);
}

void SetDefaultConfig(int typeIndex, int rangeIndex, int firmwareIndex)
{
    if (!ValidIndexes(typeIndex, firmwareIndex))
        return;
    const TTransmitterTypeRecord& type = *TransmitterType(typeIndex);
    const TInputRangeRecord* range = InputRange(InputRangeIndexByCode(type.DefaultRangeCode));
    if (!range)
        return;
    TConfigRecord& r = ConfigRecord;

    auto takeRange = [&](const TInputRangeRecord& row) {
        r.RangeCode = row.Code;
        r.ConnCode = row.DefaultConnection;
        r.Flags = row.Flags;
        r.UnitCode = row.UnitCode;
        TakeDefaultValues(r, row.Defaults);
        StdLinTableToConfig(row.Code);
    };

    r.Magic.SetText(QStringLiteral("QD-FILE04"));
    takeRange(*range);
    r.DisplayScale = range->DisplayScale;
    r.CompFlags = type.DefaultCompFlags;
    r.LeadRes1 = 0;
    r.CjTemp = 0;
    r.AddrParity = 192; // address 0, odd parity
    r.BaudCode = 15;    // 2400 Bd
    r.UserNote.SetText(QString());
    DefaultOutputCalibration(typeIndex, firmwareIndex);
    r.LeadRes2 = 0;
    r.InputFilter = 0; // 50 Hz

    // A customer range chosen before stays, shown by its decimal places.
    const TInputRangeRecord* customer = InputRange(rangeIndex);
    if (customer && customer->Customer) {
        takeRange(*customer);
        r.DisplayScale = DecimalDivisor(customer->Flags);
    }
    ConfigSource = csDefault;
}
