/*
 * Checks the RTD characteristic functions against the shared model globals. RtdResistance
 * evaluates the resistance equation, EffectiveRtdConstants picks the constants for each
 * calibration type, and SetDefaultRtdConstants resets LinPom for a range. NaplnXY_Pt fills
 * PoleLnTb with the 64-point table and stores its extent in LinPom, while RtdEntriesToLinPom
 * parses, clamps and checks the page's entries. The tests share the global LinPom and PoleLnTb,
 * and SetUp rebuilds the model tables first.
 */
#include "linearisation/RtdCharacteristic.h"

#include "model/Definice.h"
#include "model/Konverze.h"
#include "model/LinTabulky.h"
#include "model/ModelTables.h"
#include "texts/Retezce.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

namespace {

class RtdCharacteristic : public ::testing::Test {
protected:
    // Run first in each test, because Range looks up the range index in these tables.
    void SetUp() override { BuildModelTables(); }
    static uint8_t Range(uint8_t code) { return InputRangeIndexByCode(code); }
};

TEST_F(RtdCharacteristic, ResistanceByTheStandardEquation)
{
    const TRtdConstants iec; // the standard constants, R0 100
    // At 100 degC: 100 * (1 + 0.39083 - 0.005775) = 138.5055.
    EXPECT_NEAR(RtdResistance(iec, 100), 138.5055, 1e-9);
    // Below 0 the C term counts: -4.183e-12 * (-200) * (-1e6) = -8.366e-4, so 100 * (1 - 0.39083 -
    // 0.005775 - 0.0008366) = 60.25584.
    EXPECT_NEAR(RtdResistance(iec, -100), 60.25584, 1e-9);
    EXPECT_NEAR(RtdResistance(iec, -200), 18.52008, 1e-9);
    // At 0 degC every term vanishes and the result is exactly R0.
    EXPECT_EQ(RtdResistance(iec, 0), 100);
    EXPECT_NEAR(RtdResistance(iec, 850), 390.481125, 1e-9);
}

TEST_F(RtdCharacteristic, EffectiveConstantsByCalibrationType)
{
    TLinPom record;
    record.RtdA = 1e-3;
    record.RtdB = 2e-7;
    record.RtdC = 3e-12;
    record.RtdR0 = 120;
    record.RtdCalType = 0;
    // Type 0 uses the stored A, B, C and R0 unchanged.
    TRtdConstants k = EffectiveRtdConstants(record);
    EXPECT_EQ(k.A, 1e-3);
    EXPECT_EQ(k.B, 2e-7);
    EXPECT_EQ(k.C, 3e-12);
    EXPECT_EQ(k.R0, 120);

    // Type 1 takes the standard A, B and C but keeps the stored R0.
    record.RtdCalType = 1;
    k = EffectiveRtdConstants(record);
    EXPECT_EQ(k.A, IecRtdA);
    EXPECT_EQ(k.B, IecRtdB);
    EXPECT_EQ(k.C, IecRtdC);
    EXPECT_EQ(k.R0, 120);

    // Type 2: RT1 in RtdR0 at T1 in RtdA, R0 solved from the equation.
    record.RtdCalType = 2;
    record.RtdR0 = 138.51;
    record.RtdA = 100;
    k = EffectiveRtdConstants(record);
    EXPECT_EQ(k.A, IecRtdA);
    // R0 = RT1 / (1 + A*T1 + B*T1^2) = 138.51 / 1.385055, which is about 100.00325.
    EXPECT_NEAR(k.R0, 100.003248968, 1e-9);
    record.RtdR0 = 60.2558;
    record.RtdA = -100;
    // At T1 = -100 the divisor is 0.6025584, so 60.2558 / 0.6025584 is about 99.99993.
    EXPECT_NEAR(EffectiveRtdConstants(record).R0, 99.9999336, 1e-7);
}

TEST_F(RtdCharacteristic, DefaultConstantsFollowTheRange)
{
    // Type 2 is set first to show that the defaults reset the calibration type to 0.
    LinPom.RtdCalType = 2;
    SetDefaultRtdConstants(Range(92));
    EXPECT_EQ(LinPom.RtdR0, 1000);
    EXPECT_EQ(LinPom.RtdCalType, 0);
    EXPECT_EQ(LinPom.RtdA, IecRtdA);
    EXPECT_EQ(LinPom.RtdB, IecRtdB);
    EXPECT_EQ(LinPom.RtdC, IecRtdC);
    SetDefaultRtdConstants(Range(91));
    EXPECT_EQ(LinPom.RtdR0, 100);
}

TEST_F(RtdCharacteristic, Pt100TableOn0To400Ohm)
{
    LinPom.Flags = 0xF6;
    // The returned row count is also left in PoleLnTb.Count.
    EXPECT_EQ(NaplnXY_Pt(Range(91), TRtdConstants{}), 64);
    ASSERT_EQ(PoleLnTb.Count, 64);
    EXPECT_DOUBLE_EQ(PoleLnTb.X[0], 21.20838828641572);
    EXPECT_EQ(PoleLnTb.Y[0], -193.765625);
    EXPECT_DOUBLE_EQ(PoleLnTb.X[63], 388.6543593901977);
    EXPECT_EQ(PoleLnTb.Y[63], 843.765625);
    for (int i = 1; i < 64; ++i) {
        // Y rises in exact steps of 16.46875 while X rises strictly.
        EXPECT_EQ(PoleLnTb.Y[i] - PoleLnTb.Y[i - 1], 16.46875) << i;
        EXPECT_GT(PoleLnTb.X[i], PoleLnTb.X[i - 1]) << i;
    }
    // The extent in transmitter units; Y widened by 1 % of each bound.
    EXPECT_DOUBLE_EQ(LinPom.LinCoef[3][0], FromDisplayUnitsOfRange(Range(91), PoleLnTb.X[0]));
    EXPECT_DOUBLE_EQ(LinPom.LinCoef[2][0], FromDisplayUnitsOfRange(Range(91), PoleLnTb.X[63]));
    // Each Y bound is widened by 1 %: -193.765625 * 1.01 = -195.70328125 and 843.765625 * 1.01 =
    // 852.20328125.
    EXPECT_DOUBLE_EQ(LinPom.LinCoef[1][0], -195.70328125);
    EXPECT_DOUBLE_EQ(LinPom.LinCoef[0][0], 852.20328125);
    EXPECT_EQ(LinPom.UnitCode, 32);
    EXPECT_EQ(LinPom.Flags, 0xF5);
    EXPECT_EQ(LinPom.DisplayScale, 10);
}

TEST_F(RtdCharacteristic, OnlyResistancesWithinTheRangeAreKept)
{
    // R0 200 on 0..400 ohm: up to the last temperature below 400 ohm.
    TRtdConstants k;
    k.R0 = 200;
    const int rows = NaplnXY_Pt(Range(91), k);
    ASSERT_GT(rows, 1);
    ASSERT_LT(rows, 64);
    EXPECT_LE(PoleLnTb.X[rows - 1], 400);
    // The next temperature step past the last kept row would exceed 400 ohm.
    EXPECT_GT(RtdResistance(k, PoleLnTb.Y[rows - 1] + 16.46875), 400);
    EXPECT_DOUBLE_EQ(LinPom.LinCoef[2][0], FromDisplayUnitsOfRange(Range(91), PoleLnTb.X[rows - 1]));

    // None within: the extent stays the Pt100 factory table's, Y collapses.
    k.R0 = 10000;
    // With R0 at 10000 no temperature gives a resistance within 400 ohm, so no rows are kept.
    EXPECT_EQ(NaplnXY_Pt(Range(91), k), 0);
    EXPECT_EQ(LinPom.LinCoef[3][0], StdTableStartX(11));
    EXPECT_EQ(LinPom.LinCoef[2][0], StdTableEndX(11));
    EXPECT_EQ(LinPom.LinCoef[1][0], 0);
    EXPECT_EQ(LinPom.LinCoef[0][0], 0);

    // The 0..4000 ohm range takes R0 1000 whole.
    k.R0 = 1000;
    EXPECT_EQ(NaplnXY_Pt(Range(92), k), 64);
}

struct TEntryCase {
    const char* name;
    uint8_t range;
    uint8_t calType;
    // One value per TRtdEntry; std::nullopt stands for an entry that cannot be read.
    std::optional<double> values[RtdEntryCount];
    TRtdEntryCheck::TOutcome outcome;
    TRtdEntry badEntry;
    const char* warning;
    // The values LinPom should hold after the call.
    double a, b, c, r0; // LinPom afterwards
};

TEST_F(RtdCharacteristic, EntriesAreTakenClampedAndCheckedAgainstTheRange)
{
    const auto none = std::nullopt;
    // Any field still holding k after a case was not written by it.
    const double k = 7; // a stored value an entry must not touch
    // Further rules shown here: a negative R0 is stored as 0, a T1 outside -200..850 is clamped,
    // and type 2 stores 0 in B and C. Above the limit the value is still stored, and the warning
    // names R0 for type 0 and Rt for types 1 and 2.
    const TEntryCase cases[] = {
        {"constants", 91, 0, {4e-3, -6e-7, -4e-12, 99.5, none, none, none},
         TRtdEntryCheck::Accepted, reA, "", 4e-3, -6e-7, -4e-12, 99.5},
        {"R0 at the limit", 91, 0, {4e-3, -6e-7, -4e-12, 400, none, none, none},
         TRtdEntryCheck::Accepted, reA, "", 4e-3, -6e-7, -4e-12, 400},
        {"R0 above", 91, 0, {4e-3, -6e-7, -4e-12, 1000, none, none, none}, TRtdEntryCheck::AboveLimit, reA,
         "Attention! Value R0 is bigger than upper limit selected input range R91.", 4e-3, -6e-7, -4e-12, 1000},
        {"negative R0", 91, 0, {4e-3, -6e-7, -4e-12, -5, none, none, none},
         TRtdEntryCheck::Accepted, reA, "", 4e-3, -6e-7, -4e-12, 0},
        {"bad B", 91, 0, {4e-3, none, -4e-12, 99.5, none, none, none}, TRtdEntryCheck::BadEntry, reB, "",
         4e-3, 0, k, k},
        {"one-point R0", 91, 1, {none, none, none, none, -5, none, none},
         TRtdEntryCheck::Accepted, reA, "", k, k, k, 0},
        {"one-point R0 above", 91, 1, {none, none, none, none, 1000, none, none}, TRtdEntryCheck::AboveLimit, reA,
         "Attention! Value Rt is bigger than upper limit selected input range R91.", k, k, k, 1000},
        {"one-point R0 at 4000 ohm", 92, 1, {none, none, none, none, 4000, none, none},
         TRtdEntryCheck::Accepted, reA, "", k, k, k, 4000},
        {"RT1 above 4000 ohm", 92, 2, {none, none, none, none, none, 4000.5, 100}, TRtdEntryCheck::AboveLimit, reA,
         "Attention! Value Rt is bigger than upper limit selected input range R92.", k, k, k, 4000.5},
        {"T1 above", 91, 2, {none, none, none, none, none, 138.51, 900},
         TRtdEntryCheck::Accepted, reA, "", 850, 0, 0, 138.51},
        {"T1 below", 91, 2, {none, none, none, none, none, 18.5, -250},
         TRtdEntryCheck::Accepted, reA, "", -200, 0, 0, 18.5},
        {"bad T1", 91, 2, {none, none, none, none, none, 138.51, none}, TRtdEntryCheck::BadEntry, reT1, "",
         0, k, k, 138.51},
        // Above the limit T1 is not read at all.
        {"RT1 above, bad T1", 91, 2, {none, none, none, none, none, 500, none}, TRtdEntryCheck::AboveLimit, reA,
         "Attention! Value Rt is bigger than upper limit selected input range R91.", k, k, k, 500},
        {"bad RT1", 91, 2, {none, none, none, none, none, none, 100}, TRtdEntryCheck::BadEntry, reRt1, "",
         k, k, k, 0},
    };
    for (const TEntryCase& c : cases) {
        // The sentinel is reset before each case, so every case starts from the same LinPom.
        LinPom.RtdA = LinPom.RtdB = LinPom.RtdC = LinPom.RtdR0 = k;
        const TRtdEntryCheck check = RtdEntriesToLinPom(c.calType, c.values, Range(c.range));
        EXPECT_EQ(check.Outcome, c.outcome) << c.name;
        // Entry is checked only for BadEntry, because no case defines it otherwise.
        if (c.outcome == TRtdEntryCheck::BadEntry) {
            EXPECT_EQ(check.Entry, c.badEntry) << c.name;
        }
        EXPECT_EQ(check.Warning, QString::fromUtf8(c.warning)) << c.name;
        EXPECT_EQ(LinPom.RtdCalType, c.calType) << c.name;
        EXPECT_EQ(LinPom.RtdA, c.a) << c.name;
        EXPECT_EQ(LinPom.RtdB, c.b) << c.name;
        EXPECT_EQ(LinPom.RtdC, c.c) << c.name;
        EXPECT_EQ(LinPom.RtdR0, c.r0) << c.name;
    }
}

TEST_F(RtdCharacteristic, EntriesReadAreWrittenBackAsStoredInReadingOrder)
{
    const auto none = std::nullopt;
    const std::optional<double> twoPoint[RtdEntryCount] = {none, none, none, none, none, -3, 900};
    // RT1 of -3 is clamped to 0 and T1 of 900 to 850.
    TRtdEntryCheck check = RtdEntriesToLinPom(2, twoPoint, Range(91));
    ASSERT_EQ(check.WriteBack.size(), 2);
    EXPECT_EQ(check.WriteBack[0], std::make_pair(reRt1, 0.0));
    // The write-back lists the entries in the order they were read, RT1 before T1.
    EXPECT_EQ(check.WriteBack[1], std::make_pair(reT1, 850.0));

    const std::optional<double> badC[RtdEntryCount] = {1e-3, 2e-7, none, 100, none, none, none};
    check = RtdEntriesToLinPom(0, badC, Range(91));
    ASSERT_EQ(check.WriteBack.size(), 2);
    EXPECT_EQ(check.WriteBack[0].first, reA);
    // The reading stops at the unreadable C, so only A and B are written back.
    EXPECT_EQ(check.WriteBack[1].first, reB);
}

} // namespace
