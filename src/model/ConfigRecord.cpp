/*
 * Turns TConfigRecord into its 679-byte image and back. A single Transfer routine walks every
 * field for both directions, so reading and writing use the same field list. Each field's offset
 * comes from kLayout, and numbers are copied as they lie in memory, which is why little-endian
 * byte order is required. Texts are stored as a count byte followed by all N character bytes, so
 * the unused characters survive a round trip.
 */
#include "model/ConfigRecord.h"
#include "platform/Cp1250.h"

#include <bit>
#include <cstring>

static_assert(std::endian::native == std::endian::little,
              "the record is copied to and from little-endian bytes as it lies in memory");

template <int N>
QString TShortText<N>::Text() const
{
    // Only the first Length() bytes are decoded. A Count above N is read as N.
    return DecodeCp1250(Bytes());
}

template <int N>
void TShortText<N>::SetBytes(const QByteArray& bytes)
{
    const int n = bytes.size() > N ? N : int(bytes.size());
    // Clearing the whole buffer first means a shorter text leaves no old characters behind. Two
    // records that got the same text therefore compare equal byte for byte.
    Chars.fill(0);
    std::memcpy(Chars.data(), bytes.constData(), size_t(n));
    Count = uint8_t(n);
}

template <int N>
void TShortText<N>::SetText(const QString& text)
{
    SetBytes(EncodeCp1250(text));
}

// These are the text capacities that have code generated here. Using TShortText with any other N
// needs its own line.
template struct TShortText<2>;
template struct TShortText<3>;
template struct TShortText<10>;
template struct TShortText<16>;
template struct TShortText<32>;
template struct TShortText<100>;

namespace {
using F = TConfigField;

// The table is indexed by the TConfigField value, so its entries must stay in enum order even
// though the offsets do not: CompFlags is listed seventh but lies at 110. Each text takes N+1
// bytes, and the last field ends at 678+1 = 679.
constexpr std::array<TFieldPlace, int(F::Count_)> kLayout = {{
    {F::Magic, 0, 11},         {F::RangeLow, 11, 8},      {F::RangeHigh, 19, 8},
    {F::CorrLow, 27, 8},       {F::CorrHigh, 35, 8},      {F::Damping, 43, 8},
    {F::CompFlags, 110, 1},    {F::Comp1Level, 51, 8},    {F::Comp1Hyst, 59, 8},
    {F::Comp2Level, 67, 8},    {F::Comp2Hyst, 75, 8},     {F::RangeCode, 107, 1},
    {F::ConnCode, 108, 1},     {F::Flags, 109, 1},        {F::LeadRes1, 83, 8},
    {F::LeadRes2, 91, 8},      {F::CjTemp, 99, 8},        {F::CjPoly, 111, 32},
    {F::LinCoef, 143, 288},    {F::DisplayScale, 431, 8}, {F::UnitCode, 439, 1},
    {F::AddrParity, 440, 1},   {F::BaudCode, 441, 1},     {F::SerialNumber, 442, 4},
    {F::ChangeDate, 446, 8},   {F::Manufacturer, 454, 33}, {F::IdentText, 487, 33},
    {F::ManufDate, 520, 33},   {F::UserNote, 553, 33},    {F::WorkingTime, 586, 4},
    {F::SatCodes, 590, 4},     {F::ErrCodes, 594, 4},     {F::CodeCubic, 598, 32},
    {F::OutValues, 630, 32},   {F::OutGain, 662, 8},      {F::OutOffset, 670, 8},
    {F::InputFilter, 678, 1},
}};

constexpr int Offset(F field)
{
    return kLayout[size_t(field)].offset;
}

// Copies between the struct and the byte image in one direction; `toBytes`
// chooses which. Texts go through their count byte and character bytes.
template <typename T>
void Move(bool toBytes, uint8_t* image, F field, T& value)
{
    // The number of bytes copied is sizeof(T), not the size in kLayout, so the two must agree. For
    // example LinCoef is 4×9 doubles = 288 bytes.
    static_assert(std::is_trivially_copyable_v<T>);
    uint8_t* place = image + Offset(field);
    if (toBytes)
        std::memcpy(place, &value, sizeof(T));
    else
        std::memcpy(&value, place, sizeof(T));
}

template <int N>
void MoveText(bool toBytes, uint8_t* image, F field, TShortText<N>& text)
{
    uint8_t* place = image + Offset(field);
    if (toBytes) {
        place[0] = text.Count;
        std::memcpy(place + 1, text.Chars.data(), N);
    } else {
        // A count byte above N is clamped on reading. All N character bytes are still copied, so
        // the bytes behind the text are kept.
        text.Count = place[0] > N ? uint8_t(N) : place[0];
        std::memcpy(text.Chars.data(), place + 1, N);
    }
}

// Each call addresses only its own offset, so the order of the calls does not matter. A field left
// out here would be neither written nor read.
void Transfer(bool toBytes, uint8_t* image, TConfigRecord& r)
{
    MoveText(toBytes, image, F::Magic, r.Magic);
    Move(toBytes, image, F::RangeLow, r.RangeLow);
    Move(toBytes, image, F::RangeHigh, r.RangeHigh);
    Move(toBytes, image, F::CorrLow, r.CorrLow);
    Move(toBytes, image, F::CorrHigh, r.CorrHigh);
    Move(toBytes, image, F::Damping, r.Damping);
    Move(toBytes, image, F::Comp1Level, r.Comp1Level);
    Move(toBytes, image, F::Comp1Hyst, r.Comp1Hyst);
    Move(toBytes, image, F::Comp2Level, r.Comp2Level);
    Move(toBytes, image, F::Comp2Hyst, r.Comp2Hyst);
    Move(toBytes, image, F::LeadRes1, r.LeadRes1);
    Move(toBytes, image, F::LeadRes2, r.LeadRes2);
    Move(toBytes, image, F::CjTemp, r.CjTemp);
    Move(toBytes, image, F::RangeCode, r.RangeCode);
    Move(toBytes, image, F::ConnCode, r.ConnCode);
    Move(toBytes, image, F::Flags, r.Flags);
    Move(toBytes, image, F::CompFlags, r.CompFlags);
    Move(toBytes, image, F::CjPoly, r.CjPoly);
    Move(toBytes, image, F::LinCoef, r.LinCoef);
    Move(toBytes, image, F::DisplayScale, r.DisplayScale);
    Move(toBytes, image, F::UnitCode, r.UnitCode);
    Move(toBytes, image, F::AddrParity, r.AddrParity);
    Move(toBytes, image, F::BaudCode, r.BaudCode);
    Move(toBytes, image, F::SerialNumber, r.SerialNumber);
    Move(toBytes, image, F::ChangeDate, r.ChangeDate);
    MoveText(toBytes, image, F::Manufacturer, r.Manufacturer);
    MoveText(toBytes, image, F::IdentText, r.IdentText);
    MoveText(toBytes, image, F::ManufDate, r.ManufDate);
    MoveText(toBytes, image, F::UserNote, r.UserNote);
    Move(toBytes, image, F::WorkingTime, r.WorkingTime);
    Move(toBytes, image, F::SatCodes, r.SatCodes);
    Move(toBytes, image, F::ErrCodes, r.ErrCodes);
    Move(toBytes, image, F::CodeCubic, r.CodeCubic);
    Move(toBytes, image, F::OutValues, r.OutValues);
    Move(toBytes, image, F::OutGain, r.OutGain);
    Move(toBytes, image, F::OutOffset, r.OutOffset);
    Move(toBytes, image, F::InputFilter, r.InputFilter);
}
} // namespace

const std::array<TFieldPlace, int(TConfigField::Count_)>& CurrentRecordLayout()
{
    return kLayout;
}

TConfigRecord::Bytes TConfigRecord::ToBytes() const
{
    Bytes image{};
    // Transfer only reads the record when toBytes is true, so the const_cast changes nothing.
    Transfer(true, image.data(), const_cast<TConfigRecord&>(*this));
    return image;
}

TConfigRecord TConfigRecord::FromBytes(const Bytes& bytes)
{
    TConfigRecord record;
    // A local copy is made because Transfer takes a writable byte pointer for both directions.
    Bytes image = bytes;
    Transfer(false, image.data(), record);
    return record;
}
