#pragma once
// The identification text of a transmitter (type code and firmware version)
// and the ordering code of a configuration.

#include <QString>

// Firmware index 1..18 named by the text, 0 when not recognised.
int FirmwareIndexFromIdent(const QString& ident);
// The type code (at most 16 characters, empty when none); sets
// FixedRangeTransmitter when a code is found.
QString TypeCodeFromIdent(const QString& ident);
// The text for display.
QString IdentCaption(const QString& ident);
// The ordering code of ConfigRecord for the type and firmware of RVCVar.
QString BuildOrderingCode();
