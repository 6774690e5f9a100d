/*
 * Keeps a simulated transmitter's parameters in a map from number to data type, writability and
 * value bytes per element, and builds their start values from a profile. Every typed setter turns
 * its value into bytes and goes through SetBytes, which fits them to the size of the parameter's
 * data type; every typed getter reads element bytes back through Bytes. SimDefaultParameters
 * Defines each parameter the firmware has before setting it, since setting an undefined number
 * does nothing. One table of profile factories is walked both to list names and to look a profile
 * up.
 */
#include "SimParameters.h"

#include "SimFrames.h"
#include "model/Definice.h"
#include "model/Konverze.h"
#include "model/LinTabulky.h"
#include "model/ModelTables.h"

using namespace SimFrame;

namespace {
// Noise of the cold-junction voltage by read, in V: it cancels over a cycle.
constexpr int SimCjNoiseCycle = 5;
// The five values sum to zero (0.001 - 0.0004 + 0.0008 - 0.0006 - 0.0008), so the mean of any five
// consecutive reads equals the voltage without noise.
constexpr double SimCjNoise[SimCjNoiseCycle] = {0.001, -0.0004, 0.0008, -0.0006, -0.0008};
} // namespace

// The display scale of an input range as the factory sets it (10 for a
// range the tables do not know).
double SimDisplayScale(uint8_t rangeCode)
{
    // The first row carrying the code wins.
    for (const TInputRangeRow& row : StandardInputRangeRows())
        if (row.code == rangeCode)
            return row.scale;
    return 10.0;
}

double SimCjCurrent()
{
    return 0.0005;
}

double SimCjOffset()
{
    return 0.05;
}

// The type code is the identification text before its first comma, cut again at any semicolon and
// trimmed: "Q7842L50,verze 1,90" gives "Q7842L50". A code found in no transmitter-type row gives
// 0.
int SimCjFormula(const TSimProfile& profile)
{
    const QByteArray code = profile.IdentText.left(profile.IdentText.indexOf(',')).split(';').front().trimmed();
    for (const TTransmitterTypeRow& row : StandardTransmitterTypeRows())
        if (code == row.code)
            return row.cjFormula;
    return 0;
}

double SimCjVoltage(const TSimProfile& profile, int read)
{
    // A negative read adds no noise; otherwise reads 0 to 4, 5 to 9 and so on each walk the whole
    // noise cycle.
    const double noise = read >= 0 ? SimCjNoise[read % SimCjNoiseCycle] : 0.0;
    const double voltage = Pt1000Resistance(profile.CjMeasured) * SimCjCurrent() + noise;
    // Formula 0, whether the byte is clear or the type is unknown, puts the 0.05 V offset into the
    // reported voltage; any other formula leaves it out.
    return SimCjFormula(profile) != 0 ? voltage : voltage + SimCjOffset();
}

// Define and SetBytes both size elements by this, so a type it does not know stores empty
// elements.
int SimValueSize(uint8_t dataType)
{
    switch (dataType) {
    case sdInt16: return 2;
    case sdInt32:
    case sdFloat: return 4;
    case sdText:
    case sdFloats: return 16;
    default: return 0;
    }
}

// Replaces any earlier definition whole, so values set before a redefinition are lost. Elements 0
// to elementCount-1 start as zero bytes; a count of 0 leaves no elements, and reads give empty
// bytes until SetBytes creates one.
void TSimParameters::Define(int number, uint8_t dataType, bool writable, int elementCount)
{
    TSimParameter p;
    p.DataType = dataType;
    p.Writable = writable;
    for (int i = 0; i < elementCount; ++i)
        p.Elements[i] = QByteArray(SimValueSize(dataType), '\0');
    params_[number] = p;
}

void TSimParameters::Remove(int number)
{
    params_.erase(number);
}

// The pointer refers into the map's node and stays usable until that number is removed.
const TSimParameter* TSimParameters::Find(int number) const
{
    auto it = params_.find(number);
    return it == params_.end() ? nullptr : &it->second;
}

TSimParameter* TSimParameters::Find(int number)
{
    auto it = params_.find(number);
    return it == params_.end() ? nullptr : &it->second;
}

// Ascending order, because the map is ordered by number.
QList<int> TSimParameters::Numbers() const
{
    QList<int> numbers;
    for (const auto& [n, p] : params_)
        numbers.append(n);
    return numbers;
}

// Empty both for an undefined parameter and for an index that was never defined or set.
QByteArray TSimParameters::Bytes(int number, int index) const
{
    const TSimParameter* p = Find(number);
    if (!p)
        return {};
    auto it = p->Elements.find(index);
    return it == p->Elements.end() ? QByteArray() : it->second;
}

// Writes to an undefined parameter are dropped; a new index creates its element. Bytes are cut or
// padded with NULs to the type's size: "itter" in a text element becomes 16 bytes, and four bytes
// given to a 16-bit parameter keep only the first two.
void TSimParameters::SetBytes(int number, int index, const QByteArray& bytes)
{
    TSimParameter* p = Find(number);
    if (!p)
        return;
    QByteArray v = bytes.left(SimValueSize(p->DataType));
    v.append(QByteArray(SimValueSize(p->DataType) - int(v.size()), '\0'));
    p->Elements[index] = v;
}

// Only element 0 is read. Four bytes go through qint32, so all bits set reads as -1, while two
// bytes stay 0 to 65535; texts, float groups and missing parameters give 0.
qint64 TSimParameters::Int(int number) const
{
    const QByteArray b = Bytes(number);
    if (b.size() == 2)
        return U16At(b, 0);
    if (b.size() == 4)
        return qint32(U32At(b, 0));
    return 0;
}

// A 16-bit parameter gets the low 16 bits, so -1 is stored as the pattern 0xFFFF; any other type
// gets 32 bits, which SetBytes then fits to its size.
void TSimParameters::SetInt(int number, qint64 value)
{
    QByteArray b;
    const TSimParameter* p = Find(number);
    if (p && p->DataType == sdInt16)
        PutU16(b, unsigned(value) & 0xFFFF);
    else
        PutU32(b, quint32(value));
    SetBytes(number, 0, b);
}

// An element 0 that is not four bytes decodes as pattern 0.
double TSimParameters::Float(int number) const
{
    return PatternValue(Pattern(number));
}

quint32 TSimParameters::Pattern(int number) const
{
    const QByteArray b = Bytes(number);
    return b.size() == 4 ? U32At(b, 0) : 0;
}

void TSimParameters::SetFloat(int number, double value)
{
    SetPattern(number, FloatPattern(value));
}

void TSimParameters::SetPattern(int number, quint32 pattern)
{
    QByteArray b;
    PutU32(b, pattern);
    SetBytes(number, 0, b);
}

// The bytes carry degree 3 first: bytes 0 to 3 are element 3 and bytes 12 to 15 element 0. An
// element that is not 16 bytes reads as four zeros.
std::array<double, 4> TSimParameters::Floats(int number, int index) const
{
    std::array<double, 4> v{};
    const QByteArray b = Bytes(number, index);
    if (b.size() == 16)
        for (int k = 0; k < 4; ++k)
            v[k] = PatternValue(U32At(b, 4 * (3 - k)));
    return v;
}

// Writing k from 3 down to 0 gives the byte order that Floats reads back.
void TSimParameters::SetFloats(int number, int index, const std::array<double, 4>& values)
{
    QByteArray b;
    for (int k = 3; k >= 0; --k)
        PutU32(b, FloatPattern(values[k]));
    SetBytes(number, index, b);
}

QByteArray TSimParameters::Text(int number, int index) const
{
    return Bytes(number, index);
}

void TSimParameters::SetText(int number, int index, const QByteArray& text)
{
    SetBytes(number, index, text);
}

// Both 16-byte elements, padding included, so the result is 32 bytes when both exist.
QByteArray TSimParameters::LongText(int number, int firstIndex) const
{
    return Text(number, firstIndex) + Text(number, firstIndex + 1);
}

// "Simulated transmitter" (21 characters) is stored as "Simulated transm" and "itter" padded with
// 11 NULs; characters past 32 are dropped.
void TSimParameters::SetLongText(int number, int firstIndex, const QByteArray& text)
{
    SetText(number, firstIndex, text.left(16));
    SetText(number, firstIndex + 1, text.mid(16, 16));
}

TSimParameters SimDefaultParameters(const TSimProfile& profile, int address)
{
    // Below firmware 170 the connection code is stored 0-based, parameters 3, 4 and 5 hold gain,
    // offset and encoded damping, and 200 counts tens of seconds.
    const int fw = profile.Firmware;
    const bool old = fw < 170;
    TSimParameters p;

    // The measurement and its status.
    p.Define(0, sdFloat, false);
    p.SetFloat(0, 25.5);
    p.Define(215, sdInt16, false);
    p.Define(220, sdFloat, true);
    p.SetFloat(220, -200.0); // output test off
    if (fw >= 190)
        p.Define(30, sdFloat, false); // computed when read
    // Cold-junction measurement (210 is given its value when it is read).
    p.Define(210, sdFloat, false);
    // Read -1 stores the voltage without noise as the start value.
    p.SetFloat(210, SimCjVoltage(profile, -1));
    p.Define(211, sdFloat, false);
    p.SetFloat(211, SimCjOffset());
    p.Define(213, sdFloat, false);
    p.SetFloat(213, SimCjCurrent());

    // Identification.
    p.Define(101, sdInt32, false);
    p.SetInt(101, profile.SerialNumber);
    p.Define(110, sdInt16, true);
    p.SetInt(110, profile.RangeCode);
    p.Define(111, sdInt16, true);
    p.SetInt(111, profile.Flags);
    p.Define(120, sdText, false, 6);
    p.SetLongText(120, 0, "Simulated transmitter");
    p.SetLongText(120, 2, profile.IdentText);
    p.SetLongText(120, 4, "15.3.2021 10:20:30");
    p.Define(121, sdText, true, 2);

    // Input.
    p.Define(112, sdInt16, true);
    // With the default ConnCode 3, firmware 1.60 stores 2 and newer firmware 3.
    p.SetInt(112, old ? profile.ConnCode - 1 : profile.ConnCode);
    p.Define(55, sdFloat, true);
    p.SetFloat(55, SimDisplayScale(profile.RangeCode));
    // The factory linearisation of its input range, as a transmitter leaves
    // the works with (element k is the value of degree k).
    SelectStdLinTable(profile.RangeCode);
    p.Define(50, sdFloats, true, 9);
    // Each of the nine rows of StdLinWork.Table, filled by SelectStdLinTable just above for this
    // range, becomes one element; reversing the row makes SetFloats write t[0] first, so the
    // stored bytes follow the table's own order.
    for (int row = 0; row <= 8; ++row) {
        const double* t = StdLinWork.Table[row];
        p.SetFloats(50, row, {t[3], t[2], t[1], t[0]});
    }
    p.Define(51, sdInt16, true);
    p.SetInt(51, 32); // degC
    for (int n : {1, 2, 3, 4, 5})
        p.Define(n, sdFloat, true);
    p.SetFloat(1, -200.0);
    p.SetFloat(2, 1050.0); // span
    if (old) {
        // Gain and offset in place of the corrections, damping encoded.
        p.SetFloat(3, 1.0);
        p.SetFloat(4, 0.0);
        // Stores (4.0 - 0.5) * 2.312 = 8.092, where newer firmware stores 4.0 plainly.
        p.SetFloat(5, (4.0 - 0.5) * 2.312);
    } else {
        p.SetFloat(5, 4.0);
    }
    p.Define(113, sdInt16, true);
    // Without comparators 113 is 0 and 90, 91, 95 and 96 stay undefined.
    p.SetInt(113, profile.Comparators ? profile.CompFlags : 0);
    if (profile.Comparators) {
        for (int n : {90, 91, 95, 96})
            p.Define(n, sdFloat, true);
        p.SetFloat(90, 850.0);
        p.SetFloat(95, 850.0);
    }
    p.Define(70, sdFloats, true);
    // Read after SelectStdLinTable, like the rows of 50.
    const double* cj = StdLinWork.CjPoly;
    p.SetFloats(70, 0, {cj[3], cj[2], cj[1], cj[0]});
    p.Define(71, sdFloat, true);
    p.Define(72, sdFloat, true);
    p.SetFloat(72, Pt1000Resistance(profile.CjConstant));
    if (fw >= 190)
        p.Define(73, sdFloat, true);
    if (fw >= 191)
        p.Define(114, sdInt16, true);

    // Communication settings: kept, applied only when the transmitter restarts.
    p.Define(150, sdInt16, true);
    // Only the address's low five bits are kept: address 5 stores 0xC5.
    p.SetInt(150, 0xC0 | (address & 0x1F));
    p.Define(151, sdInt16, true);
    p.SetInt(151, 15);

    // Output.
    if (fw >= 181 && fw <= 189) {
        p.Define(160, sdFloats, false);
        p.SetFloats(160, 0, {8000.0, 40000.0, 0.0, 0.0});
        // Rounds to nearest: with the default OutValues, 161 holds 7500 (from -0.0125) | 49250
        // (from 1.03125) << 16 and 162 holds 6750 | 53000 << 16.
        const auto code = [](double r) { return quint32(8000.0 + 40000.0 * r + 0.5); };
        const auto& o = profile.OutValues;
        p.Define(161, sdInt32, true);
        p.SetInt(161, code(o[3]) | (code(o[2]) << 16));
        p.Define(162, sdInt32, true);
        p.SetInt(162, code(o[1]) | (code(o[0]) << 16));
    }
    if (fw >= 190) {
        p.Define(163, sdFloat, true);
        p.SetFloat(163, 1.0);
        p.Define(164, sdFloat, true);
        p.Define(165, sdFloats, true);
        // Firmware 1.90 and later keeps the four range-relative values as floats directly.
        p.SetFloats(165, 0, profile.OutValues);
    }

    p.Define(100, sdFloat, true);
    p.SetFloat(100, 45000.5);
    p.Define(200, sdInt32, false);
    // 100 h is 360000 s.
    p.SetInt(200, old ? 36000 : 360000); // 100 h; tens of seconds on old firmware
    return p;
}

namespace {
// Fields not set here keep TSimProfile's defaults.
TSimProfile MakeProfile(const char* name, const char* ident, int firmware, bool comparators, uint8_t compFlags)
{
    TSimProfile p;
    p.Name = name;
    p.IdentText = ident;
    p.Firmware = firmware;
    p.Comparators = comparators;
    p.CompFlags = compFlags;
    return p;
}
} // namespace

TSimProfile SimProfileFw160() { return MakeProfile("fw160", "Q7731H10,firmware 1.60", 160, false, 0); }
TSimProfile SimProfileFw174() { return MakeProfile("fw174", "Q7842L20,firmware 1.74", 174, true, 3); }
TSimProfile SimProfileFw185() { return MakeProfile("fw185", "Q7842L21,FW 1.85", 185, true, 3); }
TSimProfile SimProfileFw191() { return MakeProfile("fw191", "Q7731H10,firmware 1.91", 191, false, 0); }
TSimProfile SimProfileFw195() { return MakeProfile("fw195", "Q7842S21;firmware 1.95", 195, true, 3); }
TSimProfile SimProfileNoComparators() { return MakeProfile("nocomp", "Q7731L20,firmware 1.91", 191, false, 0); }
TSimProfile SimProfileUnknownType() { return MakeProfile("unknowntype", "Q7842Z99,firmware 1.95", 195, true, 3); }
TSimProfile SimProfileUnlistedFirmware() { return MakeProfile("unlistedfw", "Q7842L21,FW 2.00", 200, true, 3); }

TSimProfile SimProfileFw190()
{
    TSimProfile p = MakeProfile("fw190", "Q7842L50,verze 1,90", 190, true, 48);
    p.OutValues = {1.1, 0.0, 1.025, 0.0}; // 0 to 10 V output
    return p;
}

TSimProfile SimProfileWriteMark()
{
    TSimProfile p = MakeProfile("writemark", "Q7842L21,firmware 1.95", 195, true, 3);
    p.Flags = 0x51 | 0x20;
    return p;
}

TSimProfile SimProfileUnknownRange()
{
    TSimProfile p = MakeProfile("unknownrange", "Q7842L21,firmware 1.95", 195, true, 3);
    p.RangeCode = 60;
    return p;
}

TSimProfile SimProfileFw190C6()
{
    // Built on the fw190 profile, so it keeps that identification and OutValues and changes only
    // the fields below.
    TSimProfile p = SimProfileFw190();
    p.Name = "fw190c6";
    p.RangeCode = 52;
    p.Flags = 0x40; // the range's: whole degrees
    p.ConnCode = 6;
    p.CjConstant = 20.0;
    return p;
}

TSimProfile SimProfileFw190C7a()
{
    TSimProfile p = SimProfileFw190();
    p.Name = "fw190c7a";
    p.IdentText = "Q7842L51,verze 1,90";
    p.RangeCode = 52;
    p.Flags = 0x40;
    p.ConnCode = 7;
    p.CjMeasured = 23.4;
    return p;
}

TSimProfile SimProfileFw190C7b()
{
    // Differs from fw190c7a only in the type code of its identification, which is what
    // SimCjFormula reads, so the pair covers both ways 210 is reported.
    TSimProfile p = SimProfileFw190C7a();
    p.Name = "fw190c7b";
    p.IdentText = "Q7842L50,verze 1,90";
    return p;
}

namespace {
using Factory = TSimProfile (*)();
// This order is the order SimProfileNames reports and the order lookups try.
const std::array<Factory, 14> Factories = {
    SimProfileFw160, SimProfileFw174, SimProfileFw185, SimProfileFw190,
    SimProfileFw191, SimProfileFw195, SimProfileNoComparators, SimProfileWriteMark,
    SimProfileUnknownType, SimProfileUnlistedFirmware, SimProfileUnknownRange,
    SimProfileFw190C6, SimProfileFw190C7a, SimProfileFw190C7b,
};
} // namespace

// Builds every profile only to read its name.
QStringList SimProfileNames()
{
    QStringList names;
    for (Factory f : Factories)
        names.append(f().Name);
    return names;
}

// Names compare without case, so "FW191" finds fw191; the first match in table order wins and an
// unknown name gives nullopt.
std::optional<TSimProfile> SimProfileByName(const QString& name)
{
    for (Factory f : Factories) {
        TSimProfile p = f();
        if (p.Name.compare(name, Qt::CaseInsensitive) == 0)
            return p;
    }
    return std::nullopt;
}
