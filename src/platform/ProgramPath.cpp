#include "platform/ProgramPath.h"

#include <QCoreApplication>

namespace {
std::optional<QString>& FixedFolder()
{
    static std::optional<QString> folder;
    return folder;
}

QString WithSeparator(QString folder)
{
    if (!folder.endsWith(QChar('/')))
        folder += QChar('/');
    return folder;
}
} // namespace

QString ProgramPath()
{
    if (FixedFolder())
        return *FixedFolder();
    return WithSeparator(QCoreApplication::applicationDirPath());
}

void SetProgramPath(std::optional<QString> folder)
{
    FixedFolder() = folder ? std::optional<QString>(WithSeparator(*folder)) : std::nullopt;
}
