/*
 * Tests that BuildModelTables fills the global lookup tables with the expected rows for sensor
 * connections, input ranges, transmitter types, output ranges, firmware versions and engineering
 * units. It also checks that the stored texts keep their Windows-1250 bytes, and that lookups by
 * code and the bounds-checked accessors return 0 or nullptr outside the tables. The fixture
 * rebuilds every table before each test, so a test may overwrite rows freely. The last test calls
 * the three fill functions directly with bad rows and checks the error boxes they show.
 */
#include "model/ModelTables.h"
#include "platform/Cp1250.h"
#include "support/MessageBoxScript.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <vector>

namespace {

class ModelTables : public ::testing::Test {
protected:
    // The tables are global, so rebuilding here undoes any row an earlier test changed.
    void SetUp() override
    {
        MessageBoxScript noBoxes; // a consistency message here would fail the test
        BuildModelTables();
    }
};

// Lists the codes 0 to 255 that the set contains, in ascending order, so gtest can compare a set
// with a vector and print the difference.
std::vector<int> Members(const TCodeSet& set)
{
    std::vector<int> codes;
    for (int c = 0; c < 256; ++c)
        if (set.Contains(c))
            codes.push_back(c);
    return codes;
}

TEST_F(ModelTables, EveryTableHasItsRows)
{
    // Connection rows 1 to 8 carry their own index as code.
    for (int i = 1; i <= 8; ++i)
        EXPECT_EQ(SensorConnectionTable[i].Code, i);
    std::vector<int> rangeCodes;
    // Range codes are not contiguous; for example, index 8 holds code 11 and index 13 holds code
    // 51. The list has 36 codes, so nNumOfInpRange must be 36 for it to match.
    for (int i = 1; i <= nNumOfInpRange; ++i)
        rangeCodes.push_back(InputRangeTable[i].Code);
    EXPECT_EQ(rangeCodes, (std::vector<int>{1,  2,  3,  4,  5,  6,  7,  11, 12, 13, 14, 15,
                                            51, 52, 53, 54, 55, 56, 57, 58, 59, 71, 72, 73,
                                            74, 75, 81, 82, 85, 91, 92, 93, 94, 95, 96, 97}));
    // OutRangeIndex must select one of the three aOutRange rows, and every type must both allow
    // and default to range code 11.
    for (int i = 1; i <= nPocetTypu; ++i) {
        SCOPED_TRACE(i);
        EXPECT_GT(TransmitterTypeTable[i].TypeCode.Length(), 0);
        EXPECT_GE(TransmitterTypeTable[i].OutRangeIndex, 1);
        EXPECT_LE(TransmitterTypeTable[i].OutRangeIndex, 3);
        EXPECT_TRUE(TransmitterTypeTable[i].AllowedRanges.Contains(11));
        EXPECT_EQ(TransmitterTypeTable[i].DefaultRangeCode, 11);
    }
    // Row 41 is the last type, since TransmitterType(42) gives nullptr below.
    EXPECT_EQ(TransmitterTypeTable[41].TypeCode.Text(), "Q7842H11EI1");
    // Entries 1 to 18; entry 0 is not part of the comparison.
    EXPECT_EQ(std::vector<int>(FirmwareVersionTable + 1, FirmwareVersionTable + 19),
              (std::vector<int>{160, 170, 171, 172, 173, 174, 180, 181, 182, 183, 184, 185, 190, 191,
                                192, 193, 194, 195}));
    // Entries are counted by non-empty name. Entry 61 carries code 96 while entry 62 is blank, so
    // index and code differ and units must be found by code.
    int filledUnits = 0;
    for (const TEngineeringUnitRecord& unit : EngineeringUnitTable)
        filledUnits += unit.Name.Length() > 0 ? 1 : 0;
    EXPECT_EQ(filledUnits, 62);
    EXPECT_EQ(EngineeringUnitTable[61].Code, 96);
    EXPECT_EQ(EngineeringUnitTable[62].Name.Length(), 0);
}

TEST_F(ModelTables, TextsAreStoredByteForByte)
{
    // Text() depends on the codec, so the test stops here without it; Bytes() compares the raw
    // stored bytes.
    ASSERT_TRUE(Cp1250Available()) << "this Qt cannot convert Windows-1250 texts (it needs ICU)";
    EXPECT_EQ(SensorConnectionTable[1].Description.Bytes(),
              QByteArray(" C1  2-Wire Connection of the Resistance Sensor"));
    EXPECT_EQ(SensorConnectionTable[6].Name.Bytes(), QByteArray("C6"));
    // The R05 text carries a Czech word with its Windows-1250 letter.
    EXPECT_EQ(InputRangeTable[5].Description.Bytes(),
              QByteArray(" R05  Voltage Sensor (-15 a\x9E 60 mV) without Linearization"));
    // The literal is split after \xB0 because "C" is a hex digit and would otherwise extend the
    // escape; \xB5 before "A" is split for the same reason.
    EXPECT_EQ(InputRangeTable[13].Description.Bytes(),
              QByteArray(" R51  Thermocouple \"J\" (-200 to 1000 \xB0"
                         "C) with Linearization"));
    // Text() decodes from Windows-1250, so the stored degree sign must equal the UTF-8 one.
    EXPECT_EQ(InputRangeTable[19].Description.Text(),
              QString::fromUtf8(" R57  Thermocouple \"B\" (0 to 1800 °C) with Linearization from 50°C"));
    EXPECT_EQ(InputRangeTable[22].Description.Text(), QString::fromUtf8(" R71  Current Input -15 to 60 µA"));
    EXPECT_EQ(InputRangeTable[36].Name.Bytes(), QByteArray("R97"));
    EXPECT_EQ(aOutRange[3].Description.Bytes(), QByteArray("voltage output 0 to 10 V"));
    EXPECT_EQ(aOutRange[2].Name.Bytes(), QByteArray("U02"));
    EXPECT_EQ(EngineeringUnitTable[1].Name.Bytes(), QByteArray("\xB0"
                                                               "C"));
    EXPECT_EQ(EngineeringUnitTable[4].Name.Bytes(), QByteArray("\xB5"
                                                               "A"));
    EXPECT_EQ(EngineeringUnitTable[0].Name.Text(), "none");
}

TEST_F(ModelTables, InputRangeRows)
{
    // Doubles are compared with EXPECT_EQ, so the table must hold exactly these values.
    struct Row {
        int index, code, unit, flags;
        double scale, low, high, damping;
        int connection;
        std::vector<int> allowed;
        bool editable;
        int xUnit;
        bool customer;
    };
    // In the customer rows (codes 71 and 85) the unit equals the X unit. Rows 95 and 97 have unit
    // 0 but a non-zero X unit.
    const Row rows[] = {
        {1, 1, 37, 0x11, 10, 0, 400, 4, 3, {1, 2, 3}, false, 0, false},
        {5, 5, 36, 0x02, 1e5, -0.015, 0.06, 0.5, 6, {6}, false, 0, false},
        {8, 11, 32, 0x51, 10, -200, 850, 4, 3, {1, 2, 3, 8}, false, 0, false},
        {18, 56, 32, 0x41, 10, -250, 400, 4, 7, {6, 7}, false, 0, false},
        {22, 71, 249, 0x42, 1e8, -15, 60, 0.5, 6, {6}, true, 249, true},
        {29, 85, 57, 0x41, 10, 0, 100, 0.5, 4, {4, 5}, true, 57, true},
        {34, 95, 0, 0x42, 1e5, -15, 60, 0.5, 6, {6, 7}, true, 36, false},
        {36, 97, 0, 0x40, 1, -200, 2000, 4, 8, {8}, true, 37, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.code);
        const TInputRangeRecord& r = InputRangeTable[row.index];
        EXPECT_EQ(r.Code, row.code);
        EXPECT_EQ(r.UnitCode, row.unit);
        EXPECT_EQ(r.Flags, row.flags);
        EXPECT_EQ(r.DisplayScale, row.scale);
        EXPECT_EQ(r.DefaultConnection, row.connection);
        EXPECT_EQ(Members(r.AllowedConnections), row.allowed);
        EXPECT_EQ(r.LinEditable, row.editable);
        EXPECT_EQ(r.LinXUnit, row.xUnit);
        EXPECT_EQ(r.Customer, row.customer);
        const TRangeDefaults& d = r.Defaults;
        EXPECT_EQ(d.RangeLow, row.low);
        EXPECT_EQ(d.RangeHigh, row.high);
        EXPECT_EQ(d.Damping, row.damping);
        // Both comparator levels default to the range's upper end; corrections and hystereses
        // default to zero.
        EXPECT_EQ(d.Comp1Level, row.high);
        EXPECT_EQ(d.Comp2Level, row.high);
        EXPECT_EQ(d.CorrLow, 0);
        EXPECT_EQ(d.CorrHigh, 0);
        EXPECT_EQ(d.Comp1Hyst, 0);
        EXPECT_EQ(d.Comp2Hyst, 0);
    }
}

TEST_F(ModelTables, TransmitterTypeRows)
{
    struct Row {
        int index;
        const char* code;
        int cj, noComparators, relays, relaysSignal, comparators, errorState, outRange, setSize;
        int compFlags;
        const char* picture;
    };
    // setSize is the number of range codes the type allows.
    const Row rows[] = {
        {1, "Q7731H10", 1, 1, 0, 0, 0, 0, 1, 29, 0, "Q7731H1_Img"},
        {2, "Q7731H11", 0, 1, 0, 0, 0, 0, 1, 18, 0, "Q7731H1_Img"},
        {3, "Q7731L10", 1, 1, 0, 0, 0, 0, 1, 36, 0, "Q7731L1_Img"},
        {11, "Q7731H10EI1", 1, 1, 0, 0, 0, 0, 1, 28, 0, "Q7731H1_Img"},
        {12, "Q7731H11EI1", 0, 1, 0, 0, 0, 0, 1, 17, 0, "Q7731H1_Img"},
        {21, "Q7842L1", 0, 0, 1, 0, 2, 0, 1, 28, 1, "Q7842L1_Img"},
        {28, "Q7842L20", 1, 0, 2, 1, 2, 1, 1, 28, 3, "Q7842L2_Img"},
        {33, "Q7842L41", 0, 0, 0, 0, 2, 1, 2, 36, 48, "Q7842L1_Img"},
        {34, "Q7842L50", 1, 0, 0, 0, 2, 1, 3, 28, 48, "Q7842L1_Img"},
        {39, "Q7842S21", 0, 0, 2, 1, 2, 1, 1, 36, 3, "Q7842S2_Img"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.code);
        const TTransmitterTypeRecord& t = TransmitterTypeTable[row.index];
        EXPECT_EQ(t.TypeCode.Text(), row.code);
        EXPECT_EQ(t.CjFormula, row.cj);
        EXPECT_EQ(t.NoComparatorParams, row.noComparators);
        EXPECT_EQ(t.RelayCount, row.relays);
        EXPECT_EQ(t.RelaysSignalErrors, row.relaysSignal);
        EXPECT_EQ(t.ComparatorCount, row.comparators);
        EXPECT_EQ(t.ComparatorErrorState, row.errorState);
        EXPECT_EQ(t.OutRangeIndex, row.outRange);
        EXPECT_EQ(t.AllowedRanges.Size(), row.setSize);
        EXPECT_EQ(t.DefaultCompFlags, row.compFlags);
        EXPECT_EQ(t.Picture, row.picture);
    }
    // Sets b and e leave out the voltage ranges; d and e leave out 85.
    const TCodeSet& b = TransmitterTypeTable[2].AllowedRanges;
    // b is type 2's set, which keeps the current ranges 85 and 96.
    EXPECT_TRUE(b.Contains(85) && b.Contains(96));
    EXPECT_FALSE(b.Contains(5) || b.Contains(51) || b.Contains(95));
    // d is type 11's set, which keeps the voltage ranges but not 71 or 85.
    const TCodeSet& d = TransmitterTypeTable[11].AllowedRanges;
    EXPECT_TRUE(d.Contains(5) && d.Contains(51));
    EXPECT_FALSE(d.Contains(85) || d.Contains(71));
    EXPECT_FALSE(TransmitterTypeTable[12].AllowedRanges.Contains(85));
    EXPECT_TRUE(TransmitterTypeTable[3].AllowedRanges.Contains(71));
}

TEST_F(ModelTables, OutputRanges)
{
    // U01 is in amperes: saturation (3.8 and 20.5 mA) lies outside the nominal 4 to 20 mA and
    // inside the error limits (3.5 and 22 mA), which lie inside the entry limits 3 to 25 mA.
    const TOutputRangeRecord& u1 = aOutRange[1];
    EXPECT_EQ(u1.UnitCode, 39);
    EXPECT_EQ(u1.DisplayFactor, 1000);
    EXPECT_EQ(u1.NominalLow, 0.004);
    EXPECT_EQ(u1.NominalHigh, 0.02);
    EXPECT_EQ(u1.DefSatLow, 0.0038);
    EXPECT_EQ(u1.DefSatHigh, 0.0205);
    EXPECT_EQ(u1.DefErrLow, 0.0035);
    EXPECT_EQ(u1.DefErrHigh, 0.022);
    EXPECT_EQ(u1.RangeEntryLow, 0.003);
    EXPECT_EQ(u1.ErrEntryHigh, 0.025);
    EXPECT_EQ(u1.MinSatSpan, 0.001);
    EXPECT_EQ(u1.TestHigh, 0.025);
    EXPECT_EQ(u1.TestValues[1], 0.012);
    // U03 is in volts: nominal up to 10, error limit 11, entry limit 13.
    const TOutputRangeRecord& u3 = aOutRange[3];
    EXPECT_EQ(u3.UnitCode, 58);
    EXPECT_EQ(u3.NominalHigh, 10);
    EXPECT_EQ(u3.DefSatHigh, 10.25);
    EXPECT_EQ(u3.DefErrHigh, 11);
    EXPECT_EQ(u3.RangeEntryHigh, 13);
    EXPECT_EQ(u3.MinErrSpan, 0.5);
    EXPECT_EQ(u3.TestValues[2], 10);
    EXPECT_EQ(aOutRange[2].NominalLow, 0);
    EXPECT_EQ(aOutRange[2].DefErrHigh, 0.022);
}

TEST_F(ModelTables, LookupsByCode)
{
    ASSERT_TRUE(Cp1250Available()) << "this Qt cannot convert Windows-1250 texts (it needs ICU)";
    // Matching is exact and case-sensitive. "Q7842L1" is a prefix of "Q7842L10" yet finds its own
    // row 21, while a leading space, a mere prefix or an empty string give 0.
    EXPECT_EQ(TypeIndexByCode("Q7842L1"), 21);
    EXPECT_EQ(TypeIndexByCode("Q7842L10"), 26);
    EXPECT_EQ(TypeIndexByCode("Q7731H10EI1"), 11);
    EXPECT_EQ(TypeIndexByCode("q7842l1"), 0);
    EXPECT_EQ(TypeIndexByCode(" Q7842L1"), 0);
    EXPECT_EQ(TypeIndexByCode("Q7842"), 0);
    EXPECT_EQ(TypeIndexByCode(""), 0);

    // Each pair is a code and its expected index; codes absent from the table (8, 60, 0 and 255)
    // give 0.
    const std::pair<int, int> ranges[] = {{85, 29}, {97, 36}, {11, 8}, {71, 22}, {1, 1},
                                          {8, 0},   {60, 0},  {0, 0},  {255, 0}};
    for (auto [code, index] : ranges)
        EXPECT_EQ(InputRangeIndexByCode(uint8_t(code)), index) << code;

    // UnitName looks up by code, so code 249 finds a unit whose index is below 62; codes 0 and 1
    // both give "none".
    EXPECT_EQ(UnitName(249), QString::fromUtf8("µA"));
    EXPECT_EQ(UnitName(96), "kg/l");
    EXPECT_EQ(UnitName(32), QString::fromUtf8("°C"));
    EXPECT_EQ(UnitName(1), "none");
    EXPECT_EQ(UnitName(0), "none");
}

TEST_F(ModelTables, BoundsSafeAccessors)
{
    // Index 0 and indexes past the last row give nullptr. Type 34 has OutRangeIndex 3, so its
    // output range is aOutRange[3]. Firmware numbers outside 1 to 18 give 0.
    EXPECT_EQ(TransmitterType(0), nullptr);
    EXPECT_EQ(TransmitterType(42), nullptr);
    EXPECT_EQ(InputRange(37), nullptr);
    EXPECT_EQ(OutputRangeOfType(0), nullptr);
    EXPECT_EQ(OutputRangeOfType(34), &aOutRange[3]);
    EXPECT_EQ(FirmwareVersionNumber(0), 0);
    EXPECT_EQ(FirmwareVersionNumber(10), 183);
    EXPECT_EQ(FirmwareVersionNumber(19), 0);
}

TEST_F(ModelTables, RebuildingGivesTheSameRows)
{
    // Three fields are spoiled, one of them in unit slot 200, beyond the filled entries, so the
    // rebuild must clear whole tables, not only rewrite the known rows.
    InputRangeTable[1].DisplayScale = 0;
    TransmitterTypeTable[41].TypeCode.SetText("X");
    EngineeringUnitTable[200].Name.SetText("stray");
    // The fixture's script no longer exists after SetUp, so the rebuild needs its own.
    MessageBoxScript noBoxes;
    BuildModelTables();
    EXPECT_EQ(InputRangeTable[1].DisplayScale, 10);
    EXPECT_EQ(TransmitterTypeTable[41].TypeCode.Text(), "Q7842H11EI1");
    EXPECT_EQ(EngineeringUnitTable[200].Name.Length(), 0);
}

// No fixture here: the fill functions run on whatever the tables hold. Each of the three expected
// boxes takes one queued OK answer.
TEST(ModelTableChecks, WrongRowCountsShowTheFixedMessages)
{
    MessageBoxScript boxes;
    boxes.Answer(mrOk).Answer(mrOk).Answer(mrOk);

    // 35 rows is one short of 36, and 40 rows is one short of 41.
    NaplnPoleRozsah(StandardInputRangeRows().first(35));
    NaplnPoleTypu(StandardTransmitterTypeRows().first(40));
    // The rows are copied so that changing one leaves the standard rows untouched; index 4 points
    // past the three output ranges.
    std::vector<TOutputRangeRow> outRows(StandardOutputRangeRows().begin(), StandardOutputRangeRows().end());
    outRows[1].index = 4;
    Fill_aOutRange(outRows);

    // ASSERT stops the test before ShownBoxes()[0] is read if fewer than three boxes appeared.
    ASSERT_EQ(boxes.ShownBoxes().size(), 3u);
    EXPECT_EQ(boxes.ShownBoxes()[0].kind, TMsgKind::Error);
    EXPECT_EQ(boxes.ShownBoxes()[0].buttons, unsigned(mbOK));
    EXPECT_EQ(boxes.Texts(),
              (QStringList{QString::fromUtf8("POZOR! Nesouhlasí počet 'nNumOfInpRange', kontaktujte autora programu!"),
                           QString::fromUtf8("POZOR! Nesouhlasí počet 'nPocetTypu', kontaktujte autora programu!"),
                           QString::fromUtf8("POZOR! Nesouhlasí počet 'nNumOfOutRange', kontaktujte autora programu!")}));
    // The bad output row is skipped; the others are filled.
    EXPECT_EQ(aOutRange[1].Name.Text(), "U01");
    // Slot 2 ends up empty even after earlier builds in the same run, so Fill_aOutRange clears the
    // slot it skips.
    EXPECT_EQ(aOutRange[2].Name.Length(), 0);
    EXPECT_EQ(aOutRange[3].Name.Text(), "U03");
}

} // namespace
