#include "model/Definice.h"
#include "model/LinTabulky.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

namespace {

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
    EXPECT_NEAR(LinTableY(c, 100), 0.00137, 5e-6);
    EXPECT_NEAR(LinTableY(c, 138.5055), 99.995, 5e-4);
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

// Adds to segment s of a table held by degree the cubic
// size / 4 x (1 + u + u^2 + u^3), u running from -1 to 1 over the segment:
// Y moves by at most size there, while every coefficient of the segment
// changes.
void AddToSegment(double (&c)[4][9], int s, double size)
{
    const double w = (c[2][0] - c[3][0]) / 8;
    const double h = w / 2, m = c[3][0] + (s - 0.5) * w;
    const double d = size / 4;
    // d ((X - m)/h)^k expanded in powers of X, k = 0..3.
    c[0][s] += d * (1 - m / h + m * m / (h * h) - m * m * m / (h * h * h));
    c[1][s] += d * (1 / h - 2 * m / (h * h) + 3 * m * m / (h * h * h));
    c[2][s] += d * (1 / (h * h) - 3 * m / (h * h * h));
    c[3][s] += d / (h * h * h);
}

const uint8_t kFittedCodes[] = {12, 13, 14, 15, 51, 52, 53, 54, 55, 56, 57, 58, 59};

// A transmitter set up elsewhere holds the maker's own fit of the standard,
// which cannot equal ours: here ours with every coefficient moved by more
// than a millionth, Y by 0.02 degC at most, from the segment MakersFrom on.
// Ours spends the whole-span limit in the first segment (J, N, R, S, T and
// B all but a ten-thousandth of a degree; B also in its second, up to
// 400 degC) to be accurate above it, so there a maker's table has to be as
// good as ours: it keeps our segments there.
int MakersFrom(uint8_t code)
{
    return code == 57 ? 3 : 2;
}

void MakersTable(uint8_t code)
{
    StdLinTableToConfig(code);
    for (int s = MakersFrom(code); s <= 8; ++s)
        AddToSegment(ConfigRecord.LinCoef, s, 0.02);
}

TEST(IsStdLinTableInConfig, FittedRangeHoldsTheFactoryTableWhenItsSegmentsFollowTheStandard)
{
    const struct {
        const char* what;
        void (*change)(double (&c)[4][9], double (&cj)[4]);
        bool recognised;
    } cases[] = {
        {"ours", [](double(&)[4][9], double(&)[4]) {}, true},
        {"ours in single precision, as read from a transmitter",
         [](double (&c)[4][9], double(&)[4]) {
             for (auto& degree : c)
                 for (double& v : degree)
                     v = double(float(v));
         },
         true},
        {"the maker's", [](double(&)[4][9], double(&)[4]) {}, true},
        {"the maker's 2 degC off in segment 5", [](double (&c)[4][9], double(&)[4]) { c[0][5] += 2; }, false},
        {"the maker's 2 degC off in the first segment", [](double (&c)[4][9], double(&)[4]) { c[0][1] -= 2; }, false},
        {"the maker's with a start X 2e-6 off", [](double (&c)[4][9], double(&)[4]) { c[3][0] *= 1 + 2e-6; }, false},
        {"the maker's with a start Y 2e-6 off", [](double (&c)[4][9], double(&)[4]) { c[1][0] *= 1 + 2e-6; }, false},
        {"the maker's with a cold-junction polynomial 2e-6 off",
         [](double(&)[4][9], double (&cj)[4]) { cj[1] = cj[1] == 0 ? 1e-300 : cj[1] * (1 + 2e-6); }, false},
        {"the maker's with an undefined coefficient",
         [](double (&c)[4][9], double(&)[4]) { c[2][3] = std::numeric_limits<double>::quiet_NaN(); }, false},
    };
    for (uint8_t code : kFittedCodes)
        for (const auto& k : cases) {
            if (std::string(k.what).starts_with("the maker's")) {
                MakersTable(code);
                // Precondition: the values comparison alone would reject it.
                const TStdLinEntry* ours = StdLinTables(code);
                for (int s = MakersFrom(code); s <= 8; ++s)
                    for (int d = 0; d < 4; ++d)
                        ASSERT_GT(std::fabs(ConfigRecord.LinCoef[d][s] - ours->Table.Row[s][3 - d]),
                                  std::fabs(ours->Table.Row[s][3 - d]) * 1e-6)
                            << int(code) << " segment " << s << " degree " << d;
            } else {
                StdLinTableToConfig(code);
            }
            k.change(ConfigRecord.LinCoef, ConfigRecord.CjPoly);
            EXPECT_EQ(IsStdLinTableInConfig(code), k.recognised) << "code " << int(code) << ": " << k.what;
        }
}

// The larger error at t degC of the code's factory table against its
// standard, with the coefficients as the program holds them and rounded to
// single precision as a transmitter holds them.
double FactoryTableError(uint8_t code, double t)
{
    StdLinTableToConfig(code);
    double x = 0;
    if (!StdCharacteristicX(code, t, x))
        return std::numeric_limits<double>::infinity();
    double single[4][9];
    for (int k = 0; k < 4; ++k)
        for (int s = 0; s < 9; ++s)
            single[k][s] = float(ConfigRecord.LinCoef[k][s]);
    return std::max(std::fabs(LinTableY(ConfigRecord.LinCoef, x) - t), std::fabs(LinTableY(single, x) - t));
}

TEST(IsStdLinTableInConfig, BIsJudgedByItsLooserTargetBelow400Degrees)
{
    // Ours is more than 1.2 degC off at 200 degC (4 degC allowed up to
    // 400 degC) and within 0.78 degC above 600 degC; segment 3 covers about
    // 640 to 900 degC, where 1.2 degC is allowed.
    ASSERT_GT(FactoryTableError(57, 200), 1.2);
    StdLinTableToConfig(57);
    EXPECT_TRUE(IsStdLinTableInConfig(57));
    ConfigRecord.LinCoef[0][3] += 1.3;
    EXPECT_FALSE(IsStdLinTableInConfig(57));
}

TEST(IsStdLinTableInConfig, JudgesJsLastSegmentBeyondItsAdvertisedSpan)
{
    // J's span row reaches 1205 degC and its standard 1200 degC; the
    // advertised span ends at 1000 degC, before segment 8 (1017 degC on).
    // There a table must follow the standard within 1.5 degC.
    const struct {
        const char* what;
        void (*change)(double (&c)[4][9]);
        bool recognised;
    } cases[] = {
        {"ours", [](double(&)[4][9]) {}, true},
        {"segment 8 1 degC off", [](double (&c)[4][9]) { c[0][8] += 1; }, true},
        {"segment 8 2 degC off", [](double (&c)[4][9]) { c[0][8] += 2; }, false},
        {"segment 8 off by up to 2.4 degC at its end",
         [](double (&c)[4][9]) {
             AddToSegment(c, 8, 2.4); // 0 at its start, 2.4 at its end
         },
         false},
        {"a3 of segment 8 undefined",
         [](double (&c)[4][9]) { c[3][8] = std::numeric_limits<double>::quiet_NaN(); }, false},
        {"a0 of segment 8 infinite", [](double (&c)[4][9]) { c[0][8] = std::numeric_limits<double>::infinity(); },
         false},
    };
    for (const auto& k : cases) {
        StdLinTableToConfig(51);
        k.change(ConfigRecord.LinCoef);
        EXPECT_EQ(IsStdLinTableInConfig(51), k.recognised) << k.what;
        EXPECT_EQ(StdTableFollowsStandard(51, ConfigRecord.LinCoef), k.recognised) << k.what;
    }
}

TEST(LinTableY, TakesTheSegmentByTheTransmittersRule)
{
    // Segment s gives Y = s; span 0..8, so the joins lie at 1, 2, ... 7.
    double c[4][9] = {};
    c[3][0] = 0; // start X
    c[2][0] = 8; // end X
    for (int s = 1; s <= 8; ++s)
        c[0][s] = s;
    const struct {
        double x;
        double segment;
    } cases[] = {
        {-5, 1}, {0, 1}, {0.5, 1}, {1, 1}, // a join belongs to the segment below it
        {1.000001, 2}, {3, 3}, {3.5, 4}, {7, 7}, {7.5, 8}, {8, 8}, {20, 8},
    };
    for (const auto& k : cases)
        EXPECT_EQ(LinTableY(c, k.x), k.segment) << "at " << k.x;

    // The cubic is in X itself, not in X relative to the segment.
    c[3][5] = 1;
    c[2][5] = -2;
    c[1][5] = 3;
    EXPECT_EQ(LinTableY(c, 4.5), ((4.5 - 2) * 4.5 + 3) * 4.5 + 5);
}

// Published values of the standard characteristics: IEC 60751, DIN 43760,
// the ITS-90 thermocouple tables (to the microvolt) and DIN 43710.
TEST(StdCharacteristicX, GivesTheStandardsPublishedValues)
{
    const struct {
        uint8_t code;
        double t;    // degC
        double x;    // ohm or V
        double tol;
    } points[] = {
        {12, 100, 692.5275, 1e-4},   {12, -100, 301.279, 1e-3},   // Pt500
        {13, 850, 3904.811, 1e-3},   {13, -200, 185.2008, 1e-3},  // Pt1000
        {14, 100, 161.7785, 1e-4},   {15, 0, 1000, 1e-9},         // Ni100, Ni1000
        {51, 100, 5.269e-3, 5e-7},   {51, -200, -7.890e-3, 5e-7}, // J
        {52, 1000, 41.276e-3, 5e-7}, {52, 100, 4.096e-3, 5e-7},   // K, both sides of 0 degC
        {52, -200, -5.891e-3, 5e-7},
        {53, 1000, 36.256e-3, 5e-7}, {53, -200, -3.990e-3, 5e-7}, // N
        {54, 1000, 10.506e-3, 5e-7}, {54, -50, -0.226e-3, 5e-7},  // R
        {55, 1000, 9.587e-3, 5e-7},  {55, 1700, 17.947e-3, 5e-7}, // S
        {56, 100, 4.279e-3, 5e-7},   {56, -250, -6.180e-3, 5e-7}, // T
        {57, 1000, 4.834e-3, 5e-7},  {57, 400, 0.787e-3, 5e-7},   // B
        {58, 100, 6.319e-3, 5e-7},   {58, -200, -8.825e-3, 5e-7}, // E
        {59, -200, -8.15e-3, 1e-12}, {59, 500, 27.85e-3, 1e-12},  // L at its table points
        {59, 900, 53.14e-3, 1e-12},
    };
    for (const auto& p : points) {
        double x = 0;
        ASSERT_TRUE(StdCharacteristicX(p.code, p.t, x)) << int(p.code) << " at " << p.t;
        EXPECT_NEAR(x, p.x, p.tol) << int(p.code) << " at " << p.t;
    }
    double x = 0;
    EXPECT_FALSE(StdCharacteristicX(11, 0, x)); // the factory's own Pt100 table
    EXPECT_FALSE(StdCharacteristicX(85, 0, x));
    EXPECT_FALSE(StdCharacteristicX(51, -250, x)); // J is defined from -210 degC
}

// The accuracy each generated table promises over its range's advertised
// span ("Thermocouple "J" (-200 to 1000 degC)", B "from 50 degC"), for a
// thermocouple also above its first segment, and over J's last segment,
// which lies beyond the advertised span.
struct TTarget {
    uint8_t code;
    double from, to; // degC
    double maxError; // degC
};
const TTarget kTargets[] = {
    {12, -200, 850, 0.02}, {13, -200, 850, 0.02}, {14, -60, 250, 0.02},  {15, -60, 250, 0.02},
    {51, -200, 1000, 0.8}, {51, -20, 1000, 0.075}, {51, 1000, 1200, 0.8}, // J
    {52, -200, 1300, 0.8}, {52, -20, 1300, 0.115}, // K
    {53, -200, 1300, 0.8}, {53, -20, 1300, 0.115}, // N
    {54, -50, 1700, 0.8},  {54, 200, 1700, 0.095}, // R
    {55, -50, 1700, 0.8},  {55, 200, 1700, 0.055}, // S
    {56, -250, 400, 0.8},  {56, -100, 400, 0.037}, // T
    {57, 50, 1800, 4.0},   {57, 400, 1800, 1.2},   {57, 600, 1800, 0.78}, // B
    {58, -200, 800, 0.8},  {58, -20, 800, 0.016},  // E
    {59, -200, 900, 0.8},  {59, -20, 900, 0.01},   // L
};

TEST(GeneratedTables, MeetTheirTargetsOverTheAdvertisedSpan)
{
    for (const TTarget& g : kTargets) {
        double worst = 0, at = g.from;
        const int steps = int(std::lround((g.to - g.from) / 0.05));
        for (int i = 0; i <= steps; ++i) {
            const double t = i == steps ? g.to : g.from + i * 0.05;
            const double err = FactoryTableError(g.code, t);
            if (!(err <= worst)) {
                worst = err;
                at = t;
            }
        }
        EXPECT_LE(worst, g.maxError) << "code " << int(g.code) << " from " << g.from << " to " << g.to
                                     << " degC, worst at " << at;
    }
}

// Where thermocouples measure most, the table lies far below the sensor's
// own tolerance (1.5 degC at best); R, S and B are there in their first
// segment, which has the whole-span limit, and B is not linearised below
// 50 degC.
TEST(GeneratedTables, EverydayTemperaturesWithinTheTightLimits)
{
    const struct {
        uint8_t code;
        double maxError; // degC, at 0, 25 and 100 degC
    } types[] = {
        {51, 0.075}, {52, 0.115}, {53, 0.115}, {54, 0.8}, {55, 0.8},
        {56, 0.037}, {57, 4.0},   {58, 0.016}, {59, 0.01},
    };
    for (const auto& k : types)
        for (double t : {0.0, 25.0, 100.0}) {
            if (k.code == 57 && t < 50)
                continue;
            EXPECT_LE(FactoryTableError(k.code, t), k.maxError) << "code " << int(k.code) << " at " << t << " degC";
        }
}

TEST(GeneratedTables, ThermocoupleSegmentsJoinInValue)
{
    for (uint8_t code = 51; code <= 59; ++code) {
        StdLinTableToConfig(code);
        const auto& c = ConfigRecord.LinCoef;
        const double w = (c[2][0] - c[3][0]) / 8;
        for (int s = 1; s < 8; ++s) {
            const double x = c[3][0] + s * w;
            auto y = [&](int seg) { return ((c[3][seg] * x + c[2][seg]) * x + c[1][seg]) * x + c[0][seg]; };
            EXPECT_LT(std::fabs(y(s) - y(s + 1)), 0.001) << "code " << int(code) << " join " << s;
        }
    }
}

// Published values against the temperature the generated table gives back,
// at the ends of the advertised spans among them (where the tables once were
// fitted least).
TEST(GeneratedTables, MatchTheirStandardsPublishedValues)
{
    const struct {
        uint8_t code;
        double x;   // ohm or V
        double t;   // degC
        double tol; // degC
    } points[] = {
        {12, 692.5275, 100, 0.02},   {12, 301.2792, -100, 0.02},  // Pt500
        {13, 1385.055, 100, 0.02},   {13, 3904.8113, 850, 0.02},  // Pt1000
        {14, 161.7785, 100, 0.02},   {14, 69.5203, -60, 0.02},    // Ni100
        {15, 1000.0, 0, 0.02},       {15, 2406.6, 200, 0.02},     // Ni1000
        {51, 5.269e-3, 100, 0.8},    {51, -7.890e-3, -200, 0.8},  // J
        {52, 41.276e-3, 1000, 0.8},  {52, -5.891e-3, -200, 0.8},  // K
        {53, 36.256e-3, 1000, 0.8},  {53, -3.990e-3, -200, 0.8},  // N
        {54, 10.506e-3, 1000, 0.8},  {54, -0.226e-3, -50, 0.8},   // R
        {55, 9.587e-3, 1000, 0.8},   {55, -0.236e-3, -50, 0.8},   // S
        {56, 4.279e-3, 100, 0.8},    {56, -6.180e-3, -250, 0.8},  // T
        {57, 4.834e-3, 1000, 1.2},   {57, 0.033e-3, 100, 4.0},    // B
        {58, 6.319e-3, 100, 0.8},    {58, -8.825e-3, -200, 0.8},  // E
        {59, 27.85e-3, 500, 0.8},    {59, -8.15e-3, -200, 0.8},   // L
        {59, 53.14e-3, 900, 0.8},
    };
    for (const auto& p : points) {
        // The ITS-90 tables round the EMF to the microvolt; half of it, in
        // degC at the point, comes on top of the limit (0.02 degC for J at
        // -200 degC, where the first segment spends the whole limit).
        double tol = p.tol, x0 = 0, x1 = 0;
        if (p.code >= 51 && p.code <= 58) {
            ASSERT_TRUE(StdCharacteristicX(p.code, p.t, x0) && StdCharacteristicX(p.code, p.t + 1, x1));
            tol += 0.5e-6 / std::fabs(x1 - x0);
        }
        StdLinTableToConfig(p.code);
        EXPECT_NEAR(LinTableY(ConfigRecord.LinCoef, p.x), p.t, tol) << "code " << int(p.code) << " at " << p.x;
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
