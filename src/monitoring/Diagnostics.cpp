/*
 * Converts between the transmitter's wire values and the values shown on the Tools page, per
 * firmware generation (version x 100). Below 170, test values travel in thousandths and working
 * time in tens of seconds. From 170 to 189, test values travel as they are. From 190, the test
 * value is relative and passes through gain, offset and the nominal span. Limit and Quotient keep
 * NaN and zero divisors from reaching integers and texts.
 */
#include "monitoring/Diagnostics.h"

#include "editor/EntryChecks.h"
#include "platform/NumberFormat.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Within [low, high]; a NaN takes the lower limit.
double Limit(double value, double low, double high)
{
    // std::max(NaN, low) returns NaN, so without this check a NaN would pass through the min/max
    // pair unchanged.
    if (std::isnan(value))
        return low;
    return std::min(std::max(value, low), high);
}

// A quotient, or `fallback` when it is not a finite number (a zero span or
// gain).
double Quotient(double numerator, double denominator, double fallback)
{
    const double q = numerator / denominator;
    return std::isfinite(q) ? q : fallback;
}

constexpr uint32_t SignBit = 0x80000000u;
// Firmware 1.90 and later report the test mode as active while the magnitude
// of 220 is below this.
constexpr double TestModeBound = 128.0;

} // namespace

int32_t WorkingTimeSeconds(int32_t counted, int firmware)
{
    if (firmware >= 170)
        return counted;
    // Computed in 64 bits: 300000000 counts give 3000000000 s, which is clamped to 2147483647.
    const int64_t seconds = int64_t(counted) * 10;
    return int32_t(std::clamp<int64_t>(seconds, std::numeric_limits<int32_t>::min(),
                                       std::numeric_limits<int32_t>::max()));
}

TTestReading TestReadingFromWire(double value, uint32_t pattern, int firmware, const TOutputRangeRecord& range,
                                 double gain, double offset)
{
    const double lower = range.NominalLow;
    const double span = range.NominalHigh - range.NominalLow;
    TTestReading reading;
    // Below 170, thousandths: 12.5 gives 0.0125.
    if (firmware < 170)
        reading.Value = value / 1000.0;
    else if (firmware < 190)
        reading.Value = value;
    else
        reading.Value = (value * gain + offset) * span + lower;
    // From 190, active means a magnitude below 128. Below 190, active means the sign bit of the
    // wire pattern is clear.
    reading.Active = firmware >= 190 ? std::fabs(value) < TestModeBound : (pattern & SignBit) == 0;
    reading.Value = Limit(reading.Value, range.TestLow, range.TestHigh);
    // From 190, Relative is the wire value itself, not derived from the limited Value.
    reading.Relative = firmware < 190 ? Quotient(reading.Value - lower, span, 0.0) : value;
    return reading;
}

double TestValueToWire(double value, int firmware, const TOutputRangeRecord& range, double gain, double offset)
{
    // Written this way so that a NaN also goes out unchanged, like a negative leave value.
    if (!(value >= 0))
        return value;
    if (firmware >= 190) {
        const double span = range.NominalHigh - range.NominalLow;
        // This is the inverse of the 190 reading. A zero span makes the inner quotient NaN, and
        // the outer one then gives 0.
        return Quotient(Quotient(value - range.NominalLow, span, NAN) - offset, gain, 0.0);
    }
    if (firmware < 170)
        return value * 1000.0;
    return value;
}

double RelativeFromPv(double pv, double rangeLow, double rangeHigh)
{
    return Quotient(pv - rangeLow, rangeHigh - rangeLow, 0.0);
}

double RelativeFromOutputSignal(double signal, double gain, double offset)
{
    return Quotient(signal - offset, gain, signal);
}

double OutputFromRelative(double relative, double gain, double offset, const TOutputRangeRecord& range, double low,
                          double high)
{
    const double span = range.NominalHigh - range.NominalLow;
    return Limit((relative * gain + offset) * span + range.NominalLow, low, high);
}

int GaugePercent(double relative)
{
    // Adding 0.5 before the int conversion rounds half up: 0.125 gives 13.
    const double percent = relative * 100.0 + 0.5;
    if (!std::isfinite(percent))
        return 0;
    // Clamping before the conversion keeps large values inside int.
    return int(std::clamp(percent, 0.0, 100.0));
}

QString PvText(double displayValue, const QString& unit)
{
    // Five significant digits, two spaces and the unit, cut to 23 characters.
    return (LocalizeDecimal(FormatC("%.*g", 5, displayValue)) + QStringLiteral("  ") + unit).left(23);
}

QString OutputText(double value, const TOutputRangeRecord& range, const QString& unit)
{
    // DisplayFactor scales A or V to the display unit: a factor of 1000 turns 0.012 into "12".
    return LocalizeDecimal(FormatC("%.5g", value * range.DisplayFactor)) + QLatin1Char(' ') + unit;
}

TPeriodEntry PeriodFromEntry(const QString& text)
{
    constexpr double shortest = 0.2;
    constexpr double longest = 15.0;
    double seconds = longest;
    if (!ParseEntry(text, seconds))
        seconds = longest;
    seconds = std::clamp(seconds, shortest, longest);
    // Ms is truncated: 0.25 s gives 250.
    return TPeriodEntry{seconds, int(seconds * 1000.0), LocalizeDecimal(FormatC(" %4.1f", seconds))};
}

bool TestValueFromEntry(const QString& text, const TOutputRangeRecord& range, double& value)
{
    double entered = 0;
    if (!ParseEntry(text, entered))
        return false;
    const double inUnits = entered / range.DisplayFactor;
    // A DisplayFactor of 0 makes the quotient infinite, and the entry is then rejected.
    if (!std::isfinite(inUnits))
        return false;
    value = inUnits;
    return true;
}

QString TestValueEntryText(const QString& text, const TOutputRangeRecord& range)
{
    // Starting from TestHigh makes an unparsable entry come out as the upper limit.
    double value = range.TestHigh;
    if (TestValueFromEntry(text, range, value)) {
        // Negative values are left below the lower limit, so a leave-test entry such as -200 is
        // kept.
        if (value >= 0 && value < range.TestLow)
            value = range.TestLow;
        if (value > range.TestHigh)
            value = range.TestHigh;
    }
    return EntryTextG(value * range.DisplayFactor, 4);
}

QString LeaveTestModeText()
{
    return LocalizeDecimal(QStringLiteral(" -200.000"));
}
