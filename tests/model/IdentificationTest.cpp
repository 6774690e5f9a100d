/*
 * Tests the parsing of identification texts and the ordering code built from the global
 * ConfigRecord and RVCVar. FirmwareIndexFromIdent turns the version word after a keyword into an
 * index into FirmwareVersionTable. TypeCodeFromIdent extracts the type code and sets
 * FixedRangeTransmitter, and BuildOrderingCode spells out range, connection, units and comparators
 * as text. Model tables are built before each test because TypeIndexByCode and the firmware table
 * lookups rely on them.
 */
#include "model/Definice.h"
#include "model/Identification.h"
#include "model/ModelTables.h"
#include "platform/Cp1250.h"
#include "shell/ProgramState.h"
#include "support/MessageBoxScript.h"

#include <gtest/gtest.h>

namespace {

class IdentificationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetProgramState();
        BuildModelTables();
    }
};

// The number after firmware, FW, verze or rev. may use a dot or a comma; it is multiplied by 100
// and rounded, so 1.8349 gives 183. An ident with no keyword gets index 1, version 160. Exponents,
// infinity, NaN, hex, malformed decimals, values of 100 or more, a missing word, a 33-character
// text and a blank text all give 0.
TEST_F(IdentificationTest, FirmwareIndexFromTheVersionWord)
{
    struct Case {
        const char* ident;
        int version; // 0: not recognised
    } cases[] = {
        {"Q7731H10,FIRMWARE 1.83", 183},
        {"Q7731H10;verze 1,90", 190},
        {"Q7731H10", 160},                      // no keyword
        {"q7842l20,fw 1.74 extra", 174},        // first word only, any case
        {"Q7842L21,rev. 1.85", 185},
        {"Q7731H10 FW 2.00", 0},                // not listed
        {"Q7731H10,firmware 1.8349", 183},      // 183.49 rounds to 183
        {"Q7731H10 FW 1E300", 0},
        {"Q7731H10 FW INF", 0},
        {"Q7731H10 FW NAN", 0},
        {"Q7731H10 FW 0x1F", 0},
        {"Q7731H10 FW 1.", 0},
        {"Q7731H10 FW 1.8.3", 0},
        {"Q7731H10 FW 100", 0},                 // above 99.99
        {"Q7731H10 FW", 0},                     // no word
        {"123456789012345678901234567890123", 0}, // 33 characters
        {"   ", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ident);
        const int index = FirmwareIndexFromIdent(c.ident);
        EXPECT_EQ(index == 0 ? 0 : FirmwareVersionTable[index], c.version);
    }
    EXPECT_EQ(FirmwareIndexFromIdent("Q7731H10,FIRMWARE 1.83"), 10);
    EXPECT_EQ(FirmwareIndexFromIdent("Q7731H10;verze 1,90"), 13);
    EXPECT_EQ(FirmwareIndexFromIdent("Q7731H10"), 1);
}

// The code is trimmed, uppercased, taken from the word before the separator rather than the first
// word, and cut to 16 characters. FixedRangeTransmitter is preset to the opposite of the expected
// value to show it is written on each call.
TEST_F(IdentificationTest, TypeCodeAndTheFixedRangeMark)
{
    struct Case {
        const char* ident;
        const char* code;
        bool fixed;
    } cases[] = {
        {" q7731h10 , firmware 1.83", "Q7731H10", false},
        {"Q7842L1;verze 1.90", "Q7842L1", true},
        {"Q7731H10 and Q7842L20,FW 1.74", "Q7842L20", false},
        {"Q7842S21;firmware 1.95", "Q7842S21", true},
        {"Q7842L2012345678901234,FW 1.9", "Q7842L2012345678", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ident);
        FixedRangeTransmitter = !c.fixed;
        EXPECT_EQ(TypeCodeFromIdent(c.ident), QString(c.code));
        EXPECT_EQ(FixedRangeTransmitter, c.fixed);
    }
    FixedRangeTransmitter = 1;
    EXPECT_EQ(TypeCodeFromIdent("X1234,firmware 1.90"), QString());
    EXPECT_EQ(FixedRangeTransmitter, 1); // left as it was
    // IdentCaption rewrites a Verze keyword as firmware but leaves FW untouched.
    EXPECT_EQ(IdentCaption("Q7731H10,Verze 1.83"), QString("Q7731H10,firmware 1.83"));
    EXPECT_EQ(IdentCaption("Q7731H10,FW 1.83"), QString("Q7731H10,FW 1.83"));
}

// Range code 11 with connection 3 gives the full code, with two spaces between items. A range code
// that is not an input range gives an empty string.
TEST_F(IdentificationTest, OrderingCodeOfAPlainTemperatureTransmitter)
{
    ASSERT_TRUE(Cp1250Available()) << "this Qt cannot convert Windows-1250 texts (it needs ICU)";
    RVCVar.TypeIndex = TypeIndexByCode("Q7731H10");
    RVCVar.FirmwareIndex = 10;
    TConfigRecord& r = ConfigRecord;
    r.IdentText.SetText("Q7731H10,firmware 1.83");
    r.RangeCode = 11;
    r.ConnCode = 3;
    r.Flags = 0;
    r.DisplayScale = 1;
    r.UnitCode = 32; // degC
    r.RangeLow = -200;
    r.RangeHigh = 850;
    r.Damping = 4.0;
    r.AddrParity = 192;
    r.BaudCode = 15;
    EXPECT_EQ(BuildOrderingCode(), QString::fromUtf8("Q7731H10  R11  C3  RL -200 °C  RH 850 °C  DP 4.0 s  ECH  "
                                                     "LE 0 °C  HE 0 °C   SPE  ADR0  BR24  PO  TN''  "));
    r.RangeCode = 8; // not an input range
    EXPECT_EQ(BuildOrderingCode(), QString());
    RVCVar.TypeIndex = 0; // not identified: no crash, no type items
    r.RangeCode = 11;
    EXPECT_FALSE(BuildOrderingCode().isEmpty());
}

// Connection 6 appends the cold-junction temperature rounded to two decimals, so 23.456 becomes
// 23.46. With CompFlags 0x01, comparator 1 is listed with its level, and its hysteresis of -2 is
// printed as 2.
TEST_F(IdentificationTest, OrderingCodeConnectionSixAndComparators)
{
    ASSERT_TRUE(Cp1250Available()) << "this Qt cannot convert Windows-1250 texts (it needs ICU)";
    RVCVar.TypeIndex = TypeIndexByCode("Q7842L1");
    ASSERT_GT(RVCVar.TypeIndex, 0);
    RVCVar.FirmwareIndex = 13;
    TConfigRecord& r = ConfigRecord;
    r.IdentText.SetText("Q7842L1,firmware 1.90");
    r.RangeCode = 51;
    r.ConnCode = 6;
    r.CjTemp = 23.456;
    r.DisplayScale = 1;
    r.UnitCode = 32; // degC
    r.CompFlags = 0x01;
    r.Comp1Level = 100;
    r.Comp1Hyst = -2;
    const QString code = BuildOrderingCode();
    EXPECT_TRUE(code.contains(QString::fromUtf8("  C6T23.46 °C  "))) << code.toStdString();
    EXPECT_TRUE(code.contains(QString::fromUtf8("S1E  S1L 100 °C  S1H 2 °C   EC1N  M1I  "))) << code.toStdString();
}

} // namespace
