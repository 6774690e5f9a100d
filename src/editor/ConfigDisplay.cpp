#include "editor/ConfigDisplay.h"

#include "editor/EntryChecks.h"
#include "model/Definice.h"
#include "model/Konverze.h"
#include "platform/NumberFormat.h"

#include <algorithm>
#include <cmath>

namespace {

bool NearlyEqual(double value, double target)
{
    return std::fabs(value - target) <= std::fabs(target * 1e-6);
}

} // namespace

double InputSpan()
{
    return LinYSpan();
}

bool WithinWidened(double value, double low, double high)
{
    return low - std::fabs(low * 0.001) <= value && value <= high + std::fabs(high * 0.001);
}

bool FitsFivePercentOfSpan(double value)
{
    return std::fabs(value) <= 1.001 * 0.05 * InputSpan();
}

bool LeadResistanceFits(double ohm)
{
    return WithinWidened(ohm, 0.0, 40.0);
}

bool CjTemperatureFits(double degC)
{
    return WithinWidened(degC, -50.0, 150.0);
}

bool DampingFits(double seconds)
{
    return WithinWidened(std::fabs(seconds), 0.5, 65.0);
}

bool BaudCodeValid(uint8_t code)
{
    return code == 1 || code == 3 || code == 7 || code == 15 || code == 31 || code == 63;
}

bool DisplayScaleFits(const TInputRangeRecord& range)
{
    if (!range.LinEditable)
        return NearlyEqual(ConfigRecord.DisplayScale, range.DisplayScale);
    if (range.Customer)
        return NearlyEqual(ConfigRecord.DisplayScale, DecimalDivisor(ConfigRecord.Flags));
    return true;
}

bool MendComparatorValues(const TRangeDefaults& defaults)
{
    TConfigRecord& r = ConfigRecord;
    const bool comparator2On = r.CompFlags & 0x02;
    // Comparator 2 works only behind comparator 1, so either switch needs
    // comparator 1's values.
    const bool comparator1Needed = (r.CompFlags & 0x01) || comparator2On;
    // A value outside its bounds refuses the record where its comparator
    // is needed, else it takes its default. Checked in this order; each test
    // sees the values mended before it.
    auto refused = [](bool fits, bool needed, double& value, double fallback) {
        if (fits)
            return false;
        if (needed)
            return true;
        value = fallback;
        return false;
    };
    return refused(IsWithinLinYRange(r.Comp1Level), comparator1Needed, r.Comp1Level, defaults.Comp1Level) ||
           refused(IsWithinLinYRange(r.Comp2Level), comparator2On, r.Comp2Level, defaults.Comp2Level) ||
           refused(FitsFivePercentOfSpan(r.Comp1Hyst), comparator1Needed, r.Comp1Hyst, defaults.Comp1Hyst) ||
           refused(FitsFivePercentOfSpan(r.Comp2Hyst), comparator2On, r.Comp2Hyst, defaults.Comp2Hyst);
}

double OutputDisplayValue(const TOutputRangeRecord& range, double relative)
{
    const double span = range.NominalHigh - range.NominalLow;
    return (range.NominalLow + span * (ConfigRecord.OutOffset + ConfigRecord.OutGain * relative)) *
           range.DisplayFactor;
}

TOutBarLayout LayoutOutBar(int imageWidth, int imageHeight, const QString& unitName, double nominalLow,
                           double nominalHigh, double selectedLow, double selectedHigh,
                           const std::function<int(const QString&)>& textWidth, int textHeight)
{
    TOutBarLayout bar;
    // Integer halvings round toward zero throughout, as the bar was designed.
    const int L = (imageWidth - OutBarScale) / 2;
    const int T = (imageHeight - OutBarHeight) / 2;
    const int leftmost = L - OutBarOvershoot;
    const int rightmost = L + OutBarScale + OutBarOvershoot;
    bar.left = L;
    bar.top = T;
    const double nominalSpan = nominalHigh - nominalLow;
    // Kept within its bounds before it becomes an int: a huge or undefined
    // value (an odd gain from a file, no nominal span) must not overflow the
    // conversion. fmax/fmin take a NaN as the lower bound.
    auto pixel = [&](double value, int lowest, int highest) {
        const double x = std::trunc((value - nominalLow) / nominalSpan * OutBarScale + 0.5);
        return L + int(std::fmin(std::fmax(x, double(lowest - L)), double(highest - L)));
    };
    bar.selectedLow = pixel(selectedLow, leftmost, L + OutBarScale);
    bar.selectedHigh = pixel(selectedHigh, L, rightmost);

    // "%.3g %s"; the unit is appended as a QString, so that it keeps its
    // non-ASCII letters.
    auto label = [&](double value) { return LocalizeDecimal(FormatC("%.3g", value)) + QLatin1Char(' ') + unitName; };
    bar.nominalLowText = label(nominalLow);
    bar.nominalHighText = label(nominalHigh);
    bar.selectedLowText = label(selectedLow);
    bar.selectedHighText = label(selectedHigh);

    const int nominalY = std::max(0, T - (3 * textHeight) / 2);
    bar.nominalLowAt = QPoint(std::max(0, L - textWidth(bar.nominalLowText) / 2), nominalY);
    bar.nominalHighAt = QPoint(std::max(0, L + OutBarScale - textWidth(bar.nominalHighText) / 2), nominalY);

    const int wa = textWidth(bar.selectedLowText);
    const int wb = textWidth(bar.selectedHighText);
    const int waBlank = textWidth(bar.selectedLowText + QLatin1Char(' '));
    int xa = std::max(leftmost, bar.selectedLow - wa / 2);
    int xb = bar.selectedHigh - wb / 2;
    if (xb + wb > rightmost)
        xb = rightmost - wb;
    if (xa + wa > xb) {
        // The two texts overlap: move them apart, then back inside the scale.
        const int d = (xa + wa - xb) / 2 + textWidth(QStringLiteral(" "));
        xa -= d;
        xb += d;
        if (xa < leftmost) {
            xa = leftmost;
            xb = xa + waBlank;
        }
        if (xb + wb > rightmost) {
            xb = rightmost - wb;
            xa = xb - waBlank;
        }
    }
    const int selectedY = std::max(0, T + OutBarHeight + textHeight / 2);
    bar.selectedLowAt = QPoint(xa, selectedY);
    bar.selectedHighAt = QPoint(xb, selectedY);
    return bar;
}
