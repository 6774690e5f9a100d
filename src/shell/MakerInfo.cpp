/*
 * Reads the six [Maker] values from the given settings file; a key that is absent comes back as an
 * empty string.
 */
#include "shell/MakerInfo.h"
#include "platform/IniFile.h"

TMakerInfo ReadMakerInfo(const TIniFile& settings)
{
    const auto value = [&](const char* key) { return settings.ReadString("Maker", key, QString()); };
    return TMakerInfo{value("Name"), value("Street"), value("Town"), value("Country"), value("Email"), value("Web")};
}
