/*
 * Resolves the program, data and settings paths; a test can pin each answer through a
 * function-local static optional. When nothing is pinned, the answers come from the executable's
 * folder and whether it can be written. When it cannot, DataPath and SettingsFileName fall back to
 * per-user XDG folders, which they create on each call.
 */
#include "platform/ProgramPath.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {
const QString kSettingsFile = QStringLiteral("Tavro02.INI");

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

std::optional<bool>& FixedWritable()
{
    static std::optional<bool> writable;
    return writable;
}

// Appends "/" only when missing, so "a" and "a/" both give "a/".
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
    // The separator is added once here, so ProgramPath can return the pinned folder as it stands.
    FixedFolder() = folder ? std::optional<QString>(WithSeparator(*folder)) : std::nullopt;
}

bool ProgramFolderWritable()
{
    return FixedWritable() ? *FixedWritable() : QFileInfo(ProgramPath()).isWritable();
}

void SetProgramFolderWritable(std::optional<bool> writable)
{
    FixedWritable() = writable;
}

QString DataPath()
{
    if (FixedDataFolder())
        return *FixedDataFolder();
    // A pinned, writable program folder also takes the data, unless the data folder is pinned as
    // well.
    if (ProgramFolderWritable())
        return ProgramPath();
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
    if (ProgramFolderWritable())
        return ProgramSettingsFileName();
    const QString config =
        WithSeparator(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/tavro02");
    QDir().mkpath(config);
    return config + kSettingsFile;
}

QString ProgramSettingsFileName()
{
    return ProgramPath() + kSettingsFile;
}
