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
        {64986, QStringLiteral("Minimum:")},
        {64987, QStringLiteral("Maximum:")},
        {64988, QStringLiteral("Cannot resolve the linearization table unless at least 2 points are entered.")},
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
