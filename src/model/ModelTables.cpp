/*
 * Fills the program-wide model tables (sensor connections, input ranges, output ranges,
 * transmitter types, firmware versions, engineering units) from fixed rows kept here, and offers
 * bounds-checked lookups into them. BuildModelTables runs every builder. Most builders first reset
 * their whole table to default records, then write the rows into slots from 1, so slot 0 and
 * unused slots hold empty records. The input-range and type builders count their rows against the
 * declared constants and show a fixed error box on a mismatch. The lookups answer 0, nullptr or
 * the "none" text for an index or code they cannot place.
 */
#include "model/ModelTables.h"
#include "platform/MessageBox.h"
#include "platform/NumberFormat.h"
#include "texts/Retezce.h"

namespace {

// The consistency messages are fixed and never translated.
void ShowCountMismatch(const char* constantName)
{
    // Modal error box with only an OK button; %1 becomes the name of the constant whose count did
    // not match.
    ShowMessageBox(TMsgKind::Error,
                   QStringLiteral("POZOR! Nesouhlasí počet '%1', kontaktujte autora programu!")
                       .arg(QLatin1String(constantName)),
                   mbOK);
}

// " C1  text", " R01  text": one blank, the name, two blanks, the text.
QString Described(const QString& name, int text)
{
    // For name "R01" and a text "Resistance Sensor" this yields " R01  Resistance Sensor".
    return QStringLiteral(" ") + name + QStringLiteral("  ") + ProgramText(text);
}

// Bit of a connection code in a 16-bit mask: C(1)|C(2)|C(3) is 0x000E. Codes must stay below 16,
// since NaplnPoleRozsah reads back only bits 0..15.
constexpr uint16_t C(int code) { return uint16_t(1u << code); }

// One sensor connection; the three flags are copied into LeadResShown, TwoSensors and CjShown of
// the matching record.
struct TConnectionRow {
    uint8_t code;
    int text; // the program text of the description
    bool leadRes;
    bool twoSensors;
    bool coldJunction;
};

// Each row lands at SensorConnectionTable[code], so the codes 1..8 are the slots themselves and
// slot 0 stays a default record.
const TConnectionRow kConnections[] = {
    {1, txConnectionC1, true, false, false},
    {2, txConnectionC2, false, false, false},
    {3, txConnectionC3, false, false, false},
    {4, txConnectionC4, false, false, false},
    {5, txConnectionC5, false, false, false},
    {6, txConnectionC6, false, false, true},
    {7, txConnectionC7, false, false, false},
    {8, txConnectionC8, false, true, false},
};

// Rows take slots 1..36 in the order listed, not by code, so a code's slot must be found with
// InputRangeIndexByCode. There are exactly 36 rows (1-7, 11-15, 51-59, 71-75, 81, 82, 85, 91-97),
// matching nNumOfInpRange; adding a row needs the constant raised too.
const TInputRangeRow kInputRanges[] = {
    {1, txRangeR01, 37, 0x11, 10.0, 0.0, 400.0, 4.0, 3, C(1)|C(2)|C(3), false, 0, false},
    {2, txRangeR02, 37, 0x00, 1.0, 0.0, 4000.0, 4.0, 3, C(1)|C(2)|C(3), false, 0, false},
    {3, txRangeR03, 57, 0x11, 10.0, 0.0, 100.0, 0.5, 4, C(4)|C(5), false, 0, false},
    {4, txRangeR04, 57, 0x01, 10.0, 0.0, 100.0, 0.5, 4, C(4)|C(5), false, 0, false},
    {5, txRangeR05, 36, 0x02, 1e5, -0.015, 0.06, 0.5, 6, C(6), false, 0, false},
    {6, txRangeR06, 37, 0x11, 10.0, -200.0, 200.0, 4.0, 8, C(8), false, 0, false},
    {7, txRangeR07, 37, 0x00, 1.0, -200.0, 2000.0, 4.0, 8, C(8), false, 0, false},
    {11, txRangeR11, 32, 0x51, 10.0, -200.0, 850.0, 4.0, 3, C(1)|C(2)|C(3)|C(8), false, 0, false},
    {12, txRangeR12, 32, 0x41, 10.0, -200.0, 850.0, 4.0, 3, C(1)|C(2)|C(3)|C(8), false, 0, false},
    {13, txRangeR13, 32, 0x41, 10.0, -200.0, 850.0, 4.0, 3, C(1)|C(2)|C(3)|C(8), false, 0, false},
    {14, txRangeR14, 32, 0x51, 10.0, -60.0, 250.0, 4.0, 3, C(1)|C(2)|C(3)|C(8), false, 0, false},
    {15, txRangeR15, 32, 0x41, 10.0, -60.0, 250.0, 4.0, 3, C(1)|C(2)|C(3)|C(8), false, 0, false},
    {51, txRangeR51, 32, 0x40, 1.0, -200.0, 1000.0, 4.0, 7, C(6)|C(7), false, 0, false},
    {52, txRangeR52, 32, 0x40, 1.0, -200.0, 1300.0, 4.0, 7, C(6)|C(7), false, 0, false},
    {53, txRangeR53, 32, 0x40, 1.0, -200.0, 1300.0, 4.0, 7, C(6)|C(7), false, 0, false},
    {54, txRangeR54, 32, 0x40, 1.0, -50.0, 1700.0, 4.0, 7, C(6)|C(7), false, 0, false},
    {55, txRangeR55, 32, 0x40, 1.0, -50.0, 1700.0, 4.0, 7, C(6)|C(7), false, 0, false},
    {56, txRangeR56, 32, 0x41, 10.0, -250.0, 400.0, 4.0, 7, C(6)|C(7), false, 0, false},
    {57, txRangeR57, 32, 0x40, 1.0, 0.0, 1800.0, 4.0, 7, C(6)|C(7), false, 0, false},
    {58, txRangeR58, 32, 0x41, 10.0, -200.0, 800.0, 4.0, 7, C(6)|C(7), false, 0, false},
    {59, txRangeR59, 32, 0x41, 10.0, -200.0, 900.0, 4.0, 7, C(6)|C(7), false, 0, false},
    {71, txRangeR71, 249, 0x42, 1e8, -15.0, 60.0, 0.5, 6, C(6), true, 249, true},
    {72, txRangeR72, 249, 0x41, 1e7, -150.0, 600.0, 0.5, 6, C(6), true, 249, true},
    {73, txRangeR73, 249, 0x40, 1e6, -1500.0, 6000.0, 0.5, 6, C(6), true, 249, true},
    {74, txRangeR74, 39, 0x42, 1e5, -6.0, 24.0, 0.5, 6, C(6), true, 39, true},
    {75, txRangeR75, 39, 0x42, 1e5, -15.0, 60.0, 0.5, 6, C(6), true, 39, true},
    {81, txRangeR81, 36, 0x40, 1000.0, -250.0, 1000.0, 0.5, 6, C(6), true, 36, true},
    {82, txRangeR82, 58, 0x42, 100.0, -2.5, 10.0, 0.5, 6, C(6), true, 58, true},
    {85, txRangeR85, 57, 0x41, 10.0, 0.0, 100.0, 0.5, 4, C(4)|C(5), true, 57, true},
    {91, txRangeR91, 0, 0x51, 10.0, 0.0, 400.0, 4.0, 3, C(1)|C(2)|C(3), true, 37, false},
    {92, txRangeR92, 0, 0x40, 1.0, 0.0, 4000.0, 4.0, 3, C(1)|C(2)|C(3), true, 37, false},
    {93, txRangeR93, 0, 0x51, 10.0, 0.0, 100.0, 0.5, 4, C(4)|C(5), true, 57, false},
    {94, txRangeR94, 0, 0x41, 10.0, 0.0, 100.0, 0.5, 4, C(4)|C(5), true, 57, false},
    {95, txRangeR95, 0, 0x42, 1e5, -15.0, 60.0, 0.5, 6, C(6)|C(7), true, 36, false},
    {96, txRangeR96, 0, 0x51, 10.0, -200.0, 200.0, 4.0, 8, C(8), true, 37, false},
    {97, txRangeR97, 0, 0x40, 1.0, -200.0, 2000.0, 4.0, 8, C(8), true, 37, false},
};

// Each row gives its slot index (1..3), its values and the program text of its description. Name
// and Description are left empty here because Fill_aOutRange sets them. Values are in A or V: row
// 1 spans 0.004..0.02 A, and DisplayFactor 1000 shows 0.004 as 4 mA.
const TOutputRangeRow kOutputRanges[] = {
    {1,
     {.Description = {}, .Name = {}, .UnitCode = 39, .DisplayFactor = 1000,
      .NominalLow = 0.004, .NominalHigh = 0.02,
      .DefSatLow = 0.0038, .DefSatHigh = 0.0205,
      .DefErrLow = 0.0035, .DefErrHigh = 0.022,
      .RangeEntryLow = 0.003, .RangeEntryHigh = 0.025,
      .ErrEntryLow = 0.003, .ErrEntryHigh = 0.025,
      .MinOutputSpan = 0, .MinSatSpan = 0.001, .MinErrSpan = 0.001,
      .TestLow = 0.003, .TestHigh = 0.025,
      .TestValues = {0.004, 0.012, 0.02}},
     txOutputRange1},
    {2,
     {.Description = {}, .Name = {}, .UnitCode = 39, .DisplayFactor = 1000,
      .NominalLow = 0, .NominalHigh = 0.02,
      .DefSatLow = 0, .DefSatHigh = 0.0205,
      .DefErrLow = 0, .DefErrHigh = 0.022,
      .RangeEntryLow = 0, .RangeEntryHigh = 0.025,
      .ErrEntryLow = 0, .ErrEntryHigh = 0.025,
      .MinOutputSpan = 0, .MinSatSpan = 0.001, .MinErrSpan = 0.001,
      .TestLow = 0, .TestHigh = 0.025,
      .TestValues = {0, 0.01, 0.02}},
     txOutputRange2},
    {3,
     {.Description = {}, .Name = {}, .UnitCode = 58, .DisplayFactor = 1,
      .NominalLow = 0, .NominalHigh = 10,
      .DefSatLow = 0, .DefSatHigh = 10.25,
      .DefErrLow = 0, .DefErrHigh = 11,
      .RangeEntryLow = 0, .RangeEntryHigh = 13,
      .ErrEntryLow = 0, .ErrEntryHigh = 13,
      .MinOutputSpan = 0, .MinSatSpan = 0.5, .MinErrSpan = 0.5,
      .TestLow = 0, .TestHigh = 13,
      .TestValues = {0, 5, 10}},
     txOutputRange3},
};

// Rows take slots 1..41 in this order; 20 Q7731 rows plus 21 Q7842 rows match nPocetTypu. The
// letter picks the allowed input-range set through RangeSet. Several types name the same picture
// object.
const TTransmitterTypeRow kTransmitterTypes[] = {
    {"Q7731H10", 1, true, 0, false, 0, false, 1, 'a', 0, "Q7731H1_Img"},
    {"Q7731H11", 0, true, 0, false, 0, false, 1, 'b', 0, "Q7731H1_Img"},
    {"Q7731L10", 1, true, 0, false, 0, false, 1, 'c', 0, "Q7731L1_Img"},
    {"Q7731L11", 0, true, 0, false, 0, false, 1, 'b', 0, "Q7731L1_Img"},
    {"Q7731L20", 1, true, 0, false, 0, false, 1, 'c', 0, "Q7731L2_Img"},
    {"Q7731L21", 0, true, 0, false, 0, false, 1, 'b', 0, "Q7731L2_Img"},
    {"Q7731S10", 1, true, 0, false, 0, false, 1, 'c', 0, "Q7731S1_Img"},
    {"Q7731S11", 0, true, 0, false, 0, false, 1, 'b', 0, "Q7731S1_Img"},
    {"Q7731S20", 1, true, 0, false, 0, false, 1, 'c', 0, "Q7731S2_Img"},
    {"Q7731S21", 0, true, 0, false, 0, false, 1, 'b', 0, "Q7731S2_Img"},
    {"Q7731H10EI1", 1, true, 0, false, 0, false, 1, 'd', 0, "Q7731H1_Img"},
    {"Q7731H11EI1", 0, true, 0, false, 0, false, 1, 'e', 0, "Q7731H1_Img"},
    {"Q7731L10EI1", 1, true, 0, false, 0, false, 1, 'd', 0, "Q7731L1_Img"},
    {"Q7731L11EI1", 0, true, 0, false, 0, false, 1, 'e', 0, "Q7731L1_Img"},
    {"Q7731L20EI1", 1, true, 0, false, 0, false, 1, 'd', 0, "Q7731L2_Img"},
    {"Q7731L21EI1", 0, true, 0, false, 0, false, 1, 'e', 0, "Q7731L2_Img"},
    {"Q7731S10EI1", 1, true, 0, false, 0, false, 1, 'd', 0, "Q7731S1_Img"},
    {"Q7731S11EI1", 0, true, 0, false, 0, false, 1, 'e', 0, "Q7731S1_Img"},
    {"Q7731S20EI1", 1, true, 0, false, 0, false, 1, 'd', 0, "Q7731S2_Img"},
    {"Q7731S21EI1", 0, true, 0, false, 0, false, 1, 'e', 0, "Q7731S2_Img"},
    {"Q7842L1", 0, false, 1, false, 2, false, 1, 'd', 1, "Q7842L1_Img"},
    {"Q7842H10", 1, false, 0, false, 2, true, 1, 'd', 48, "Q7842H1_Img"},
    {"Q7842H11", 0, false, 0, false, 2, true, 1, 'a', 48, "Q7842H1_Img"},
    {"Q7842L00", 1, false, 0, false, 2, true, 1, 'd', 48, "Q7842L1_Img"},
    {"Q7842L01", 0, false, 0, false, 2, true, 1, 'c', 48, "Q7842L1_Img"},
    {"Q7842L10", 1, false, 1, true, 2, true, 1, 'd', 1, "Q7842L1_Img"},
    {"Q7842L11", 0, false, 1, true, 2, true, 1, 'c', 1, "Q7842L1_Img"},
    {"Q7842L20", 1, false, 2, true, 2, true, 1, 'd', 3, "Q7842L2_Img"},
    {"Q7842L21", 0, false, 2, true, 2, true, 1, 'c', 3, "Q7842L2_Img"},
    {"Q7842L30", 1, false, 2, true, 2, true, 1, 'd', 3, "Q7842L3_Img"},
    {"Q7842L31", 0, false, 2, true, 2, true, 1, 'c', 3, "Q7842L3_Img"},
    {"Q7842L40", 1, false, 0, false, 2, true, 2, 'd', 48, "Q7842L1_Img"},
    {"Q7842L41", 0, false, 0, false, 2, true, 2, 'c', 48, "Q7842L1_Img"},
    {"Q7842L50", 1, false, 0, false, 2, true, 3, 'd', 48, "Q7842L1_Img"},
    {"Q7842L51", 0, false, 0, false, 2, true, 3, 'c', 48, "Q7842L1_Img"},
    {"Q7842S10", 1, false, 2, true, 2, true, 1, 'd', 3, "Q7842S1_Img"},
    {"Q7842S11", 0, false, 2, true, 2, true, 1, 'c', 3, "Q7842S1_Img"},
    {"Q7842S20", 1, false, 2, true, 2, true, 1, 'd', 3, "Q7842S2_Img"},
    {"Q7842S21", 0, false, 2, true, 2, true, 1, 'c', 3, "Q7842S2_Img"},
    {"Q7842H10EI1", 1, false, 0, false, 2, true, 1, 'd', 48, "Q7842H1_Img"},
    {"Q7842H11EI1", 0, false, 0, false, 2, true, 1, 'd', 48, "Q7842H1_Img"},
};

// The array size fixes the entry count at nNumOfFirmware. NaplnPoleFW copies these into slots
// 1..18 in the same order.
const int32_t kFirmwareVersions[nNumOfFirmware] = {
    160, 170, 171, 172, 173, 174, 180, 181, 182, 183, 184, 185, 190, 191, 192, 193, 194, 195,
};

// One engineering unit: its code and a UTF-16 name, so names such as °C and µA need no encoding
// conversion.
struct TUnitRow {
    uint8_t code;
    const char16_t* name;
};

// Slots 1.. of the unit table, in slot order; slot 0 is unit 0, "none".
const TUnitRow kUnits[] = {
    {32, u"°C"},
    {33, u"°F"},
    {35, u"K"},
    {249, u"µA"},
    {39, u"mA"},
    {56, u"uSiemen"},
    {36, u"mV"},
    {58, u"V"},
    {37, u"Ohm"},
    {38, u"Hz"},
    {57, u"%"},
    {59, u"pH"},
    {11, u"Pa"},
    {12, u"kPa"},
    {124, u"MPa"},
    {6, u"psi"},
    {8, u"mbar"},
    {7, u"bar"},
    {14, u"atm"},
    {9, u"g/cm2"},
    {10, u"kg/cm2"},
    {4, u"mmH2O"},
    {5, u"mmHg"},
    {13, u"torr"},
    {49, u"mm"},
    {48, u"cm"},
    {45, u"m"},
    {44, u"ft"},
    {47, u"in"},
    {21, u"m/s"},
    {120, u"m/h"},
    {20, u"ft/s"},
    {43, u"m3"},
    {41, u"liter"},
    {40, u"gal"},
    {24, u"l/s"},
    {17, u"l/min"},
    {138, u"l/h"},
    {28, u"m3/s"},
    {131, u"m3/min"},
    {19, u"m3/h"},
    {29, u"m3/d"},
    {60, u"gram"},
    {61, u"kg"},
    {62, u"MetTon"},
    {63, u"lb"},
    {70, u"g/s"},
    {71, u"g/min"},
    {72, u"g/h"},
    {73, u"kg/s"},
    {74, u"kg/min"},
    {75, u"kg/h"},
    {76, u"kg/d"},
    {77, u"t/min"},
    {78, u"t/h"},
    {79, u"t/d"},
    {91, u"g/cm3"},
    {95, u"g/ml"},
    {97, u"g/l"},
    {92, u"kg/m3"},
    {96, u"kg/l"},
};

// The allowed input-range sets of the transmitter types.
TCodeSet RangeSet(char which)
{
    // Starts empty; a letter other than a..e returns an empty set, allowing no input range.
    TCodeSet set;
    switch (which) {
    // 'a' and 'd' share this list. 'a' ends with 29 codes; 'd' loses 85 below and keeps 28.
    case 'a':
    case 'd':
        set.AddRange(1, 7);
        set.AddRange(11, 15);
        set.AddRange(51, 59);
        set.Add(85);
        set.AddRange(91, 97);
        break;
    // Unlike 'a', this leaves out 5, the 51-59 block and 95; 'e' then also drops 85.
    case 'b':
    case 'e':
        set.AddRange(1, 4);
        set.AddRange(6, 7);
        set.AddRange(11, 15);
        set.Add(85);
        set.AddRange(91, 94);
        set.AddRange(96, 97);
        break;
    // Every code present in kInputRanges, including 71-82, which no other letter allows.
    case 'c':
        for (const TInputRangeRow& row : kInputRanges)
            set.Add(row.code);
        break;
    default:
        break;
    }
    // 85 is removed after the switch, so 'd' and 'e' are exactly 'a' and 'b' without it.
    if (which == 'd' || which == 'e')
        set.Remove(85);
    return set;
}

} // namespace

// These hand out the same fixed rows that the no-argument builders use, so callers can read them
// or pass them to the span overloads.
std::span<const TInputRangeRow> StandardInputRangeRows() { return kInputRanges; }
std::span<const TOutputRangeRow> StandardOutputRangeRows() { return kOutputRanges; }
std::span<const TTransmitterTypeRow> StandardTransmitterTypeRows() { return kTransmitterTypes; }

// Each builder replaces the contents of its own table, so calling this again rebuilds every table
// from the fixed rows.
void BuildModelTables()
{
    NaplnPolePripojeni();
    NaplnPoleRozsah();
    Fill_aOutRange();
    NaplnPoleTypu();
    NaplnPoleFW();
    NaplnPoleJednotek();
}

void NaplnPolePripojeni()
{
    // Clearing first leaves slot 0 and any code without a row as a default record with Code 0.
    for (TSensorConnectionRecord& record : SensorConnectionTable)
        record = TSensorConnectionRecord{};
    for (const TConnectionRow& row : kConnections) {
        TSensorConnectionRecord& record = SensorConnectionTable[row.code];
        // Code 3 gives the name "C3".
        const QString name = QStringLiteral("C%1").arg(row.code);
        record.Code = row.code;
        record.Name.SetText(name);
        record.Description.SetText(Described(name, row.text));
        record.LeadResShown = row.leadRes;
        record.TwoSensors = row.twoSensors;
        record.CjShown = row.coldJunction;
    }
}

void NaplnPoleRozsah() { NaplnPoleRozsah(kInputRanges); }

// The row count keeps rising past 36 even though extra rows are not stored, so the mismatch
// message also catches a surplus.
void NaplnPoleRozsah(std::span<const TInputRangeRow> rows)
{
    for (TInputRangeRecord& record : InputRangeTable)
        record = TInputRangeRecord{};
    int count = 0;
    for (const TInputRangeRow& row : rows) {
        ++count;
        if (count > nNumOfInpRange)
            continue;
        // The first row goes to slot 1; slot 0 stays empty, because the lookups treat index 0 as
        // none.
        TInputRangeRecord& record = InputRangeTable[count];
        // Zero-padded to two digits: code 5 gives "R05", code 51 gives "R51".
        const QString name = FormatC("R%02d", row.code);
        record.Code = row.code;
        record.Name.SetText(name);
        record.Description.SetText(Described(name, row.text));
        // Turns the 16-bit mask into the code set, for example 0x000E into {1, 2, 3}.
        for (int c = 0; c < 16; ++c)
            if (row.connections & (1u << c))
                record.AllowedConnections.Add(c);
        record.UnitCode = row.unit;
        record.Flags = row.flags;
        record.DisplayScale = row.scale;
        record.LinEditable = row.linEditable;
        record.LinXUnit = row.linXUnit;
        record.Customer = row.customer;
        record.DefaultConnection = row.defaultConnection;
        // Corrections and hystereses start at 0; both comparators switch at
        // the upper range value.
        record.Defaults = TRangeDefaults{
            .RangeLow = row.low, .RangeHigh = row.high, .CorrLow = 0, .CorrHigh = 0,
            .Damping = row.damping, .Comp1Level = row.high, .Comp1Hyst = 0,
            .Comp2Level = row.high, .Comp2Hyst = 0};
    }
    // Too few rows leave the remaining slots empty with Code 0; too many drop the surplus. Either
    // way the error box is shown, but the table stays usable.
    if (count != nNumOfInpRange)
        ShowCountMismatch("nNumOfInpRange");
}

void Fill_aOutRange() { Fill_aOutRange(kOutputRanges); }

void Fill_aOutRange(std::span<const TOutputRangeRow> rows)
{
    for (TOutputRangeRecord& record : aOutRange)
        record = TOutputRangeRecord{};
    for (const TOutputRangeRow& row : rows) {
        // An index outside 1..3 reports the count constant and skips the row. There is no count
        // check otherwise, so a missing index just leaves that slot at its default.
        if (row.index < 1 || row.index > nNumOfOutRange) {
            ShowCountMismatch("nNumOfOutRange");
            continue;
        }
        TOutputRangeRecord& record = aOutRange[row.index];
        // Copies every value, then overwrites the empty Name and Description carried by the row.
        record = row.values;
        // Index 2 gives "U02".
        record.Name.SetText(FormatC("U%02d", row.index));
        record.Description.SetText(ProgramText(row.text));
    }
}

void NaplnPoleTypu() { NaplnPoleTypu(kTransmitterTypes); }

void NaplnPoleTypu(std::span<const TTransmitterTypeRow> rows)
{
    for (TTransmitterTypeRecord& record : TransmitterTypeTable)
        record = TTransmitterTypeRecord{};
    int count = 0;
    for (const TTransmitterTypeRow& row : rows) {
        ++count;
        // Same counting scheme as the input ranges: the surplus is counted but not stored.
        if (count > nPocetTypu)
            continue;
        TTransmitterTypeRecord& record = TransmitterTypeTable[count];
        record.TypeCode.SetText(QString::fromLatin1(row.code));
        record.CjFormula = row.cjFormula;
        record.NoComparatorParams = row.noComparatorParams;
        record.AllowedRanges = RangeSet(row.rangeSet);
        record.RelayCount = row.relays;
        record.RelaysSignalErrors = row.relaysSignalErrors;
        record.ComparatorCount = row.comparators;
        record.ComparatorErrorState = row.comparatorErrorState;
        record.OutRangeIndex = row.outRange;
        record.Picture = QString::fromLatin1(row.picture);
        // Every type gets 11 as its default range code, whatever its row holds.
        record.DefaultRangeCode = 11;
        record.DefaultCompFlags = row.defaultCompFlags;
    }
    if (count != nPocetTypu)
        ShowCountMismatch("nPocetTypu");
}

void NaplnPoleFW()
{
    // Slot 0 holds 0, the number FirmwareVersionNumber also returns for an index it rejects.
    FirmwareVersionTable[0] = 0;
    for (int i = 0; i < nNumOfFirmware; ++i)
        FirmwareVersionTable[i + 1] = kFirmwareVersions[i];
}

void NaplnPoleJednotek()
{
    for (TEngineeringUnitRecord& record : EngineeringUnitTable)
        record = TEngineeringUnitRecord{};
    // Slot 0 is unit code 0 with the program's "none" text, which UnitName finds for code 0.
    EngineeringUnitTable[0].Code = 0;
    EngineeringUnitTable[0].Name.SetText(ProgramText(txNone));
    // Units take slots in kUnits order from 1, so a slot number is not the unit code (slot 1 holds
    // code 32).
    int slot = 1;
    for (const TUnitRow& row : kUnits) {
        EngineeringUnitTable[slot].Code = row.code;
        EngineeringUnitTable[slot].Name.SetText(QString::fromUtf16(row.name));
        ++slot;
    }
}

// Linear search with an exact text comparison; with duplicate codes the first slot wins, and 0
// means not found.
uint8_t TypeIndexByCode(const QString& code)
{
    for (int i = 1; i <= nPocetTypu; ++i)
        if (TransmitterTypeTable[i].TypeCode.Text() == code)
            return uint8_t(i);
    return 0;
}

// Code 0 never matches, even though empty slots hold Code 0, so the result for 0 is always 0.
uint8_t InputRangeIndexByCode(uint8_t code)
{
    for (int i = 1; i <= nNumOfInpRange; ++i)
        if (code != 0 && InputRangeTable[i].Code == code) // code 0 marks an empty row
            return uint8_t(i);
    return 0;
}

QString UnitName(uint8_t code)
{
    // Searches from slot 0 and skips records with an empty name, so an unknown code falls through
    // to the "none" text instead of an empty string.
    for (const TEngineeringUnitRecord& record : EngineeringUnitTable)
        if (record.Code == code && record.Name.Length() > 0)
            return record.Name.Text();
    return ProgramText(txNone);
}

const TTransmitterTypeRecord* TransmitterType(int typeIndex)
{
    // Index 0 and anything above 41 give nullptr, so callers must check before dereferencing.
    return typeIndex >= 1 && typeIndex <= nPocetTypu ? &TransmitterTypeTable[typeIndex] : nullptr;
}

const TInputRangeRecord* InputRange(int rangeIndex)
{
    return rangeIndex >= 1 && rangeIndex <= nNumOfInpRange ? &InputRangeTable[rangeIndex] : nullptr;
}

const TOutputRangeRecord* OutputRangeOfType(int typeIndex)
{
    const TTransmitterTypeRecord* type = TransmitterType(typeIndex);
    // Any OutRangeIndex outside 1..3 gives nullptr as well, though the builders fill it with 1..3.
    if (!type || type->OutRangeIndex < 1 || type->OutRangeIndex > nNumOfOutRange)
        return nullptr;
    return &aOutRange[type->OutRangeIndex];
}

int32_t FirmwareVersionNumber(int firmwareIndex)
{
    // 0 outside 1..18, the same value slot 0 holds.
    return firmwareIndex >= 1 && firmwareIndex <= nNumOfFirmware ? FirmwareVersionTable[firmwareIndex] : 0;
}

void TakeDefaultValues(TConfigRecord& r, const TRangeDefaults& d)
{
    // Copies only the range, correction, damping and comparator fields; every other ConfigRecord
    // field keeps its value.
    r.RangeLow = d.RangeLow;
    r.RangeHigh = d.RangeHigh;
    r.CorrLow = d.CorrLow;
    r.CorrHigh = d.CorrHigh;
    r.Damping = d.Damping;
    r.Comp1Level = d.Comp1Level;
    r.Comp1Hyst = d.Comp1Hyst;
    r.Comp2Level = d.Comp2Level;
    r.Comp2Hyst = d.Comp2Hyst;
}
