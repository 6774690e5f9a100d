#pragma once
// The transmitter configuration record. In memory it is a plain struct; on
// disk (and as the body of a current-version configuration file) it is exactly
// 679 packed little-endian bytes, produced and read by ToBytes/FromBytes.

#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>

// A length-prefixed text of at most N single-byte Windows-1250 characters: a
// count byte and N character bytes, of which only the first Count matter. The
// bytes behind them are kept so that a record round-trips byte for byte.
template <int N>
struct TShortText {
    static constexpr int Capacity = N;
    uint8_t Count = 0;
    std::array<uint8_t, N> Chars{};

    int Length() const { return Count > N ? N : Count; }
    QByteArray Bytes() const { return QByteArray(reinterpret_cast<const char*>(Chars.data()), Length()); }
    QString Text() const;                  // decoded from Windows-1250
    void SetBytes(const QByteArray& bytes); // truncated to N
    void SetText(const QString& text);      // encoded to Windows-1250, truncated to N
    bool operator==(const TShortText&) const = default;
};

struct TConfigRecord {
    static constexpr int Size = 679;

    TShortText<10> Magic;
    double RangeLow = 0;
    double RangeHigh = 0;
    double CorrLow = 0;
    double CorrHigh = 0;
    double Damping = 0;
    double Comp1Level = 0;
    double Comp1Hyst = 0;
    double Comp2Level = 0;
    double Comp2Hyst = 0;
    double LeadRes1 = 0;
    double LeadRes2 = 0;
    double CjTemp = 0;
    uint8_t RangeCode = 0;
    uint8_t ConnCode = 0;
    uint8_t Flags = 0;
    uint8_t CompFlags = 0;
    double CjPoly[4] = {};       // coefficient of degree k
    double LinCoef[4][9] = {};   // [degree k][segment s]; s = 0 holds the span: k 0 end Y, 1 start Y, 2 end X, 3 start X
    double DisplayScale = 0;
    uint8_t UnitCode = 0;
    uint8_t AddrParity = 0;
    uint8_t BaudCode = 0;
    int32_t SerialNumber = 0;
    double ChangeDate = 0;
    TShortText<32> Manufacturer;
    TShortText<32> IdentText;
    TShortText<32> ManufDate;
    TShortText<32> UserNote;
    int32_t WorkingTime = 0;
    uint32_t SatCodes = 0;
    uint32_t ErrCodes = 0;
    double CodeCubic[4] = {};
    double OutValues[4] = {};    // upper error, lower error, upper saturation, lower saturation
    double OutGain = 0;
    double OutOffset = 0;
    uint8_t InputFilter = 0;

    using Bytes = std::array<uint8_t, Size>;
    Bytes ToBytes() const;
    // Reads the 679-byte layout; text count bytes above a field's capacity are
    // clamped to it.
    static TConfigRecord FromBytes(const Bytes& bytes);

    bool operator==(const TConfigRecord& other) const { return ToBytes() == other.ToBytes(); }
};

// Where each field of the 679-byte layout starts; the older file layouts
// address the same fields in another order.
enum class TConfigField {
    Magic, RangeLow, RangeHigh, CorrLow, CorrHigh, Damping, CompFlags,
    Comp1Level, Comp1Hyst, Comp2Level, Comp2Hyst, RangeCode, ConnCode, Flags,
    LeadRes1, LeadRes2, CjTemp, CjPoly, LinCoef, DisplayScale, UnitCode,
    AddrParity, BaudCode, SerialNumber, ChangeDate, Manufacturer, IdentText,
    ManufDate, UserNote, WorkingTime, SatCodes, ErrCodes, CodeCubic, OutValues,
    OutGain, OutOffset, InputFilter, Count_
};

struct TFieldPlace {
    TConfigField field;
    int offset;
    int size;
};

// All fields with their offset and size in the current record, in field order.
const std::array<TFieldPlace, int(TConfigField::Count_)>& CurrentRecordLayout();
