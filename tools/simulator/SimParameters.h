#pragma once
// What a simulated transmitter stores: its parameters, each with its data
// type and its value bytes as they travel, and the profiles that decide which
// parameters a transmitter has and what they hold when it is made.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <map>
#include <optional>

// Data types of the link.
enum TSimDataType : uint8_t {
    sdInt16 = 0,
    sdInt32 = 1,
    sdFloat = 2,
    sdText = 33,   // 16 text bytes per element
    sdFloats = 34, // four floats per element
};

struct TSimParameter {
    uint8_t DataType = sdInt16;
    bool Writable = true;
    // Value bytes by element (start index of the request): 2 bytes for a
    // 16-bit integer, 4 for a 32-bit integer or a float, 16 for the others.
    std::map<int, QByteArray> Elements;
};

int SimValueSize(uint8_t dataType); // 0 for a type the transmitter does not know

class TSimParameters {
public:
    // Adds (or redefines) a parameter with zero values in elements 0..count-1.
    void Define(int number, uint8_t dataType, bool writable, int elementCount = 1);
    void Remove(int number);
    bool Has(int number) const { return params_.count(number) != 0; }
    const TSimParameter* Find(int number) const;
    TSimParameter* Find(int number);
    QList<int> Numbers() const;

    // Raw value bytes of one element; empty when there is no such element.
    QByteArray Bytes(int number, int index = 0) const;
    void SetBytes(int number, int index, const QByteArray& bytes);

    // 16-bit parameters read unsigned, 32-bit ones signed.
    qint64 Int(int number) const;
    void SetInt(int number, qint64 value);
    double Float(int number) const;
    quint32 Pattern(int number) const;
    void SetFloat(int number, double value);
    void SetPattern(int number, quint32 pattern);
    // Element k is the value of degree k (wire order is 3, 2, 1, 0).
    std::array<double, 4> Floats(int number, int index = 0) const;
    void SetFloats(int number, int index, const std::array<double, 4>& values);
    // 16 bytes, padded with NULs.
    QByteArray Text(int number, int index) const;
    void SetText(int number, int index, const QByteArray& text);
    // A 32-character text kept in two elements, index and index + 1.
    QByteArray LongText(int number, int firstIndex) const;
    void SetLongText(int number, int firstIndex, const QByteArray& text);

private:
    std::map<int, TSimParameter> params_;
};

// A kind of transmitter: its identification and the values it starts with.
struct TSimProfile {
    QString Name;
    QByteArray IdentText;          // at most 32 characters
    int Firmware = 191;            // version number x 100; decides which parameters exist
    bool Comparators = true;       // the type has limit comparators (90, 91, 95, 96)
    int32_t SerialNumber = 1234567;
    uint8_t RangeCode = 11;
    uint8_t Flags = 0x51;
    uint8_t ConnCode = 3;          // 1-based; the transmitter keeps it 0-based below firmware 170
    uint8_t CompFlags = 0;
    // Range-relative upper error, lower error, upper and lower saturation.
    std::array<double, 4> OutValues{1.125, -0.03125, 1.03125, -0.0125};
    // The cold junction of a thermocouple, in degC: the constant temperature
    // kept in 72 (connection C6) and the one that 210, 211 and 213 measure
    // (connection C7).
    double CjConstant = 25.0;
    double CjMeasured = 25.0;
};

// The parameters a transmitter of this profile has, with their start values.
TSimParameters SimDefaultParameters(const TSimProfile& profile, int address);

// The cold-junction measurement: a Pt1000 fed with the current that 213
// reports (A), 210 the voltage across it (V), 211 the offset of the
// voltage measurement. Types whose cold-junction formula byte is clear report
// 210 with the offset in it, the others without. Every read of 210 carries
// noise that cancels over five reads in a row; `read` counts the reads (-1:
// the value without noise).
double SimCjVoltage(const TSimProfile& profile, int read);
double SimCjOffset();
double SimCjCurrent();
// The type's cold-junction formula byte, from the type code the
// identification text begins with (0 for a type the tables do not know).
int SimCjFormula(const TSimProfile& profile);

// Profiles by name, for tests and the command line.
TSimProfile SimProfileFw160();      // Q7731H10, firmware 1.60, old encodings
TSimProfile SimProfileFw174();      // Q7842L20, comparators and relays
TSimProfile SimProfileFw185();      // Q7842L21, output calibration by DAC codes
TSimProfile SimProfileFw190();      // Q7842L50, voltage output, no input filter
TSimProfile SimProfileFw191();      // Q7731H10, no comparators, input filter
TSimProfile SimProfileFw195();      // Q7842S21, fixed input range
TSimProfile SimProfileNoComparators();
TSimProfile SimProfileWriteMark();  // flags bit 5 set: an unfinished write
TSimProfile SimProfileUnknownType();
TSimProfile SimProfileUnlistedFirmware();
TSimProfile SimProfileUnknownRange();
// Thermocouple K transmitters of firmware 1.90: C6 (constant cold junction
// at 20 degC), C7 on a type whose cold-junction formula byte is clear
// (Q7842L51) and C7 on one where it is set (Q7842L50), both measuring about
// 23.4 degC.
TSimProfile SimProfileFw190C6();
TSimProfile SimProfileFw190C7a();
TSimProfile SimProfileFw190C7b();

QStringList SimProfileNames();
std::optional<TSimProfile> SimProfileByName(const QString& name);
