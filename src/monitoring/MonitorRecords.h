#pragma once
// The lines that monitoring writes into its record window and log file:
// start, identification, range and header, the record of each cycle, end,
// and the lines of a failed identification. The texts are the log's fixed
// format (tools read these files), so they are not translated; only the
// header line is the text of the layout as the parameters dialog lists it.
//
// The values they take are in the watched transmitter's display units,
// those its unit name stands for (the cycle converts them with
// ToDisplayUnitsWith). The PV takes the separator chosen in the monitoring
// parameters; the date-time number of layouts 2 and 3 and the range line
// take the system's separator.

#include "monitoring/MonitorParams.h"

#include <QString>
#include <QStringList>
#include <cstdint>

// The moment of one cycle, taken once: the date-time number (days since
// 30 December 1899 with the day fraction) and its fields, split at whole
// milliseconds so that a whole second never reads as the one before.
struct TMonStamp {
    double Moment = 0;
    int Year = 0, Month = 0, Day = 0, Hour = 0, Minute = 0, Second = 0;
};
TMonStamp MonStampAt(double moment);

// The log text of a link result code ("OK", "ERROR:_Timeout", ...).
QString MonErrKod2Ret(int resultCode);

// The four record layouts, as the parameters dialog lists them; the header
// line is the chosen item's text.
QStringList MonLayoutHeaders();

// The record line is built in two halves, as the cycle learns its values:
// the time stamp, the PV and the PV read's result text once the PV answer is
// handled, then the status field, the status read's result text and, for a
// status byte other than 0, the error-state text. A layout outside 0..3 is
// written as layout 0.
QString MonRecordHead(const TMonStamp& stamp, double pv, int pvResult, const TMonitorParams& params);
QString MonRecordTail(uint8_t status, int statusResult);
QString MonRecordLine(const TMonStamp& stamp, double pv, int pvResult, uint8_t status, int statusResult,
                      const TMonitorParams& params);

// The status field: "00 ", "01 ", "02 ", "3 " .. "7 " by the first of the
// bits 0x04 .. 0x40 set, else "??? ".
QString MonStatusField(uint8_t status);

// Written at start: a blank line, the "=" rule, the start moment, the
// program's version and the "-" rule.
QStringList MonStartLines(double now);
// Written once the transmitter is identified with a serial number above 0.
QString MonAddressLine(int address, const QString& typeCode, int32_t serialNumber);
// Written before the first record: the transmitter's PV range with its unit,
// the "=" rule, the header of the layout and the "-" rule. A layout without
// a header (outside 0..3) gives an empty header text, which the record
// window skips.
QStringList MonRangeLines(double startY, double endY, uint8_t unitCode, int layout);
// Written at stop.
QStringList MonEndLines(double now);
// Written when the identification of the watched transmitter failed and the
// operator declined to repeat it, and when the port was not connected.
QStringList MonNoCommunicationLines(int address);
QStringList MonPortNotConnectedLines();
