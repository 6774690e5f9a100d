/*
 * Holds the program-wide monitoring record and the checks that turn the dialog's texts into stored
 * values.
 */
#include "monitoring/MonitorParams.h"

#include "platform/IniFile.h"
#include "platform/NumberFormat.h"
#include "platform/ProgramPath.h"

#include <algorithm>
#include <cmath>

TMonitorParams MonitorParams;

void ResetMonitoringState()
{
    MonitorParams = TMonitorParams{};
}

TMonitorParams DefaultMonitorParams()
{
    TMonitorParams params;
    params.LogFileName = DataPath() + QStringLiteral("default.log");
    return params;
}

int32_t CheckedPollInterval(const QString& secondsText)
{
    const double seconds = IniTextToFloat(secondsText.trimmed()).value_or(1.0);
    // The value is clamped in ms before truncation. "0.5" gives 500, which is raised to 1000, and
    // "1.06" gives 1060.
    return int32_t(std::trunc(std::clamp(seconds * 1000.0, 1000.0, 1200000.0)));
}

QString PollIntervalText(int32_t ms)
{
    return LocalizeDecimal(FormatC(" %.1f", ms / 1000.0));
}

int32_t CheckedWholeNumber(const QString& text, const TWholeNumberLimits& limits)
{
    bool ok = false;
    // toInt fails on a decimal point, on other characters or on a value beyond int, and the
    // fallback is then used: "12.5" gives the fallback.
    const int value = text.trimmed().toInt(&ok, 10);
    return ok ? std::clamp(value, limits.Low, limits.High) : limits.Fallback;
}
