#pragma once
// The configuration protocol: one printed document of the configuration in
// ConfigRecord (collected from the pages beforehand) for the transmitter type
// and firmware on screen, with the signature block of the sign-and-note
// dialog.

#include <QString>

class TPrintCanvas;

struct TProtocolPage {
    int TypeIndex = 0;
    int FirmwareIndex = 0;
    QString SignName; // "Configured by"
    QString Note;     // printed below the configuration when not empty
    double Now = 0;   // the printout's date, days since 30 December 1899
};

// Draws the whole protocol on a begun document; sets OutputSpan.
void PrintConfigProtocol(TPrintCanvas& canvas, const TProtocolPage& page);
