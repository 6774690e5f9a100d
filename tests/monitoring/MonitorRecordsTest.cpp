/*
 * Pins the exact text of monitoring records and of the start, address, range and end lines around
 * them. A record is built from a stamp made by MonStampAt, the PV with its read result, the status
 * byte with its result, and the layout, separator and digit settings. MonRecordHead followed by
 * MonRecordTail must equal MonRecordLine. The status field and the result texts are also checked
 * on their own.
 */
#include "comm/Frames.h"
#include "model/ModelTables.h"
#include "monitoring/MonitorRecords.h"
#include "platform/NumberFormat.h"

#include <gtest/gtest.h>

namespace {

// 14 December 2026, 09:05:07.000.
const double kStamp = 46370 + (9 * 3600 + 5 * 60 + 7) / 86400.0;

// MonRecordTail appends this after its result text whenever the status byte is not zero.
const QString kAttention = QStringLiteral(" Attention!_Transmitter_Error_State!");

// Sets the system decimal separator for one scope and restores the default on destruction, so a
// test that ends early does not leave its separator behind.
class SystemSeparator {
public:
    explicit SystemSeparator(QChar separator) { SetLocaleDecimalSeparator(separator); }
    ~SystemSeparator() { SetLocaleDecimalSeparator(std::nullopt); }
};

TEST(MonitorRecords, RecordLineByLayoutSeparatorDigitsAndResults)
{
    struct Case {
        // Layout 0 writes "yymmdd hhmmss", 1 "mmddhhmmss", 2 the moment as a number, and 3
        // "hhmmss" followed by that number; other values, such as 7 and -1, are written as layout
        // 0.
        int layout;
        int separator; // 0 ",", 1 "."
        // Significant digits of the PV, with trailing zeros dropped: 21.3f shows 21.299999 with 8
        // digits and 21.29999924 with 10, and 21.5 stays 21,5.
        int digits;
        double pv;
        // Results 0, 8 and rcAccepted all read "OK", while rcTimeout and rcNotConnected print
        // their own texts next to a PV of 0.
        int pvResult;
        uint8_t status;
        int statusResult;
        // Sets the separator of the moment written as a number; the PV takes the one chosen in the
        // params.
        QChar systemSeparator;
        // Day number with the time of day as its fraction: kStamp adds 32707/86400 = 0.378553...,
        // written with five decimals as 46370,37855.
        double moment;
        QString text;
    } cases[] = {
        {0, 0, 8, 21.5, 8, 0, 8, '.', kStamp, "261214 090507 21,5 OK 00 OK "},
        // The PV as the wire's float decodes: its noise shows with enough
        // digits.
        {1, 1, 8, double(21.3f), 8, 0, 8, '.', kStamp, "1214090507 21.299999 OK 00 OK "},
        {1, 1, 10, double(21.3f), 8, 0, 8, '.', kStamp, "1214090507 21.29999924 OK 00 OK "},
        // The date-time number takes the system's separator, the PV the
        // chosen one.
        {3, 1, 8, double(-0.000123456789f), 8, 0x24, 8, ',', kStamp,
         "090507 46370,37855 -0.00012345679 OK 3 OK " + kAttention},
        {2, 0, 8, 1234.5, 8, 0, 8, ',', kStamp, "46370,37855 1234,5 OK 00 OK "},
        // Midnight: a whole day number.
        {2, 0, 3, 0.5, 8, 0x80, 8, '.', 46082.0, "46082 0,5 OK ??? OK " + kAttention},
        // Failed reads: the PV as the answer left it, the result texts.
        {1, 0, 8, 0, rcTimeout, 0, 8, '.', kStamp, "1214090507 0 ERROR:_Timeout 00 OK "},
        {0, 0, 8, 0, rcNotConnected, 0, rcNotConnected, '.', kStamp,
         "261214 090507 0 ERROR:_Unknown_Answer:_300 00 ERROR:_Unknown_Answer:_300 "},
        // A short answer to a read reads "OK" all the same.
        {0, 0, 8, 0, rcAccepted, 0, 8, '.', kStamp, "261214 090507 0 OK 00 OK "},
        // An unknown layout is written as layout 0.
        {7, 1, 4, 3.14159, 8, 0, 8, '.', kStamp, "261214 090507 3.142 OK 00 OK "},
        {-1, 0, 25, 0.1, 8, 0, 8, '.', kStamp, "261214 090507 0,1000000000000000055511151 OK 00 OK "},
    };
    for (const Case& c : cases) {
        // Made inside the loop, so each case sets its own system separator and the default comes
        // back before the next case.
        SystemSeparator system(c.systemSeparator);
        TMonitorParams params;
        params.Layout = c.layout;
        params.DecSeparator = c.separator;
        params.PvDigits = c.digits;
        // The whole line and its two halves are compared, so for every case MonRecordHead plus
        // MonRecordTail must equal MonRecordLine.
        EXPECT_EQ(MonRecordLine(MonStampAt(c.moment), c.pv, c.pvResult, c.status, c.statusResult, params), c.text)
            << c.layout << " " << c.pv;
        EXPECT_EQ(MonRecordHead(MonStampAt(c.moment), c.pv, c.pvResult, params)
                      + MonRecordTail(c.status, c.statusResult),
                  c.text);
    }
}

TEST(MonitorRecords, StatusFieldIsTheFirstSetErrorBitAndAnyErrorAddsTheAttention)
{
    struct Case {
        uint8_t status;
        QString field;
    } cases[] = {
        {0x00, "00 "}, {0x01, "01 "}, {0x02, "02 "}, {0x03, "??? "}, {0x04, "3 "}, {0x05, "3 "},
        {0x24, "3 "},  {0x08, "4 "},  {0x48, "4 "},  {0x10, "5 "},   {0x20, "6 "}, {0x40, "7 "},
        {0x80, "??? "}, {0x83, "??? "}, {0xC0, "7 "},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MonStatusField(c.status), c.field) << int(c.status);
        EXPECT_EQ(MonRecordTail(c.status, 8), c.field + "OK " + (c.status != 0 ? kAttention : QString()))
            << int(c.status);
    }
}

TEST(MonitorRecords, ResultTexts)
{
    // Codes 0 and 8 both read OK; codes without a text of their own, such as 4, 9, 11 and 300 to
    // 500, give the unknown-answer text ending in the code.
    const std::pair<int, QString> cases[] = {
        {0, "OK"},
        {1, "ERROR:_Error_during_Transmit"},
        {2, "ERROR:_Bad_Parameters"},
        {3, "ERROR:_Bad_Function"},
        {4, "ERROR:_Unknown_Answer:_4"},
        {8, "OK"},
        {9, "ERROR:_Unknown_Answer:_9"},
        {11, "ERROR:_Unknown_Answer:_11"},
        {100, "ERROR:_Frame_Error_of_the_Incoming_Message"},
        {101, "ERROR:_Bad_CRC_of_the_Incoming_Message"},
        {102, "ERROR:_Error_during_Transmit"},
        {150, "ERROR:_Bad_Answer"},
        {200, "ERROR:_Timeout"},
        {300, "ERROR:_Unknown_Answer:_300"},
        {400, "ERROR:_Unknown_Answer:_400"},
        {500, "ERROR:_Unknown_Answer:_500"},
    };
    for (const auto& [code, text] : cases)
        EXPECT_EQ(MonErrKod2Ret(code), text) << code;
}

TEST(MonitorRecords, StampFieldsComeFromTheMomentRoundedToTheMillisecond)
{
    // Flooring the day fraction of 00:00:02 would give 00:00:01.
    TMonStamp s = MonStampAt(46370 + 2 / 86400.0);
    // Packing the fields as hhmmss turns 00:00:02 into the number 2.
    EXPECT_EQ(s.Hour * 10000 + s.Minute * 100 + s.Second, 2);
    EXPECT_EQ(s.Year * 10000 + s.Month * 100 + s.Day, 20261214);

    // 0.4 ms before midnight is midnight, of the next day.
    s = MonStampAt(46370 + (86400 - 0.0004) / 86400.0);
    // Rounding to the millisecond carries into the day, so the date advances while the time wraps
    // to zero.
    EXPECT_EQ(s.Year * 10000 + s.Month * 100 + s.Day, 20261215);
    EXPECT_EQ(s.Hour * 10000 + s.Minute * 100 + s.Second, 0);

    s = MonStampAt(kStamp);
    // Besides its broken-down fields, the stamp keeps the exact moment passed in.
    EXPECT_EQ(s.Moment, kStamp);
    EXPECT_EQ(s.Hour * 10000 + s.Minute * 100 + s.Second, 90507);
}

// Fixture for the line builders, which run only after BuildModelTables; the record tests above run
// without it.
class MonitorLines : public ::testing::Test {
protected:
    void SetUp() override { BuildModelTables(); }
};

TEST_F(MonitorLines, StartAddressRangeHeaderAndEndLines)
{
    // The start stamp is written day.month.year with an unpadded hour, and the list opens with a
    // single-space line.
    EXPECT_EQ(MonStartLines(kStamp), QStringList({
                                         " ",
                                         "=================================================",
                                         " Start of the Monitoring:  14.12.2026 9:05:07",
                                         "  Tavro-02 version 2.3.2",
                                         "-------------------------------------------------",
                                     }));
    // Serial numbers are zero-padded to eight digits, so 123456 becomes 00123456.
    EXPECT_EQ(MonAddressLine(5, "Q7842L10", 123456), "  Address: 5, Transmitter: Q7842L10, Serial Number: 00123456");
    // Unit code 32 prints as °C, and layout 0 puts the date-and-time header third.
    EXPECT_EQ(MonRangeLines(-50, 150, 32, 0), QStringList({
                                                  "    Input Range: < -50 ; 150 > \u00B0C",
                                                  "=================================================",
                                                  "Date[yymmdd]  Time[hhmmss]  PV  St_Mess_1  Error  St_Mess_2",
                                                  "-------------------------------------------------",
                                              }));
    // kStamp + 1 is the same time one day later, as the end line shows.
    EXPECT_EQ(MonEndLines(kStamp + 1), QStringList({
                                           "=================================================",
                                           " End of the Monitoring:  15.12.2026 9:05:07",
                                           "=================================================",
                                       }));
    // Both failure lists end with a single-space line.
    EXPECT_EQ(MonNoCommunicationLines(7),
              QStringList({"  Address: 7, ERROR! Communication with the Transmitter was not established!", " "}));
    EXPECT_EQ(MonPortNotConnectedLines(), QStringList({"  Communication Port is not connected.", " "}));
}

TEST_F(MonitorLines, RangeNumbersTakeEightDigitsAndTheSystemSeparator)
{
    SystemSeparator system(',');
    // Range numbers keep eight significant digits: -1/3 gives -0,33333333 and 1e6/7 gives
    // 142857,14, each with the system comma.
    EXPECT_EQ(MonRangeLines(-1 / 3.0, 1e6 / 7, 32, 1).front(), "    Input Range: < -0,33333333 ; 142857,14 > \u00B0C");
}

TEST_F(MonitorLines, HeaderOfEachLayout)
{
    const QString headers[] = {
        "Date[yymmdd]  Time[hhmmss]  PV  St_Mess_1  Error  St_Mess_2",
        "DateTime[mmddhhmmss]  PV  St_Mess_1  Error  St_Mess_2",
        "DateTime[float]  PV  St_Mess_1  Error  St_Mess_2",
        "Time[hhmmss] DateTime[float]  PV  St_Mess_1  Error  St_Mess_2",
    };
    // The third range line is the header, and each of layouts 0 to 3 has its own.
    for (int layout = 0; layout < 4; ++layout)
        EXPECT_EQ(MonRangeLines(0, 100, 32, layout).at(2), headers[layout]);
    // No list item, no header (the record window skips an empty line).
    EXPECT_EQ(MonRangeLines(0, 100, 32, 4).at(2), QString());
}

} // namespace
