#include "model/Definice.h"
#include "model/LinTabulky.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace {

// Y of the table held in the record at X, as the transmitter computes it:
// the segment by X over eight equal widths, then the cubic in X itself.
double TableY(const double (&c)[4][9], double x)
{
    const double startX = c[3][0], endX = c[2][0];
    const double w = (endX - startX) / 8;
    int s = int(std::floor((x - startX) / w)) + 1;
    s = s < 1 ? 1 : (s > 8 ? 8 : s);
    return ((c[3][s] * x + c[2][s]) * x + c[1][s]) * x + c[0][s];
}

void ExpectIdentitySegments(const double (&c)[4][9])
{
    for (int s = 1; s <= 8; ++s) {
        EXPECT_EQ(c[3][s], 0) << "segment " << s;
        EXPECT_EQ(c[2][s], 0) << "segment " << s;
        EXPECT_EQ(c[1][s], 1) << "segment " << s;
        EXPECT_EQ(c[0][s], 0) << "segment " << s;
    }
}

TEST(StdLinTableToConfig, CodeWithoutOwnTableGetsTheDefaultTable)
{
    ConfigRecord.CjPoly[0] = 5; // left over from an earlier range
    StdLinTableToConfig(85);
    const auto& c = ConfigRecord.LinCoef;
    EXPECT_EQ(c[0][0], 4400);  // end Y
    EXPECT_EQ(c[1][0], -110);  // start Y, not -100
    EXPECT_EQ(c[2][0], 4400);  // end X
    EXPECT_EQ(c[3][0], -100);  // start X
    ExpectIdentitySegments(c);
    for (double p : ConfigRecord.CjPoly)
        EXPECT_EQ(p, 0);
}

TEST(StdLinTableToConfig, SpanOnlyCodeKeepsDefaultSegmentsUnderItsOwnSpan)
{
    StdLinTableToConfig(1);
    const auto& c = ConfigRecord.LinCoef;
    EXPECT_EQ(c[0][0], 441);
    EXPECT_EQ(c[1][0], -10);
    EXPECT_EQ(c[2][0], 441);
    EXPECT_EQ(c[3][0], -10);
    ExpectIdentitySegments(c);
    EXPECT_EQ(StdTableEndX(1), 441);
    EXPECT_EQ(StdTableStartX(13), 184.3);
    EXPECT_EQ(StdTableStartX(85), -100);
    EXPECT_EQ(StdTableEndX(85), 4400);
}

TEST(StdLinTableToConfig, CurrentRangeScalesAmpereToMicroampere)
{
    StdLinTableToConfig(73);
    const auto& c = ConfigRecord.LinCoef;
    EXPECT_EQ(c[0][0], 6200); // as the factory wrote it
    EXPECT_EQ(c[3][0], -0.002);
    for (int s = 1; s <= 8; ++s) {
        EXPECT_EQ(c[1][s], 1e6);
        EXPECT_EQ(c[0][s] + c[2][s] + c[3][s], 0);
    }
}

TEST(StdLinTableToConfig, ThermocoupleStoresTableAndPolynomialByDegree)
{
    StdLinTableToConfig(51);
    const auto& c = ConfigRecord.LinCoef;
    EXPECT_EQ(c[0][0], 1205);
    EXPECT_EQ(c[1][0], -215);
    EXPECT_EQ(c[2][0], 0.06898);
    EXPECT_EQ(c[3][0], -0.011);
    EXPECT_EQ(ConfigRecord.CjPoly[0], -0.009434322);
    EXPECT_EQ(ConfigRecord.CjPoly[1], 5.00583e-06);
    EXPECT_EQ(ConfigRecord.CjPoly[2], 5.41191e-09);
    EXPECT_EQ(ConfigRecord.CjPoly[3], -9.82911e-13);
    // A fitted thermocouple table, not Y = X.
    EXPECT_GT(c[1][1], 1e4);

    // On the wire and in files: end Y at byte 143, degree 0 of the polynomial at 111.
    const auto bytes = ConfigRecord.ToBytes();
    double d;
    std::memcpy(&d, bytes.data() + 111, 8);
    EXPECT_EQ(d, -0.009434322);
    std::memcpy(&d, bytes.data() + 143, 8);
    EXPECT_EQ(d, 1205);
}

TEST(StdLinTableToConfig, Pt100SegmentsAsTheFactoryGaveThem)
{
    StdLinTableToConfig(11);
    const auto& c = ConfigRecord.LinCoef;
    EXPECT_EQ(c[0][1], -241.9873493);
    EXPECT_EQ(c[3][1], -7.69177e-06);
    EXPECT_EQ(c[1][8], 2.549892998);
    EXPECT_NEAR(TableY(c, 100), 0.00137, 5e-6);
    EXPECT_NEAR(TableY(c, 138.5055), 99.995, 5e-4);
    for (double p : ConfigRecord.CjPoly)
        EXPECT_EQ(p, 0);
}

TEST(StdLinTableToLinPom, WritesWhatTheRecordGets)
{
    for (uint8_t code : {85, 5, 11, 15, 57, 95}) {
        StdLinTableToConfig(code);
        StdLinTableToLinPom(code);
        for (int k = 0; k < 4; ++k) {
            EXPECT_EQ(LinPom.CjPoly[k], ConfigRecord.CjPoly[k]) << int(code);
            for (int s = 0; s < 9; ++s)
                EXPECT_EQ(LinPom.LinCoef[k][s], ConfigRecord.LinCoef[k][s]) << int(code) << " " << k << " " << s;
        }
    }
}

TEST(IsStdLinTableInConfig, RelativeToleranceAndExactZeros)
{
    StdLinTableToConfig(11);
    EXPECT_TRUE(IsStdLinTableInConfig(11));
    EXPECT_FALSE(IsStdLinTableInConfig(12));
    EXPECT_FALSE(IsStdLinTableInConfig(85));

    ConfigRecord.LinCoef[0][1] = -241.9873493 + 0.0002; // 8.3e-7 of the value
    EXPECT_TRUE(IsStdLinTableInConfig(11));
    ConfigRecord.LinCoef[0][1] = -241.9873493 - 0.0003; // 1.24e-6
    EXPECT_FALSE(IsStdLinTableInConfig(11));

    StdLinTableToConfig(11);
    ConfigRecord.CjPoly[0] = 1e-300; // factory 0 must be matched exactly
    EXPECT_FALSE(IsStdLinTableInConfig(11));

    StdLinTableToConfig(1);
    ConfigRecord.LinCoef[3][4] = -1e-12; // a3 of an identity segment
    EXPECT_FALSE(IsStdLinTableInConfig(1));

    StdLinTableToConfig(56);
    EXPECT_TRUE(IsStdLinTableInConfig(56));
    ConfigRecord.CjPoly[3] *= 1 + 2e-6;
    EXPECT_FALSE(IsStdLinTableInConfig(56));
}

// Published values of the standard characteristics (IEC 60751, DIN 43760,
// ITS-90, DIN 43710) against the temperature the generated table gives back.
struct TStandardPoint {
    uint8_t code;
    double x;     // ohm or V
    double t;     // degC
    double tol;   // degC
};

TEST(GeneratedTables, MatchTheirStandardCharacteristics)
{
    const TStandardPoint points[] = {
        {12, 692.5275, 100, 0.02},   // Pt500
        {12, 301.2792, -100, 0.02},
        {13, 1385.055, 100, 0.02},   // Pt1000
        {13, 3904.8113, 850, 0.02},
        {14, 161.7785, 100, 0.02},   // Ni100
        {14, 69.5203, -60, 0.02},
        {15, 1000.0, 0, 0.02},       // Ni1000
        {15, 2406.6, 200, 0.02},
        {51, 5.269e-3, 100, 0.5},    // J
        {52, 41.276e-3, 1000, 0.5},  // K
        {52, -1.889e-3, -50, 0.5},
        {53, 36.256e-3, 1000, 0.5},  // N
        {54, 10.506e-3, 1000, 0.5},  // R
        {55, 9.587e-3, 1000, 0.5},   // S
        {56, 4.279e-3, 100, 0.5},    // T
        {56, -3.379e-3, -100, 0.5},
        {57, 4.834e-3, 1000, 0.5},   // B
        {58, 6.319e-3, 100, 0.5},    // E
        {59, 27.85e-3, 500, 0.5},    // L
        {59, -4.75e-3, -100, 0.5},
    };
    for (const TStandardPoint& p : points) {
        StdLinTableToConfig(p.code);
        EXPECT_NEAR(TableY(ConfigRecord.LinCoef, p.x), p.t, p.tol) << "code " << int(p.code) << " at " << p.x;
    }
}

TEST(StdLinTables, EveryRangeCodeButTheCustomerPotentiometerHasItsOwnSpan)
{
    const uint8_t codes[] = {1, 2, 3, 4, 5, 6, 7, 11, 12, 13, 14, 15, 51, 52, 53, 54, 55, 56, 57, 58,
                             59, 71, 72, 73, 74, 75, 81, 82, 91, 92, 93, 94, 95, 96, 97};
    for (uint8_t code : codes) {
        const TStdLinEntry* e = StdLinTables(code);
        ASSERT_NE(e, nullptr) << int(code);
        EXPECT_LT(e->Table.Row[0][0], e->Table.Row[0][1]) << int(code);
        EXPECT_EQ(e->Kind == TStdLinKind::TableAndPoly, code >= 51 && code <= 59) << int(code);
    }
    EXPECT_EQ(StdLinTables(85), nullptr);
    EXPECT_EQ(StdLinTables(0), nullptr);
}

} // namespace
