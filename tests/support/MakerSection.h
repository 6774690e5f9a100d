#pragma once
// Writes a settings file with the given [Maker] lines into a program folder,
// before the program starts.

#include <QFile>
#include <QString>

inline void WriteMakerSection(const QString& folder, const QString& lines)
{
    QFile file(folder + "/Tavro02.INI");
    if (file.open(QIODevice::WriteOnly))
        file.write(("[Maker]\n" + lines).toUtf8());
}
