#pragma once
// The maker's name, postal address, mail and web address, as the about box
// and the Information page show them and the link labels open them. They
// belong to whoever distributes the program and come from the [Maker]
// section of the settings file beside the program (keys Name, Street, Town,
// Country, Email, Web), also when the settings are kept elsewhere; it is
// read at start-up and never written by the program. A value that is
// missing or empty is not shown.

#include <QString>

class TIniFile;

struct TMakerInfo {
    QString Name;
    QString Street;
    QString Town;
    QString Country;
    QString Email;
    QString Web; // with its scheme: "https://…"
};

TMakerInfo ReadMakerInfo(const TIniFile& settings);
