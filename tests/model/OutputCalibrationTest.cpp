#include "model/LinTabulky.h"
#include "model/ModelTables.h"
#include "model/OutputCalibration.h"
#include "support/MessageBoxScript.h"
#include "support/ModelIndexes.h"

#include <algorithm>
#include <array>
#include <gtest/gtest.h>
#include <limits>

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

constexpr int kTypeU01 = kQ7731H10; // output 4 to 20 mA
constexpr int kTypeU02 = kQ7842L40; // output 0 to 20 mA
constexpr int kTypeU03 = kQ7842L50; // output 0 to 10 V

constexpr uint32_t Codes(uint32_t upper, uint32_t lower) { return upper << 16 | lower; }

using Values = std::array<double, 4>; // upper error, lower error, upper saturation, lower saturation

Values OutValues()
{
    return {ConfigRecord.OutValues[0], ConfigRecord.OutValues[1], ConfigRecord.OutValues[2],
            ConfigRecord.OutValues[3]};
}

void ExpectValues(const Values& expected, double tolerance = 1e-9)
{
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(ConfigRecord.OutValues[i], expected[i], tolerance) << "OutValues[" << i << "]";
}

const Values kU01Defaults = {1.125, -0.03125, 1.03125, -0.0125};
const Values kU02U03Defaults = {1.1, 0, 1.025, 0};

class OutputCalibration : public ::testing::Test {
protected:
    void SetUp() override
    {
        MessageBoxScript noBoxes;
        BuildModelTables();
    }
    // A firmware 1.83 calibration of a U01 type: code = 6000 + 50000 v.
    static void SetLinearCubic(double c0 = 6000, double c1 = 50000)
    {
        ConfigRecord.CodeCubic[0] = c0;
        ConfigRecord.CodeCubic[1] = c1;
        ConfigRecord.CodeCubic[2] = 0;
        ConfigRecord.CodeCubic[3] = 0;
    }
};

TEST(SameSignTest, ZeroAndNaNHaveNoSign)
{
    EXPECT_TRUE(SameSign(1, 2));
    EXPECT_TRUE(SameSign(-1, -2));
    EXPECT_FALSE(SameSign(1, -2));
    EXPECT_FALSE(SameSign(0, 5));
    EXPECT_FALSE(SameSign(-0.0, -1));
    EXPECT_FALSE(SameSign(kNaN, kNaN));
}

TEST_F(OutputCalibration, BisectionFindsRootsInsideAndAtTheBracketEnd)
{
    double v = 42;
    EXPECT_FALSE(SolveCubicByBisection(v, kTypeU01, 6000 - 5375, 50000, 0, 0));
    EXPECT_NEAR(v, -0.0125, 1e-9);
    EXPECT_DOUBLE_EQ(OutputSpan, 0.016);
    // The bracket is the entry limits, 3 to 25 mA: the root 1.3125 is its
    // upper end, where f is 0, which has no sign.
    EXPECT_FALSE(SolveCubicByBisection(v, kTypeU01, 6000 - 71625, 50000, 0, 0));
    EXPECT_NEAR(v, 1.3125, 1e-9);
    // A root up to half a code beyond an end, where the rounded code of a
    // limit at that end may lie, gives that end.
    EXPECT_FALSE(SolveCubicByBisection(v, kTypeU01, 6000 - 71625.5, 50000, 0, 0));
    EXPECT_EQ(v, 1.3125);
    EXPECT_FALSE(SolveCubicByBisection(v, kTypeU01, 6000 - 2874.6, 50000, 0, 0));
    EXPECT_EQ(v, -0.0625);
    // A curved cubic on the voltage output, root at 0.5 inside [0, 1.3].
    EXPECT_FALSE(SolveCubicByBisection(v, kTypeU03, -0.125, 0, 0, 1));
    EXPECT_NEAR(v, 0.5, 1e-9);
}

TEST_F(OutputCalibration, BisectionFailsWithoutWritingTheValue)
{
    struct Case {
        const char* what;
        double a0, c1, c2, c3;
    };
    const Case cases[] = {
        {"root below the bracket", 6000 - 2000, 50000, 0, 0},  // 2.72 mA
        {"root above the bracket", 6000 - 72000, 50000, 0, 0}, // 25.12 mA
        {"root a code above the bracket", 6000 - 71626, 50000, 0, 0},
        {"NaN coefficient", kNaN, 50000, 0, 0},
        {"NaN everywhere", kNaN, kNaN, kNaN, kNaN},
        {"infinite coefficient", 0, 1, 0, kInf},
        {"overflow inside", -1, 1e308, 1e308, 1e308},
    };
    for (const Case& c : cases) {
        double v = 42;
        EXPECT_TRUE(SolveCubicByBisection(v, kTypeU01, c.a0, c.c1, c.c2, c.c3)) << c.what;
        EXPECT_EQ(v, 42) << c.what;
    }
}

TEST_F(OutputCalibration, DefaultsByOutputRangeAndFirmware)
{
    struct Case {
        int type, firmware;
        bool codesKept;
        Values values;
        double span;
    };
    const Case cases[] = {
        {kTypeU01, kFw195, false, kU01Defaults, 0.016},
        {kTypeU01, kFw174, false, kU01Defaults, 0.016},
        {kTypeU01, kFw183, true, kU01Defaults, 0.016},
        {kTypeU02, kFw190, false, kU02U03Defaults, 0.02},
        {kTypeU03, kFw160, false, kU02U03Defaults, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " firmware " << c.firmware);
        ConfigRecord.SatCodes = Codes(57562, 5375);
        ConfigRecord.ErrCodes = Codes(62250, 4000);
        SetLinearCubic();
        ConfigRecord.OutGain = 3;
        ConfigRecord.OutOffset = 4;
        DefaultOutputCalibration(c.type, c.firmware);
        ExpectValues(c.values);
        EXPECT_EQ(ConfigRecord.OutGain, 1.0);
        EXPECT_EQ(ConfigRecord.OutOffset, 0);
        EXPECT_DOUBLE_EQ(OutputSpan, c.span);
        EXPECT_EQ(ConfigRecord.SatCodes, c.codesKept ? Codes(57562, 5375) : 0u);
        EXPECT_EQ(ConfigRecord.ErrCodes, c.codesKept ? Codes(62250, 4000) : 0u);
        EXPECT_EQ(ConfigRecord.CodeCubic[1], c.codesKept ? 50000 : 0);
    }
    // One zero code word clears both, even where codes are taken.
    ConfigRecord.SatCodes = 0;
    ConfigRecord.ErrCodes = Codes(62250, 4000);
    DefaultOutputCalibration(kTypeU01, kFw183);
    EXPECT_EQ(ConfigRecord.ErrCodes, 0u);
    EXPECT_EQ(ConfigRecord.CodeCubic[0], 0);
}

TEST_F(OutputCalibration, CodesToValues)
{
    SetLinearCubic();
    ConfigRecord.SatCodes = Codes(57562, 5375);
    ConfigRecord.ErrCodes = Codes(62250, 2000);
    ConfigRecord.OutGain = 2;
    DacCodesToOutputValues(kTypeU01, kFw183);
    // The lower error code 2000 solves to -0.08 (2.72 mA), below the entry
    // limit of 3 mA: the type's default takes its place.
    ExpectValues({1.125, -0.03125, 1.03124, -0.0125});
    EXPECT_EQ(ConfigRecord.OutGain, 1.0);
    EXPECT_EQ(ConfigRecord.SatCodes, Codes(57562, 5375));
}

TEST_F(OutputCalibration, CodesToValuesFallsBackToDefaults)
{
    // Zero codes: the defaults, codes and cubic cleared.
    SetLinearCubic();
    ConfigRecord.SatCodes = Codes(57562, 5375);
    ConfigRecord.ErrCodes = 0;
    DacCodesToOutputValues(kTypeU01, kFw183);
    ExpectValues(kU01Defaults);
    EXPECT_EQ(ConfigRecord.SatCodes, 0u);
    EXPECT_EQ(ConfigRecord.CodeCubic[1], 0);

    // A cubic that is not finite solves nothing: every limit gets its default.
    for (double bad : {kNaN, kInf}) {
        ConfigRecord.SatCodes = Codes(57562, 5375);
        ConfigRecord.ErrCodes = Codes(62250, 4000);
        SetLinearCubic(6000, bad);
        DacCodesToOutputValues(kTypeU01, kFw183);
        ExpectValues(kU01Defaults);
    }
}

// Every limit the Output page accepts, also beyond the type's default error
// outputs, comes back from its DAC code to within one code. With a curved
// calibration the codes of the entry limits themselves are rounded beyond
// them (25 mA: 60564.6 to 60565; 3 mA: 5501.2 to 5501).
TEST_F(OutputCalibration, LimitsWithinTheEntryLimitsRoundTripThroughTheCodes)
{
    struct Case {
        int type;
        TOutValue which;
        double physical; // A or V
    };
    const Case cases[] = {
        {kTypeU01, ovErrHigh, 0.024}, {kTypeU01, ovErrLow, 0.0032}, {kTypeU01, ovErrHigh, 0.025},
        {kTypeU01, ovErrLow, 0.003},  {kTypeU01, ovSatHigh, 0.025}, {kTypeU01, ovSatLow, 0.003},
        {kTypeU02, ovErrHigh, 0.025}, {kTypeU02, ovSatHigh, 0.024}, {kTypeU03, ovErrHigh, 13},
        {kTypeU03, ovSatHigh, 12.5},
    };
    const std::array<double, 4> cubics[] = {{8000, 40000, 0, 0}, {8000, 40000, 300, -200}};
    for (const auto& cubic : cubics) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "type " << c.type << ", OutValues[" << c.which << "] "
                                            << c.physical << ", c2 " << cubic[2]);
            std::copy(cubic.begin(), cubic.end(), ConfigRecord.CodeCubic);
            ConfigRecord.SatCodes = Codes(1, 1); // far from every code written here
            ConfigRecord.ErrCodes = Codes(1, 1);
            DefaultOutputCalibration(c.type, kFw183);
            const TOutputRangeRecord& range = *OutputRangeOfType(c.type);
            const double v = (c.physical - range.NominalLow) / (range.NominalHigh - range.NominalLow);
            ConfigRecord.OutValues[c.which] = v;
            OutputValuesToDacCodes(c.type, kFw183);
            ASSERT_EQ(ConfigRecord.OutValues[c.which], v); // within the entry limits: not limited
            ConfigRecord.OutValues[c.which] = 7;
            DacCodesToOutputValues(c.type, kFw183);
            const double oneCode = 1 / (cubic[1] + 2 * cubic[2] * v + 3 * cubic[3] * v * v);
            EXPECT_NEAR(ConfigRecord.OutValues[c.which], v, oneCode);
        }
    }
}

TEST_F(OutputCalibration, OnlyFirmwareWithDacCodesConverts)
{
    for (int firmware : {kFw174, kFw180, kFw190, kFw195}) {
        SCOPED_TRACE(firmware);
        SetLinearCubic();
        ConfigRecord.SatCodes = Codes(57562, 5375);
        ConfigRecord.ErrCodes = Codes(62250, 4000);
        const Values before = {7, 7, 7, 7};
        for (int i = 0; i < 4; ++i)
            ConfigRecord.OutValues[i] = before[i];
        DacCodesToOutputValues(kTypeU01, firmware);
        OutputValuesToDacCodes(kTypeU01, firmware);
        EXPECT_EQ(OutValues(), before);
        EXPECT_EQ(ConfigRecord.SatCodes, Codes(57562, 5375));
        EXPECT_EQ(ConfigRecord.ErrCodes, Codes(62250, 4000));
    }
}

TEST_F(OutputCalibration, ValuesToCodesKeepsCodesWithinOneStepAndClamps)
{
    SetLinearCubic(); // one step = 500 codes
    ConfigRecord.OutValues[ovErrHigh] = 1.2;    // 23.2 mA, within the entry limits; code 66000
    ConfigRecord.OutValues[ovErrLow] = -0.1;    // 2.4 mA, raised to 3 mA
    ConfigRecord.OutValues[ovSatHigh] = 1.03;   // code 57500
    ConfigRecord.OutValues[ovSatLow] = -0.0125; // code 5375
    ConfigRecord.SatCodes = Codes(57562, 5300);
    ConfigRecord.ErrCodes = Codes(60000, 4437);
    OutputValuesToDacCodes(kTypeU01, kFw183);

    EXPECT_EQ(ConfigRecord.SatCodes, Codes(57562, 5300)); // both within one step: unchanged
    // Upper error: 66000 is clamped to the DAC's top, not wrapped to 464.
    EXPECT_EQ(ConfigRecord.ErrCodes, Codes(65535, 2875));
    ExpectValues({1.2, -0.0625, 1.03, -0.0125});

    // Below the DAC's range: clamped to 0, not wrapped to 63411.
    SetLinearCubic(1000, 50000);
    ConfigRecord.OutValues[ovSatLow] = -0.0625; // code -2125
    ConfigRecord.SatCodes = Codes(57562, 30000);
    OutputValuesToDacCodes(kTypeU01, kFw183);
    EXPECT_EQ(ConfigRecord.SatCodes & 0xFFFFu, 0u);
}

TEST_F(OutputCalibration, ValuesToCodesLimitsToTheEntryLimits)
{
    struct Case {
        TOutValue which;
        double value, limited;
    };
    const Case cases[] = {
        {ovSatHigh, 1.4, 1.3125}, // 26.4 mA lowered to 25 mA
        {ovSatHigh, 1.2, 1.2},
        {ovSatLow, -0.1, -0.0625}, // 2.4 mA raised to 3 mA
        {ovErrHigh, 1.5, 1.3125},
        {ovErrLow, -0.05, -0.05},
    };
    for (const Case& c : cases) {
        SetLinearCubic();
        ConfigRecord.OutValues[c.which] = c.value;
        OutputValuesToDacCodes(kTypeU01, kFw183);
        EXPECT_NEAR(ConfigRecord.OutValues[c.which], c.limited, 1e-12) << c.value;
    }
}

TEST_F(OutputCalibration, CodeThatIsNotFiniteLeavesTheStoredCode)
{
    SetLinearCubic();
    ConfigRecord.SatCodes = Codes(57562, 5300);
    ConfigRecord.ErrCodes = Codes(60000, 4437);
    ConfigRecord.OutValues[ovSatLow] = kNaN;
    ConfigRecord.OutValues[ovSatHigh] = -kInf;
    ConfigRecord.OutValues[ovErrLow] = -0.0625;
    ConfigRecord.OutValues[ovErrHigh] = 1.0;
    ConfigRecord.CodeCubic[3] = 0;
    OutputValuesToDacCodes(kTypeU01, kFw183);
    EXPECT_EQ(ConfigRecord.SatCodes, Codes(57562, 5300));
    EXPECT_EQ(ConfigRecord.ErrCodes, Codes(56000, 2875));

    // A cubic that is not finite gives no code at all.
    SetLinearCubic(kNaN, 50000);
    ConfigRecord.OutValues[ovErrHigh] = 0.5;
    OutputValuesToDacCodes(kTypeU01, kFw183);
    EXPECT_EQ(ConfigRecord.ErrCodes, Codes(56000, 2875));
}

TEST_F(OutputCalibration, DefaultConfigurationOfEachFirmwareGeneration)
{
    struct Case {
        int type, rangeIndex, firmware;
        int rangeCode, conn, flags, unit;
        double scale, low, high, damping;
        int compFlags;
        bool codesKept;
        Values values;
    };
    const Case cases[] = {
        {22, 0, kFw160, 11, 3, 0x51, 32, 10, -200, 850, 4, 48, false, kU01Defaults},
        {1, 8, kFw180, 11, 3, 0x51, 32, 10, -200, 850, 4, 0, false, kU01Defaults}, // R11 is no customer range
        {5, 0, kFw183, 11, 3, 0x51, 32, 10, -200, 850, 4, 0, true, kU01Defaults},
        {34, 22, kFw195, 71, 6, 0x42, 249, 100, -15, 60, 0.5, 48, false, kU02U03Defaults}, // customer R71
        {28, 29, kFw190, 85, 4, 0x41, 57, 10, 0, 100, 0.5, 3, false, kU01Defaults},         // customer R85
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " firmware " << c.firmware);
        TConfigRecord& r = ConfigRecord;
        r = TConfigRecord{};
        r.SerialNumber = 1234;
        r.ChangeDate = 38000.5;
        r.Manufacturer.SetText("maker");
        r.IdentText.SetText("Q7842H10,firmware 1.60");
        r.ManufDate.SetText("5.11.2003 14:07:30");
        r.WorkingTime = 3600;
        r.UserNote.SetText("note");
        r.LeadRes1 = r.LeadRes2 = r.CjTemp = 5;
        r.InputFilter = 1;
        r.SatCodes = Codes(57562, 5375);
        r.ErrCodes = Codes(62250, 4000);
        SetLinearCubic();
        ConfigSource = csFile;

        SetDefaultConfig(c.type, c.rangeIndex, c.firmware);

        EXPECT_EQ(r.Magic.Bytes(), QByteArray("QD-FILE04"));
        EXPECT_EQ(r.RangeCode, c.rangeCode);
        EXPECT_EQ(r.ConnCode, c.conn);
        EXPECT_EQ(r.Flags, c.flags);
        EXPECT_EQ(r.UnitCode, c.unit);
        EXPECT_EQ(r.DisplayScale, c.scale);
        EXPECT_EQ(r.RangeLow, c.low);
        EXPECT_EQ(r.RangeHigh, c.high);
        EXPECT_EQ(r.Damping, c.damping);
        EXPECT_EQ(r.Comp1Level, c.high);
        EXPECT_EQ(r.Comp2Level, c.high);
        EXPECT_EQ(r.CorrLow, 0);
        EXPECT_EQ(r.CorrHigh, 0);
        EXPECT_EQ(r.Comp1Hyst, 0);
        EXPECT_EQ(r.Comp2Hyst, 0);
        EXPECT_TRUE(IsStdLinTableInConfig(uint8_t(c.rangeCode)));
        EXPECT_EQ(r.CompFlags, c.compFlags);
        EXPECT_EQ(r.LeadRes1, 0);
        EXPECT_EQ(r.LeadRes2, 0);
        EXPECT_EQ(r.CjTemp, 0);
        EXPECT_EQ(r.AddrParity, 192);
        EXPECT_EQ(r.BaudCode, 15);
        EXPECT_EQ(r.UserNote.Count, 0);
        EXPECT_EQ(r.InputFilter, 0);
        ExpectValues(c.values);
        EXPECT_EQ(r.OutGain, 1.0);
        EXPECT_EQ(r.SatCodes, c.codesKept ? Codes(57562, 5375) : 0u);
        EXPECT_EQ(ConfigSource, csDefault);
        // What belongs to the transmitter itself is kept.
        EXPECT_EQ(r.SerialNumber, 1234);
        EXPECT_EQ(r.ChangeDate, 38000.5);
        EXPECT_EQ(r.Manufacturer.Text(), "maker");
        EXPECT_EQ(r.IdentText.Text(), "Q7842H10,firmware 1.60");
        EXPECT_EQ(r.ManufDate.Text(), "5.11.2003 14:07:30");
        EXPECT_EQ(r.WorkingTime, 3600);
    }
}

TEST_F(OutputCalibration, DefaultConfigurationCarriesTheFactoryDataAsPrinted)
{
    // Transmitters and stored files carry these values, odd as some look.
    SetDefaultConfig(34, 24, kFw195); // customer R73
    EXPECT_EQ(ConfigRecord.LinCoef[0][0], 6200); // end Y
    EXPECT_EQ(ConfigRecord.LinCoef[1][0], -2000); // start Y
    SetDefaultConfig(34, 29, kFw195); // R85, the default table
    EXPECT_EQ(ConfigRecord.LinCoef[1][0], -110);
    EXPECT_EQ(ConfigRecord.LinCoef[3][0], -100);
    EXPECT_EQ(ConfigRecord.LinCoef[1][1], 1); // Y = X
}

TEST_F(OutputCalibration, BadIndexesChangeNothing)
{
    SetLinearCubic();
    ConfigRecord.SatCodes = Codes(57562, 5375);
    ConfigRecord.ErrCodes = Codes(62250, 4000);
    ConfigRecord.OutValues[0] = 7;
    ConfigSource = csFile;
    OutputSpan = 99;
    const TConfigRecord before = ConfigRecord;
    for (auto [type, firmware] : {std::pair{0, kFw183}, {42, kFw183}, {kTypeU01, 0}, {kTypeU01, 19}}) {
        SetDefaultConfig(type, 22, firmware);
        DefaultOutputCalibration(type, firmware);
        DacCodesToOutputValues(type, firmware);
        OutputValuesToDacCodes(type, firmware);
    }
    EXPECT_EQ(ConfigRecord, before);
    EXPECT_EQ(ConfigSource, csFile);
    EXPECT_EQ(OutputSpan, 99);
}

} // namespace
