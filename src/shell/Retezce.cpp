#include "shell/Retezce.h"

#include <QHash>

namespace {
const QHash<int, QString>& EnglishTexts()
{
    static const QHash<int, QString> texts = {
        // Entry checks of the configuration pages.
        {64960, QStringLiteral("Incorrect Format of the Value: %1.")},
        {64961, QStringLiteral("Value of %1 is out of the range: %2.")},
        {64962, QStringLiteral("lower range value")},
        {64963, QStringLiteral("upper range value")},
        {64964, QStringLiteral("correction of sensor error at lower range value")},
        {64965, QStringLiteral("correction of sensor error at upper range value")},
        {64966, QStringLiteral("damping")},
        {64967, QStringLiteral("lead resistance")},
        {64968, QStringLiteral("cold junction temperature")},
        {64969, QStringLiteral("Value of correction at lower range value is higher than %1 % of input range.")},
        {64970, QStringLiteral("Value of correction at upper range value is higher than %1 % of input range.")},
        {64971, QStringLiteral("lower output range")},
        {64972, QStringLiteral("upper output range")},
        {64973, QStringLiteral("lower output limit")},
        {64974, QStringLiteral("upper output limit")},
        {64976, QStringLiteral("lower error output")},
        {64977, QStringLiteral("upper error output")},
        {64978, QStringLiteral("Saturation span value is lower than %1 %2, cannot continue.")},
        {64979, QStringLiteral("Error span value is lower than %1 %2, cannot continue.")},
        {64980, QStringLiteral("Output span value is lower than %1 %2, cannot continue.")},
        {64981, QStringLiteral("limit comparator %1 switching level")},
        {64982, QStringLiteral("limit comparator %1 hysteresis")},
        {64983, QStringLiteral("Value of limit comparator %1 hysteresis is higher than %2 % of input range.")},
        {64984, QStringLiteral("Value of limit comparator %1 hysteresis cannot be equal to zero for reverse "
                               "switching mode. Normal switching mode was set.")},
        {64985, QStringLiteral("Span value is lower than %1% of input range.")},
        {65027, QStringLiteral("Not Connected")},
        {65240, QStringLiteral("version  ")},
        {65241, QStringLiteral("Customer Setup Program for Q7731 and Q7842 Transmitters")},
        {65281, QStringLiteral("tavro02en.hlp")},
    };
    return texts;
}
} // namespace

QString ProgramText(int id)
{
    return EnglishTexts().value(id);
}
