/*
 * Derives the bounds of the linearisation table's Y span from ConfigRecord, tests values against
 * them with a 0.1 % widening, parses operator entries into doubles and formats numbers for entry
 * fields and messages with the locale's separator. The bounds are read from the record on each
 * call, so a check sees the table as it stands then.
 */
#include "editor/EntryChecks.h"

#include "model/Definice.h"
#include "model/Konverze.h"
#include "platform/NumberFormat.h"

#include <algorithm>
#include <cmath>

double LinYLow()
{
    // The smaller Y is the lower bound: a falling table with start Y 100 and end Y 0 gives 0 here
    // and 100 from LinYHigh.
    return std::min(ConfigRecord.LinCoef[1][0], ConfigRecord.LinCoef[0][0]);
}

double LinYHigh()
{
    return std::max(ConfigRecord.LinCoef[1][0], ConfigRecord.LinCoef[0][0]);
}

double LinYSpan()
{
    return LinYHigh() - LinYLow();
}

bool IsWithinLinYRange(double value)
{
    const double low = LinYLow();
    const double high = LinYHigh();
    // For 0..100 a value passes within 0..100.1; a bound of 0 gets no widening.
    return low - std::fabs(0.001 * low) <= value && value <= high + std::fabs(0.001 * high);
}

bool ParseEntry(const QString& text, double& value)
{
    const QString s = NormalizeDecimal(text);
    const QChar separator = LocaleDecimalSeparator();
    QByteArray number; // the same number in the C locale's notation
    int i = 0;
    const int n = int(s.size());
    auto digits = [&] {
        const int from = i;
        while (i < n && s[i] >= QLatin1Char('0') && s[i] <= QLatin1Char('9'))
            number.append(char(s[i++].unicode()));
        return i - from;
    };
    while (i < n && s[i] == QLatin1Char(' '))
        ++i;
    if (i < n && (s[i] == QLatin1Char('+') || s[i] == QLatin1Char('-')))
        number.append(char(s[i++].unicode()));
    int mantissaDigits = digits();
    if (i < n && s[i] == separator) {
        number.append('.');
        ++i;
        mantissaDigits += digits();
    }
    // A lone sign or separator fails here, because neither adds a mantissa digit.
    if (mantissaDigits == 0)
        return false;
    if (i < n && (s[i] == QLatin1Char('e') || s[i] == QLatin1Char('E'))) {
        number.append('e');
        ++i;
        if (i < n && (s[i] == QLatin1Char('+') || s[i] == QLatin1Char('-')))
            number.append(char(s[i++].unicode()));
        if (digits() == 0)
            return false;
    }
    while (i < n && s[i] == QLatin1Char(' '))
        ++i;
    if (i != n)
        return false;
    bool ok = false;
    const double parsed = QString::fromLatin1(number).toDouble(&ok); // "." and no group separators
    // The buffer holds only sign, digits, "." and "e", so the C-locale conversion never meets the
    // local separator.
    if (!ok || !std::isfinite(parsed))
        return false;
    value = parsed;
    return true;
}

QString EntryTextG(double value, int significantDigits)
{
    return LocalizeDecimal(FormatC(" %.*g", significantDigits, value));
}

QString EntryTextF(double value, int decimals)
{
    return LocalizeDecimal(FormatC(" %.*f", decimals, value));
}

QString MessageNumberG(double value, int significantDigits)
{
    return LocalizeDecimal(FormatC("%.*g", significantDigits, value));
}

bool BelowMinimumSpan(double span, double minimum)
{
    // For a minimum of 1 the limit is 0.999999: a span of 0.9999995 still counts as the full span.
    return std::fabs(span) < minimum - std::fabs(minimum * 1e-6);
}
