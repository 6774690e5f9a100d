// Conversions of the configuration transfer that the simulator cannot tell
// apart: degenerate corrections, the limits of the working time, and text
// count bytes beyond their capacity.

#include "comm/Transfer.h"

#include <gtest/gtest.h>
#include <cmath>
#include <limits>
#include <utility>

namespace {

TEST(TransferConversions, OldCorrectionsTravelAsGainAndOffsetWithoutInfinities)
{
    struct Case {
        double low, high, corrLow, corrHigh, gain, offset;
    } cases[] = {
        {-200, 850, 0, 0, 1, 0},
        {-200, 850, 1, -2, 0.997151, 0.427350},
        {0, 0, 0, 0, 1, 0},      // no span
        {10, 20, 0, 10, 1, 0},   // span equal to the corrections' difference
        {10, 20, 5, 15, 1, 0},
    };
    for (const Case& c : cases) {
        double g = NAN, o = NAN;
        CorrectionsToGainOffset(c.low, c.high, c.corrLow, c.corrHigh, g, o);
        EXPECT_NEAR(g, c.gain, 1e-6) << c.corrLow << " " << c.corrHigh;
        EXPECT_NEAR(o, c.offset, 1e-6) << c.corrLow << " " << c.corrHigh;
    }

    // No corrections travel as exactly 1 and 0, whatever the range, and read
    // back as exactly 0 (not as a rounding residue such as 7e-15).
    for (auto [low, high] : {std::pair{-50.5, 1.3}, {-50.5, 0.7}, {0.7, 100.1}, {-200.0, 850.0}}) {
        double g = NAN, o = NAN, back1 = NAN, back2 = NAN;
        CorrectionsToGainOffset(low, high, 0, 0, g, o);
        EXPECT_EQ(g, 1.0) << low << " " << high;
        EXPECT_EQ(o, 0.0) << low << " " << high;
        GainOffsetToCorrections(low, high, g, o, back1, back2);
        EXPECT_EQ(back1, 0.0) << low << " " << high;
        EXPECT_EQ(back2, 0.0) << low << " " << high;
    }

    double lo = NAN, hi = NAN;
    GainOffsetToCorrections(-200, 850, 0.997151, 0.427350, lo, hi);
    EXPECT_NEAR(lo, 1, 1e-4);
    EXPECT_NEAR(hi, -2, 1e-4);
    for (double gain : {0.0, std::numeric_limits<double>::quiet_NaN()}) {
        lo = hi = 5;
        GainOffsetToCorrections(-200, 850, gain, 3, lo, hi);
        EXPECT_EQ(lo, 0.0);
        EXPECT_EQ(hi, 0.0);
    }
}

TEST(TransferConversions, OldDampingCarriesItsSignAndLosesItAtHalfASecond)
{
    EXPECT_NEAR(DampingToWire(4.0), 8.092, 1e-9);
    EXPECT_NEAR(DampingToWire(-4.0), -8.092, 1e-9);
    EXPECT_NEAR(DampingFromWire(8.092), 4.0, 1e-9);
    EXPECT_NEAR(DampingFromWire(-8.092), -4.0, 1e-9);
    // As the transmitter encodes it: -0.5 s is sent as 0 and comes back +0.5 s.
    EXPECT_EQ(DampingToWire(-0.5), 0.0);
    EXPECT_EQ(DampingFromWire(DampingToWire(-0.5)), 0.5);
}

TEST(TransferConversions, OldWorkingTimeInTensOfSecondsSaturates)
{
    EXPECT_EQ(WorkingTimeFromWire(36000, 160), 360000);
    EXPECT_EQ(WorkingTimeFromWire(36000, 170), 36000);
    EXPECT_EQ(WorkingTimeFromWire(300000000, 160), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(WorkingTimeFromWire(-300000000, 160), std::numeric_limits<int32_t>::min());
}

TEST(TransferConversions, TextHalvesArePaddedWithBlanksAndCountBytesClamped)
{
    TShortText<32> text;
    text.SetText("Tank 3");
    uint8_t half[16];
    TextHalfToWire(text, 0, half);
    EXPECT_EQ(QByteArray(reinterpret_cast<char*>(half), 16), QByteArray("Tank 3          "));
    TextHalfToWire(text, 1, half);
    EXPECT_EQ(QByteArray(reinterpret_cast<char*>(half), 16), QByteArray(16, ' '));

    text.SetText(QString(32, 'x'));
    text.Count = 200; // as a damaged file may carry it
    TextHalfToWire(text, 1, half);
    EXPECT_EQ(QByteArray(reinterpret_cast<char*>(half), 16), QByteArray(16, 'x'));
}

} // namespace
