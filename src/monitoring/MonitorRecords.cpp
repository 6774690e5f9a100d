/*
 * Builds the text lines of the monitoring record: the header lines at the start, one record line
 * per poll, and the end and error lines. A poll's moment is a day count whose fraction is the time
 * of day, and MonStampAt splits it into a TMonStamp. MonRecordHead formats the stamp and the PV in
 * the chosen layout, and MonRecordTail adds the status field and its result text. The result texts
 * use underscores in place of blanks, so each field of a record line stays one blank-separated
 * word.
 */
#include "monitoring/MonitorRecords.h"

#include "comm/Frames.h"
#include "model/Konverze.h"
#include "model/ModelTables.h"
#include "platform/NumberFormat.h"
#include "texts/Retezce.h"

#include <QDate>
#include <cmath>

namespace {
constexpr qint64 kMsPerDay = 86400000;
const QString kDoubleRule = QStringLiteral("=================================================");
const QString kSingleRule = QStringLiteral("-------------------------------------------------");

// A number in the system's notation ("%.*g", the system's separator).
QString SystemNumber(int digits, double value)
{
    return LocalizeDecimal(FormatC("%.*g", digits, value));
}
} // namespace

TMonStamp MonStampAt(double moment)
{
    TMonStamp stamp;
    stamp.Moment = moment;
    // A non-finite moment sets only Moment, and the other fields keep TMonStamp's defaults.
    if (!std::isfinite(moment))
        return stamp;
    // The moment is rounded to whole ms before it is split. C++ division truncates toward zero, so
    // a negative remainder is moved into the day before. For example, -0.25 gives ms -21,600,000,
    // which is days 0 and remainder -21,600,000, corrected to 64,800,000 (18:00:00) on day -1.
    const qint64 ms = std::llround(moment * double(kMsPerDay));
    qint64 days = ms / kMsPerDay;
    qint64 msOfDay = ms % kMsPerDay;
    if (msOfDay < 0) {
        msOfDay += kMsPerDay;
        --days;
    }
    const QDate date = QDate(1899, 12, 30).addDays(days);
    stamp.Year = date.year();
    stamp.Month = date.month();
    stamp.Day = date.day();
    stamp.Hour = int(msOfDay / 3600000);
    stamp.Minute = int(msOfDay / 60000 % 60);
    stamp.Second = int(msOfDay / 1000 % 60);
    return stamp;
}

QString MonErrKod2Ret(int resultCode)
{
    // Several codes share one text. A code that no case matches is shown with its number, so 42
    // gives "ERROR:_Unknown_Answer:_42".
    switch (resultCode) {
    case rcAccepted:
    case rcApplicationOk:
        return QStringLiteral("OK");
    case 1:
    case rcTransmitError:
        return QStringLiteral("ERROR:_Error_during_Transmit");
    case rcBadParameters:
        return QStringLiteral("ERROR:_Bad_Parameters");
    case 3:
        return QStringLiteral("ERROR:_Bad_Function");
    case rcFrameError:
        return QStringLiteral("ERROR:_Frame_Error_of_the_Incoming_Message");
    case rcCheckByteError:
        return QStringLiteral("ERROR:_Bad_CRC_of_the_Incoming_Message");
    case rcBadAnswer:
        return QStringLiteral("ERROR:_Bad_Answer");
    case rcTimeout:
        return QStringLiteral("ERROR:_Timeout");
    default:
        return FormatC("ERROR:_Unknown_Answer:_%d", resultCode);
    }
}

QStringList MonLayoutHeaders()
{
    // The four layouts' texts, as the parameters dialog lists them.
    QStringList headers;
    for (int layout = 0; layout < 4; ++layout)
        headers << ProgramText(txFirstLayout + layout);
    return headers;
}

QString MonRecordHead(const TMonStamp& s, double pv, int pvResult, const TMonitorParams& params)
{
    QString line;
    // Layout 1 writes MMDDhhmmss and layout 2 writes the moment itself with 10 significant digits.
    // Layout 3 writes hhmmss followed by the moment. Layout 0 and any other value write YYMMDD
    // hhmmss with a two-digit year. Each date and time field is two digits with leading zeros.
    switch (params.Layout) {
    case 1:
        line = FormatC("%.2d%.2d%.2d%.2d%.2d ", s.Month, s.Day, s.Hour, s.Minute, s.Second);
        break;
    case 2:
        line = SystemNumber(10, s.Moment) + QChar(' ');
        break;
    case 3:
        line = FormatC("%.2d%.2d%.2d ", s.Hour, s.Minute, s.Second) + SystemNumber(10, s.Moment) + QChar(' ');
        break;
    default:
        line = FormatC("%.2d%.2d%.2d %.2d%.2d%.2d ", s.Year % 100, s.Month, s.Day, s.Hour, s.Minute, s.Second);
        break;
    }
    // The PV takes PvDigits significant digits, and DecSeparator picks the separator: 0 gives ','
    // and any other value gives '.'. For example, 21.5 with 10 digits and separator 0 becomes
    // "21,5 ".
    line += SetDecimalChar(FormatC("%.*g ", params.PvDigits, pv), params.DecSeparator == 0 ? QChar(',') : QChar('.'));
    line += MonErrKod2Ret(pvResult) + QChar(' ');
    return line;
}

QString MonStatusField(uint8_t status)
{
    // Status 0, 1 and 2 are written as themselves in two digits, such as "02 ".
    if (status <= 2)
        return FormatC("%.2d ", status);
    int field = 3;
    for (uint8_t bit = 0x04; bit <= 0x40; bit <<= 1, ++field) {
        if (status & bit)
            return FormatC("%d ", field);
    }
    return QStringLiteral("??? ");
}

QString MonRecordTail(uint8_t status, int statusResult)
{
    QString tail = MonStatusField(status) + MonErrKod2Ret(statusResult) + QChar(' ');
    // Any non-zero status adds the warning, with a second blank before it.
    if (status != 0)
        tail += QStringLiteral(" Attention!_Transmitter_Error_State!");
    return tail;
}

QString MonRecordLine(const TMonStamp& stamp, double pv, int pvResult, uint8_t status, int statusResult,
                      const TMonitorParams& params)
{
    return MonRecordHead(stamp, pv, pvResult, params) + MonRecordTail(status, statusResult);
}

QStringList MonStartLines(double now)
{
    return {
        QStringLiteral(" "),
        kDoubleRule,
        QStringLiteral(" Start of the Monitoring:  ") + DateTimeText(true, now),
        QStringLiteral("  %1 version %2").arg(QLatin1String(ProgramTitle), QLatin1String(ProgramVersion)),
        kSingleRule,
    };
}

QString MonAddressLine(int address, const QString& typeCode, int32_t serialNumber)
{
    // The serial number is padded to eight digits, so 1234 gives 00001234.
    return FormatC("  Address: %d, Transmitter: ", address) + typeCode
        + FormatC(", Serial Number: %.8d", serialNumber);
}

QStringList MonRangeLines(double startY, double endY, uint8_t unitCode, int layout)
{
    const QStringList headers = MonLayoutHeaders();
    // A layout outside the header list gives an empty header line, and the header's leading blanks
    // are removed.
    QString header = layout >= 0 && layout < headers.size() ? headers.at(layout) : QString();
    while (header.startsWith(QChar(' ')))
        header.remove(0, 1);
    return {
        QStringLiteral("    Input Range: < ") + SystemNumber(8, startY) + QStringLiteral(" ; ")
            + SystemNumber(8, endY) + QStringLiteral(" > ") + UnitName(unitCode),
        kDoubleRule,
        header,
        kSingleRule,
    };
}

QStringList MonEndLines(double now)
{
    return {
        kDoubleRule,
        QStringLiteral(" End of the Monitoring:  ") + DateTimeText(true, now),
        kDoubleRule,
    };
}

QStringList MonNoCommunicationLines(int address)
{
    return {
        FormatC("  Address: %d, ERROR! Communication with the Transmitter was not established!", address),
        QStringLiteral(" "),
    };
}

QStringList MonPortNotConnectedLines()
{
    return {QStringLiteral("  Communication Port is not connected."), QStringLiteral(" ")};
}
