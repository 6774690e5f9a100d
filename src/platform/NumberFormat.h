#pragma once
// printf-style number formatting that never depends on the C library's global
// locale (which QApplication sets from the environment): the result always
// has "." as its decimal point. Where the program shows a number with the
// system's separator, LocalizeDecimal puts LocaleDecimalSeparator() in.

#include <QChar>
#include <QString>
#include <optional>

// Formats like snprintf in the C locale.
QString FormatC(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The system's decimal separator: QLocale::system().decimalPoint(), unless a
// test fixed it with SetLocaleDecimalSeparator.
QChar LocaleDecimalSeparator();
void SetLocaleDecimalSeparator(std::optional<QChar> separator);

// Replaces every "." of a formatted number with LocaleDecimalSeparator().
QString LocalizeDecimal(const QString& formatted);
