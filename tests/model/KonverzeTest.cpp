/*
 * Checks the model's number and text conversions: decimal separators in typed numbers, transmitter
 * values to display units through the global ConfigRecord or a range's table, working times,
 * Pt1000 resistance and temperature, and date-time texts. Several helpers read shared state,
 * namely the locale separator and ConfigRecord. Each test that changes the separator sets it back
 * to '.' before it ends, and the display tests set Flags and DisplayScale themselves before
 * converting.
 */
#include "model/Konverze.h"
#include "model/ModelTables.h"
#include "support/MessageBoxScript.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

TEST(DecimalSeparator, NormalizeFollowsTheLocaleSeparator)
{
    // An empty text becomes "0"; otherwise either separator becomes the locale's one, and the
    // spaces around the number stay.
    EXPECT_EQ(NormalizeDecimal(""), "0");
    EXPECT_EQ(NormalizeDecimal("1,5"), "1.5");
    EXPECT_EQ(NormalizeDecimal("1.5"), "1.5");
    EXPECT_EQ(NormalizeDecimal(" -2,5e3 "), " -2.5e3 ");
    SetLocaleDecimalSeparator(QChar(','));
    EXPECT_EQ(NormalizeDecimal("1.5"), "1,5");
    EXPECT_EQ(NormalizeDecimal("1,5"), "1,5");
    EXPECT_EQ(NormalizeDecimal(""), "0");
    // The separator is global, so left at ',' it would change every later test that formats or
    // parses a number.
    SetLocaleDecimalSeparator(QChar('.'));
}

TEST(DecimalSeparator, SetDecimalCharIgnoresTheLocale)
{
    SetLocaleDecimalSeparator(QChar(','));
    EXPECT_EQ(SetDecimalChar("1.5;2,5", QChar(',')), "1,5;2,5");
    EXPECT_EQ(SetDecimalChar("1.5;2,5", QChar('.')), "1.5;2.5");
    // With ';' as the target the text gets '.'; in the two cases above, the ';' between the values
    // is kept as it is.
    EXPECT_EQ(SetDecimalChar("1,5", QChar(';')), "1.5");
    EXPECT_EQ(SetDecimalChar("", QChar(',')), "");
    SetLocaleDecimalSeparator(QChar('.'));
}

TEST(DisplayUnits, ScaleAndDecimalPlacesOfTheRecord)
{
    struct Case {
        uint8_t flags;
        double scale, transmitter, display;
    };
    // The cases bear out display = transmitter x DisplayScale / 10^decimals: 0.015 x 1e5 = 1500,
    // over 10^2 gives 15; 85.3 x 10 = 853, over 10 gives 85.3; 1e-5 x 1e8 = 1000, over 100 gives
    // 10.
    const Case cases[] = {
        {0x51, 10, 85.3, 85.3},     // one decimal, scale 10
        {0x02, 1e5, 0.015, 15},    // R05: 0.015 V shown as 15 mV
        {0x03, 1e5, 0.015, 15},     // decimal bits 3 count as 2
        {0x40, 1, -200, -200},
        {0x42, 1e8, 1e-5, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.transmitter);
        ConfigRecord.Flags = c.flags;
        ConfigRecord.DisplayScale = c.scale;
        // The tolerance is a 1e-12 share of the expected value, so small and large values are held
        // to the same relative digits, in both directions.
        EXPECT_NEAR(ToDisplayUnits(c.transmitter), c.display, 1e-12 * std::fabs(c.display));
        EXPECT_NEAR(FromDisplayUnits(c.display), c.transmitter, 1e-12 * std::fabs(c.transmitter));
    }
}

TEST(DisplayUnits, FailuresGiveZero)
{
    ConfigRecord.Flags = 0x01;
    // A zero scale makes the reverse conversion divide by zero; both 5/0 and 0/0 must come out as
    // 0, not as an infinity or NaN.
    ConfigRecord.DisplayScale = 0;
    EXPECT_EQ(FromDisplayUnits(5), 0);
    EXPECT_EQ(FromDisplayUnits(0), 0); // 0/0
    // 1e10 x 1e308 overflows to infinity, which the conversion also turns into 0.
    ConfigRecord.DisplayScale = 1e308;
    EXPECT_EQ(ToDisplayUnits(1e10), 0); // overflow
    EXPECT_EQ(ToDisplayUnits(kNaN), 0);
}

TEST(DisplayUnits, OfAnInputRange)
{
    MessageBoxScript noBoxes;
    BuildModelTables();
    EXPECT_DOUBLE_EQ(ToDisplayUnitsOfRange(22, 1e-5), 10); // R71: scale 1e8, two decimals
    EXPECT_DOUBLE_EQ(FromDisplayUnitsOfRange(22, 10), 1e-5);
    EXPECT_DOUBLE_EQ(ToDisplayUnitsOfRange(5, 0.015), 15);
    EXPECT_EQ(ToDisplayUnitsOfRange(0, 5), 0);
    EXPECT_EQ(ToDisplayUnitsOfRange(37, 5), 0);
    EXPECT_EQ(FromDisplayUnitsOfRange(37, 5), 0);
}

TEST(WorkingTime, Texts)
{
    // Units are split off whole, largest first. A unit that comes out 0 is left out, but seconds
    // always close the text and never take a singular. For example, 63381900 = 2 x 31557600 + 3 x
    // 86400 + 2 x 3600 + 5 x 60.
    const std::pair<int32_t, const char*> cases[] = {
        {0, "0 seconds"},
        {1, "1 seconds"},
        {90061, "1 day, 1 hour, 1 minute, 1 seconds"},
        {3 * 86400 + 4 * 3600 + 5 * 60, "3 days, 4 hours, 5 minutes, 0 seconds"},
        {31557600, "1 year, 0 seconds"},                // a year of 365.25 days
        {31536000, "365 days, 0 seconds"},
        {63381900, "2 years, 3 days, 2 hours, 5 minutes, 0 seconds"},
        {157788059, "5 years, 59 seconds"},
        {-5, "-5 seconds"},
    };
    for (auto [seconds, text] : cases)
        EXPECT_EQ(FormatWorkingTime(seconds), text) << seconds;
}

TEST(Pt1000, ResistanceAndTemperature)
{
    EXPECT_DOUBLE_EQ(Pt1000Resistance(0), 999.991234344095);
    EXPECT_NEAR(Pt1000Resistance(100), 1385.0671091, 1e-6);
    EXPECT_NEAR(Pt1000Resistance(-50), 803.1035103, 1e-6);
    EXPECT_NEAR(Pt1000Temperature(1000), 0.0023575253, 1e-9);
    // Two separate fits: the round trip is close but not exact.
    EXPECT_NEAR(Pt1000Temperature(Pt1000Resistance(25)), 24.9999131, 1e-6);
}

TEST(Pt1000, ExactInverseGivesBackTheTemperature)
{
    // Over the cold-junction limits and beyond; -55 is where the plain
    // inverse fit lands outside the limits (-55.000487).
    for (double t : {-55.0, -50.0, 0.0, 25.0, 99.9, 155.0, -200.0, 600.0})
        EXPECT_NEAR(Pt1000TemperatureExact(Pt1000Resistance(t)), t, 1e-10) << t;
    // A typed 0 degC is shown again as 0, not as a residue of the rounding.
    EXPECT_EQ(Pt1000TemperatureExact(Pt1000Resistance(0.0)), 0.0);
}

TEST(DateTime, Texts)
{
    struct Case {
        bool seconds;
        double value;
        const char* text;
    };
    // Values are day counts with the time of day as the fraction, so 36220.25 is 1.3.1999 at a
    // quarter of the day, 6:00. Values past 31.12.9999, infinite values and NaN give an empty
    // text.
    const Case cases[] = {
        {true, 36219.5, ""},
        {false, 36220.25, "1.3.1999 6:00"},
        {true, 36220 + 29109 / 86400.0, "1.3.1999 8:05:09"},
        // 14:07:30 comes out of the division as 14:07:29.99999998.
        {true, 37930 + 50850 / 86400.0, "5.11.2003 14:07:30"},
        {false, 37930 + 50850 / 86400.0, "5.11.2003 14:07"},
        // A hair before midnight is the next day.
        {true, 36220 + (86400 - 1e-4) / 86400.0, "2.3.1999 0:00:00"},
        {true, 2958465.5, "31.12.9999 12:00:00"},
        {true, 2958466, ""},
        {true, 1e300, ""},
        {true, kNaN, ""},
        {true, kInf, ""},
        {true, -kInf, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DateTimeText(c.seconds, c.value), c.text) << c.value;
}

TEST(DateTime, TransmitterDateText)
{
    // Leading zeros and surrounding spaces go, and a date without a time gets 0:00:00. A text of
    // only spaces is returned unchanged, and a date or time that does not exist gives an empty
    // text.
    const std::pair<const char*, const char*> cases[] = {
        {"5.11.2003 14:07:30", "5.11.2003 14:07:30"},
        {"05.03.2004  08:05:09", "5.3.2004 8:05:09"},
        {"  1.3.1999 8:05:09  ", "1.3.1999 8:05:09"},
        {"5.11.2003", "5.11.2003 0:00:00"},
        {"   ", "   "},
        {"", ""},
        {"5.11.03 14:07:30", ""},   // a year of the first century
        {"0.0.0 0:0:0", ""},
        {"31.2.2003 10:00:00", ""},
        {"5.11.2003 25:00:00", ""},
        {"5.11.2003 12:60:00", ""},
        {"x.y.z", ""},
        {"5.11.99999999999 1:00:00", ""},
    };
    for (auto [text, shown] : cases)
        EXPECT_EQ(DateTextToDisplay(text), shown) << text;
}

} // namespace
