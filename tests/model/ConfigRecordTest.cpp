/*
 * Checks the 679-byte image that TConfigRecord converts to and from with ToBytes and FromBytes,
 * and the Windows-1250 conversion behind its texts. A table built with the FIELD macro gives each
 * member's file offset and size; filling one member with 0xA5 and serialising shows which bytes it
 * owns. Further tests pin down the byte order of numbers, the index order of LinCoef, and how
 * count-prefixed texts are clamped and round-tripped.
 */
#include "model/ConfigRecord.h"
#include "platform/Cp1250.h"

#include <cstring>
#include <gtest/gtest.h>

namespace {

// fill sets every byte of one member to 0xA5, and memberSize is the member's in-memory size, which
// must equal its size in the file.
struct FieldCase {
    const char* name;
    int offset;
    int size;
    void (*fill)(TConfigRecord&);
    size_t memberSize;
};

// Stringises the member for the trace and takes sizeof on it, so a renamed member breaks the build
// and a resized one fails the size check.
#define FIELD(member, offset, size)                                                            \
    FieldCase{#member, offset, size,                                                           \
              [](TConfigRecord& r) { std::memset(static_cast<void*>(&r.member), 0xA5, sizeof r.member); },         \
              sizeof(TConfigRecord{}.member)}

// Offsets and sizes as the record layout table gives them.
const FieldCase kFields[] = {
    FIELD(Magic, 0, 11),          FIELD(RangeLow, 11, 8),        FIELD(RangeHigh, 19, 8),
    FIELD(CorrLow, 27, 8),        FIELD(CorrHigh, 35, 8),        FIELD(Damping, 43, 8),
    FIELD(Comp1Level, 51, 8),     FIELD(Comp1Hyst, 59, 8),       FIELD(Comp2Level, 67, 8),
    FIELD(Comp2Hyst, 75, 8),      FIELD(LeadRes1, 83, 8),        FIELD(LeadRes2, 91, 8),
    FIELD(CjTemp, 99, 8),         FIELD(RangeCode, 107, 1),      FIELD(ConnCode, 108, 1),
    FIELD(Flags, 109, 1),         FIELD(CompFlags, 110, 1),      FIELD(CjPoly, 111, 32),
    FIELD(LinCoef, 143, 288),     FIELD(DisplayScale, 431, 8),   FIELD(UnitCode, 439, 1),
    FIELD(AddrParity, 440, 1),    FIELD(BaudCode, 441, 1),       FIELD(SerialNumber, 442, 4),
    FIELD(ChangeDate, 446, 8),    FIELD(Manufacturer, 454, 33),  FIELD(IdentText, 487, 33),
    FIELD(ManufDate, 520, 33),    FIELD(UserNote, 553, 33),      FIELD(WorkingTime, 586, 4),
    FIELD(SatCodes, 590, 4),      FIELD(ErrCodes, 594, 4),       FIELD(CodeCubic, 598, 32),
    FIELD(OutValues, 630, 32),    FIELD(OutGain, 662, 8),        FIELD(OutOffset, 670, 8),
    FIELD(InputFilter, 678, 1),
};

// Relies on a default record serialising to all zeros, since every byte outside the filled member
// is expected to be 0x00.
TEST(ConfigRecord, EveryFieldLiesAtItsOffsetWithItsSize)
{
    int covered = 0;
    for (const FieldCase& f : kFields) {
        SCOPED_TRACE(f.name);
        EXPECT_EQ(f.memberSize, size_t(f.size));
        TConfigRecord r;
        f.fill(r);
        const TConfigRecord::Bytes bytes = r.ToBytes();
        for (int i = 0; i < TConfigRecord::Size; ++i) {
            const bool inside = i >= f.offset && i < f.offset + f.size;
            ASSERT_EQ(bytes[size_t(i)], inside ? 0xA5 : 0x00) << "byte " << i;
        }
        covered += f.size;
    }
    // The listed fields run back to back from 0 to 679, so sizes adding up to Size show that no
    // byte is left out.
    EXPECT_EQ(covered, TConfigRecord::Size);
}

// LinCoef[i][j] goes to 143 + 72 * i + 8 * j, so [0][1] lands at 151 and [3][0] at 359. The high
// bytes of each double show up at +6 and +7 because little-endian order puts them last.
TEST(ConfigRecord, ValuesAreLittleEndianAndLinearisationIsStoredByDegree)
{
    TConfigRecord r;
    r.RangeLow = -200.0;
    r.SerialNumber = -100;
    r.AddrParity = 0x9F;
    r.BaudCode = 63;
    r.InputFilter = 1;
    r.LinCoef[0][1] = 1.0; // degree 0 of segment 1
    r.LinCoef[3][0] = 2.0; // start X of the span row
    const TConfigRecord::Bytes b = r.ToBytes();
    const uint8_t minus200[] = {0, 0, 0, 0, 0, 0, 0x69, 0xC0};
    EXPECT_EQ(0, std::memcmp(&b[11], minus200, 8));
    const uint8_t minus100[] = {0x9C, 0xFF, 0xFF, 0xFF};
    EXPECT_EQ(0, std::memcmp(&b[442], minus100, 4));
    EXPECT_EQ(b[440], 0x9F);
    EXPECT_EQ(b[441], 0x3F);
    EXPECT_EQ(b[678], 0x01);
    EXPECT_EQ(b[151 + 6], 0xF0); // 1.0 = 00..F0 3F at offset 151
    EXPECT_EQ(b[151 + 7], 0x3F);
    EXPECT_EQ(b[359 + 7], 0x40); // 2.0 = 00..00 40 at offset 359
}

// A count of 3 in UserNote yields only abc, though XYZ follows, and a count of 200 in Magic is
// clamped to its 10 characters. With a valid count, an image passed through FromBytes and then
// ToBytes comes back unchanged, including the characters beyond the count.
TEST(ConfigRecord, TextsTakeOnlyTheirCountAndRoundTripByteForByte)
{
    TConfigRecord::Bytes image{};
    const char note[] = "\x03" "abcXYZ";
    std::memcpy(&image[553], note, 7);
    image[0] = 200; // a damaged count byte is clamped to the field's capacity
    const TConfigRecord r = TConfigRecord::FromBytes(image);
    EXPECT_EQ(r.UserNote.Text(), QString("abc"));
    EXPECT_EQ(r.Magic.Length(), 10);

    TConfigRecord::Bytes clean = image;
    clean[0] = 10;
    EXPECT_EQ(TConfigRecord::FromBytes(clean).ToBytes(), clean); // bytes behind the count survive
}

// Each listed character maps to one byte and back. The euro sign has a Windows-1250 byte, while
// the check mark has none and becomes a question mark. TShortText<32> counts bytes after
// conversion, so the 19-character phrase takes 19 bytes, and 40 characters are cut to 32.
TEST(Cp1250, CzechAndSlovakLettersAndTheDegreeSign)
{
    ASSERT_TRUE(Cp1250Available()) << "this Qt cannot convert Windows-1250 texts (it needs ICU)";
    struct { const char* utf8; uint8_t byte; } cases[] = {
        {"ž", 0x9E}, {"š", 0x9A}, {"č", 0xE8}, {"ř", 0xF8}, {"ě", 0xEC}, {"ů", 0xF9}, {"ť", 0x9D},
        {"ď", 0xEF}, {"ň", 0xF2}, {"Ž", 0x8E}, {"Š", 0x8A}, {"Č", 0xC8}, {"Ř", 0xD8}, {"ľ", 0xBE},
        {"ĺ", 0xE5}, {"ô", 0xF4}, {"ä", 0xE4}, {"ŕ", 0xE0}, {"°", 0xB0}, {"µ", 0xB5},
    };
    for (const auto& c : cases) {
        const QString text = QString::fromUtf8(c.utf8);
        SCOPED_TRACE(c.utf8);
        EXPECT_EQ(EncodeCp1250(text), QByteArray(1, char(c.byte)));
        EXPECT_EQ(DecodeCp1250(QByteArray(1, char(c.byte))), text);
    }
    EXPECT_EQ(EncodeCp1250(QString::fromUtf8("a€b✓")), QByteArray("a\x80" "b?"));

    TShortText<32> t;
    t.SetText(QString::fromUtf8("Žluťoučký kůň 20 °C"));
    EXPECT_EQ(t.Count, 19);
    EXPECT_EQ(t.Text(), QString::fromUtf8("Žluťoučký kůň 20 °C"));
    t.SetText(QString(40, 'x'));
    EXPECT_EQ(t.Count, 32);
}

} // namespace
