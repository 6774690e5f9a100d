#include "shell/Retezce.h"

#include <QHash>

namespace {
const QHash<int, QString>& EnglishTexts()
{
    static const QHash<int, QString> texts = {
        {64960, QStringLiteral("Input range was changed, check configuration.")},
        {64961, QStringLiteral("You want to disable custom linearization now. It will be set default linearization "
                               "and eventual custom linearization will be erased. Do you want to continue?")},
        {64962, QStringLiteral("Changes were not saved. Continue?")},
        {64963, QStringLiteral("Configuration was not loaded, file is damaged or wrong type.")},
        {64964, QStringLiteral("Configuration was read without any errors.")},
        {64965, QStringLiteral("There has not been set any configuration of transmitter.")},
        {64966, QStringLiteral("Configuration was saved without any errors.")},
        // Entry checks of the configuration pages.
        {64967, QStringLiteral("Incorrect Format of the Value: %1.")},
        {64968, QStringLiteral("Value of %1 is out of the range: %2.")},
        {64969, QStringLiteral("lower range value")},
        {64970, QStringLiteral("upper range value")},
        {64971, QStringLiteral("correction of sensor error at lower range value")},
        {64972, QStringLiteral("correction of sensor error at upper range value")},
        {64973, QStringLiteral("damping")},
        {64974, QStringLiteral("lead resistance")},
        {64976, QStringLiteral("cold junction temperature")},
        {64977, QStringLiteral("Value of correction at lower range value is higher than %1 % of input range.")},
        {64978, QStringLiteral("Value of correction at upper range value is higher than %1 % of input range.")},
        {64979, QStringLiteral("lower output range")},
        {64980, QStringLiteral("upper output range")},
        {64981, QStringLiteral("lower output limit")},
        {64982, QStringLiteral("upper output limit")},
        {64983, QStringLiteral("lower error output")},
        {64984, QStringLiteral("upper error output")},
        {64985, QStringLiteral("Saturation span value is lower than %1 %2, cannot continue.")},
        {64986, QStringLiteral("Error span value is lower than %1 %2, cannot continue.")},
        {64987, QStringLiteral("Output span value is lower than %1 %2, cannot continue.")},
        {64988, QStringLiteral("limit comparator %1 switching level")},
        {64989, QStringLiteral("limit comparator %1 hysteresis")},
        {64990, QStringLiteral("Value of limit comparator %1 hysteresis is higher than %2 % of input range.")},
        {64991, QStringLiteral("Value of limit comparator %1 hysteresis cannot be equal to zero for reverse "
                               "switching mode. Normal switching mode was set.")},
        {64992, QStringLiteral("Span value is lower than %1% of input range.")},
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
