/*
 * Checks that a poll interval given in seconds becomes clamped milliseconds, and that each whole
 * number is clamped to its limits or takes their fallback.
 */
#include "monitoring/MonitorParams.h"
#include "platform/NumberFormat.h"

#include <gtest/gtest.h>

namespace {

TEST(MonitorParamsChecks, ThePollIntervalIsTakenInSecondsAndClampedBeforeItBecomesAnInteger)
{
    // With a comma separator " 0,5" parses and "1.25" shows that a dot is read too; 0.5 s then
    // clamps up to 1000 ms.
    SetLocaleDecimalSeparator(QChar(','));
    const struct {
        const char* text;
        int32_t ms;
    } cases[] = {
        {" 0,5", 1000}, {"1.25", 1250}, {" 2,0 ", 2000}, {"5000", 1200000},        {"1e400", 1000},
        {"abc", 1000},  {"", 1000},     {"-3", 1000},    {"99999999999", 1200000},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CheckedPollInterval(c.text), c.ms) << c.text;
    // Goes from milliseconds back to seconds with one decimal and the system comma, so 1200 gives
    // " 1,2".
    EXPECT_EQ(PollIntervalText(1200), " 1,2");
    EXPECT_EQ(PollIntervalText(1200000), " 1200,0");
    SetLocaleDecimalSeparator(std::nullopt);
}

TEST(MonitorParamsChecks, WholeNumbersTakeTheirFallbackWhenTheyAreNoNumberAndAreClamped)
{
    const struct {
        const char* text;
        TWholeNumberLimits limits;
        int32_t value;
    } cases[] = {
        {" 3", PvChangeLimits, 3},
        {"0", PvChangeLimits, 1},
        {"-5", PvChangeLimits, 1},
        {"2000", PvChangeLimits, 1000},
        {"x", PvChangeLimits, 1},
        {"5", GraphPointCountLimits, 20},
        {"9999", GraphPointCountLimits, 2000},
        {"10", RecordPeriodSecondsLimits, 20},
        {"", RecordPeriodSecondsLimits, 300},
        {"2147483647", PvDigitsLimits, 25},
        {"4294967297", PvDigitsLimits, 3},
    };
    // Out-of-range numbers take the nearer bound, but 4294967297, which is past 32 bits, yields 3
    // where 2147483647 clamps to 25.
    for (const auto& c : cases)
        EXPECT_EQ(CheckedWholeNumber(c.text, c.limits), c.value) << c.text;
}

} // namespace
