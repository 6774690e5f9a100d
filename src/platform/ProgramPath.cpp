#include "platform/ProgramPath.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {
std::optional<QString>& FixedFolder()
{
    static std::optional<QString> folder;
    return folder;
}

std::optional<QString>& FixedDataFolder()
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

QString DataPath()
{
    if (FixedDataFolder())
        return *FixedDataFolder();
    const QString program = ProgramPath();
    if (QFileInfo(program).isWritable())
        return program;
    const QString data =
        WithSeparator(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/tavro02");
    QDir().mkpath(data);
    return data;
}

void SetDataPath(std::optional<QString> folder)
{
    FixedDataFolder() = folder ? std::optional<QString>(WithSeparator(*folder)) : std::nullopt;
}

QString SettingsFileName()
{
    const QString name = QStringLiteral("Tavro02.INI");
    const QString program = ProgramPath();
    if (QFileInfo(program).isWritable())
        return program + name;
    const QString config =
        WithSeparator(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/tavro02");
    QDir().mkpath(config);
    return config + name;
}
