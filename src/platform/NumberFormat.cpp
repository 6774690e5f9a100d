/*
 * Formats numbers with printf in the C locale, so the decimal point is always '.'. That point can
 * then be swapped for a separator taken from a fixed override, if one is set, or else from the
 * system locale. SetLocaleDecimalSeparator sets the override, and nullopt returns to the system's.
 */
#include "platform/NumberFormat.h"

#include <QLocale>
#include <clocale>
#include <cstdarg>
#include <cstdio>
#include <locale.h>
#include <vector>

namespace {
std::optional<QChar>& FixedSeparator()
{
    static std::optional<QChar> separator;
    return separator;
}

locale_t CLocale()
{
    static locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return c;
}
} // namespace

QString FormatC(const char* format, ...)
{
    // uselocale switches only this thread, leaving the global locale alone.
    locale_t previous = uselocale(CLocale());
    va_list args;
    va_start(args, format);
    // The first vsnprintf uses up args, so a second pass needs this copy.
    va_list copy;
    va_copy(copy, args);
    char small[128];
    // Returns the full length needed. Output longer than 127 characters is formatted again into a
    // buffer of n+1; a negative n leaves the result empty.
    int n = std::vsnprintf(small, sizeof small, format, args);
    va_end(args);
    QString result;
    if (n >= 0 && n < int(sizeof small)) {
        result = QString::fromLatin1(small, n);
    } else if (n >= 0) {
        std::vector<char> big(size_t(n) + 1);
        std::vsnprintf(big.data(), big.size(), format, copy);
        result = QString::fromLatin1(big.data(), n);
    }
    va_end(copy);
    uselocale(previous);
    return result;
}

QChar LocaleDecimalSeparator()
{
    if (FixedSeparator())
        return *FixedSeparator();
    const QString point = QLocale::system().decimalPoint();
    return point.isEmpty() ? QChar('.') : point.front();
}

void SetLocaleDecimalSeparator(std::optional<QChar> separator)
{
    FixedSeparator() = separator;
}

QString LocalizeDecimal(const QString& formatted)
{
    QString result = formatted;
    // Replaces every '.', so the text must be a number alone.
    result.replace(QChar('.'), LocaleDecimalSeparator());
    return result;
}
