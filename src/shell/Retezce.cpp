#include "shell/Retezce.h"

#include <QHash>

namespace {
const QHash<int, QString>& EnglishTexts()
{
    static const QHash<int, QString> texts = {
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
