#include "model/Konverze.h"
#include "model/Definice.h"
#include "texts/Retezce.h"

#include <QDate>
#include <QTime>
#include <array>
#include <cmath>

namespace {

double FiniteOrZero(double value)
{
    return std::isfinite(value) ? value : 0.0;
}

// Day 0 of the date-time values.
const QDate kDayZero(1899, 12, 30);

constexpr double kFirstShownDate = 36220.0;   // 1 March 1999
constexpr double kFirstDateBeyond = 2958466.0; // 1 January 10000
constexpr qint64 kMsPerDay = 86400000;

// Working-time words by count, program texts: [0] for 1, [1] for 2 to 4, [2]
// for 5 and more (years have one word for 2 and more).
struct TPluralWords {
    int forms[3];
    QString For(int count) const
    {
        return ProgramText(count == 1 ? forms[0] : count <= 4 ? forms[1] : forms[2]);
    }
};
const TPluralWords kYears = {{txYear, txYears, txYears}};
const TPluralWords kDays = {{txDay, txDaysFew, txDaysMany}};
const TPluralWords kHours = {{txHour, txHoursFew, txHoursMany}};
const TPluralWords kMinutes = {{txMinute, txMinutesFew, txMinutesMany}};

} // namespace

QString NormalizeDecimal(const QString& entry)
{
    if (entry.isEmpty())
        return QStringLiteral("0");
    QString result = entry;
    const QChar separator = LocaleDecimalSeparator();
    for (QChar& c : result)
        if (c == QChar('.') || c == QChar(','))
            c = separator;
    return result;
}

QString SetDecimalChar(const QString& text, QChar separator)
{
    const QChar wanted = separator == QChar(',') ? QChar(',') : QChar('.');
    QString result = text;
    for (QChar& c : result)
        if (c == QChar('.') || c == QChar(','))
            c = wanted;
    return result;
}

int DecimalDivisor(uint8_t flags)
{
    switch (flags & 0x03) {
    case 0:
        return 1;
    case 1:
        return 10;
    default:
        return 100;
    }
}

double ToDisplayUnits(double value)
{
    return ToDisplayUnitsWith(value, ConfigRecord.DisplayScale, ConfigRecord.Flags);
}

double FromDisplayUnits(double value)
{
    return FiniteOrZero(value * DecimalDivisor(ConfigRecord.Flags) / ConfigRecord.DisplayScale);
}

double ToDisplayUnitsOfRange(uint8_t rangeIndex, double value)
{
    if (rangeIndex < 1 || rangeIndex > nNumOfInpRange)
        return 0;
    const TInputRangeRecord& range = InputRangeTable[rangeIndex];
    return ToDisplayUnitsWith(value, range.DisplayScale, range.Flags);
}

double ToDisplayUnitsWith(double value, double displayScale, uint8_t flags)
{
    return FiniteOrZero(value * displayScale / DecimalDivisor(flags));
}

double FromDisplayUnitsOfRange(uint8_t rangeIndex, double value)
{
    if (rangeIndex < 1 || rangeIndex > nNumOfInpRange)
        return 0;
    const TInputRangeRecord& range = InputRangeTable[rangeIndex];
    return FiniteOrZero(value * DecimalDivisor(range.Flags) / range.DisplayScale);
}

QString FormatWorkingTime(int32_t seconds)
{
    // A year of 365.25 days; each unit is shown only when its count is
    // above 0, the seconds always.
    QString text;
    int32_t rest = seconds;
    const int32_t years = rest / 31557600;
    if (years > 0) {
        text += FormatC("%d", years) + kYears.For(years);
        rest %= 31557600;
    }
    struct TUnit {
        int32_t seconds;
        const TPluralWords& words;
    };
    for (const TUnit& unit : {TUnit{86400, kDays}, TUnit{3600, kHours}, TUnit{60, kMinutes}}) {
        const int32_t count = rest / unit.seconds;
        if (count > 0) {
            text += FormatC("%d", count) + unit.words.For(count);
            rest %= unit.seconds;
        }
    }
    text += FormatC("%d", rest) + ProgramText(txSeconds);
    return text;
}

namespace {
// The Pt1000 polynomial: R(t) = a3 t^3 + a2 t^2 + a1 t + r0.
constexpr double kPtA3 = -1.34834230834187e-9, kPtA2 = -5.79904141117181e-4, kPtA1 = 3.90876264552467,
                 kPtR0 = 999.991234344095;
} // namespace

double Pt1000Resistance(double t)
{
    return kPtA3 * t * t * t + kPtA2 * t * t + kPtA1 * t + kPtR0;
}

double Pt1000Temperature(double r)
{
    return 8.00702321894351e-10 * r * r * r + 7.30225429108503e-6 * r * r + 0.238827028759137 * r
        - 246.927627846801;
}

double Pt1000TemperatureExact(double r)
{
    // Newton's method on the resistance's rise above R(0): r - R(0) is exact
    // near R(0), so a temperature near 0 keeps its relative accuracy and the
    // resistance of exactly 0 degC gives back exactly 0 (as from r - R(t)
    // it would come back as a rounding residue such as -1.4e-14).
    const double rise = r - kPtR0;
    double t = rise / kPtA1;
    for (int i = 0; i < 50; ++i) {
        const double slope = 3 * kPtA3 * t * t + 2 * kPtA2 * t + kPtA1;
        const double step = (t * (kPtA1 + t * (kPtA2 + t * kPtA3)) - rise) / slope;
        if (!std::isfinite(step))
            break;
        t -= step;
        if (std::fabs(step) <= 1e-13 * std::fmax(1.0, std::fabs(t)))
            break;
    }
    return t;
}

QString DateTimeText(bool withSeconds, double dateTime)
{
    // Checked before any conversion to an integer: NaN fails both tests.
    if (!(dateTime >= kFirstShownDate && dateTime < kFirstDateBeyond))
        return QString();
    // Split at whole milliseconds, so that a time stored as 14:07:29.9999999
    // by floating-point arithmetic still reads 14:07:30.
    const qint64 ms = std::llround(dateTime * double(kMsPerDay));
    const QDate date = kDayZero.addDays(ms / kMsPerDay);
    if (!date.isValid() || date.year() > 9999)
        return QString();
    const qint64 msOfDay = ms % kMsPerDay;
    const int hour = int(msOfDay / 3600000);
    const int minute = int(msOfDay / 60000 % 60);
    const int second = int(msOfDay / 1000 % 60);
    QString text = FormatC("%d.%d.%d %d:%.2d", date.day(), date.month(), date.year(), hour, minute);
    if (withSeconds)
        text += FormatC(":%.2d", second);
    return text;
}

QString DateTextToDisplay(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return text;

    qsizetype pos = 0;
    auto field = [&](QChar separator) {
        const qsizetype start = pos;
        while (pos < t.size() && t.at(pos) != separator && t.at(pos) != QChar(' '))
            ++pos;
        bool ok = false;
        const int value = t.mid(start, pos - start).toInt(&ok);
        return ok ? value : 0;
    };
    // Three fields, each but the first after one character (the separator
    // as a rule) that is passed over.
    auto threeFields = [&](QChar separator) {
        std::array<int, 3> values{};
        for (int k = 0; k < 3; ++k) {
            if (k > 0 && pos < t.size())
                ++pos;
            values[k] = field(separator);
        }
        return values;
    };

    const auto [day, month, year] = threeFields(QChar('.'));
    while (pos < t.size() && t.at(pos) == QChar(' '))
        ++pos;
    const auto [hour, minute, second] = threeFields(QChar(':'));

    if (!QDate::isValid(year, month, day) || !QTime::isValid(hour, minute, second))
        return QString();
    const double dateTime = double(kDayZero.daysTo(QDate(year, month, day)))
        + (hour * 3600 + minute * 60 + second) / 86400.0;
    return DateTimeText(true, dateTime);
}
