/*
 * Tests the frame layer through the global RequestBlock and LinkState. Requests are built from
 * RequestBlock into LinkState.FrameBuffer, reals are converted to and from their four wire bytes,
 * and check bytes are computed. Answers in the buffer are decoded into result codes and stored
 * values, and TakeAnswerFrame picks whole frames out of a growing buffer of received bytes. The
 * fixture resets the shared state before each test, and the helpers turn spaced hex strings into
 * bytes and back so that frames compare as readable text. Several tests chain takes on one buffer
 * to show what each take keeps and what it drops.
 */
#include "comm/Frames.h"
#include "model/Definice.h"
#include "shell/ProgramState.h"

#include <QByteArray>
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <limits>
#include <random>
#include <string>

namespace {
// fromHex skips characters that are not hex digits, so the spaced strings used throughout decode
// as written.
QByteArray Hex(const char* hex)
{
    return QByteArray::fromHex(QByteArray(hex));
}

std::string HexOf(const QByteArray& bytes)
{
    // toHex(' ') gives lower-case pairs separated by blanks; upper-casing makes the result
    // comparable with the expected strings in the tables.
    return bytes.toHex(' ').toUpper().toStdString();
}

std::string BuiltFrame()
{
    // Finishes the request in the shape BuildRequestContent reports; the expected frames below pin
    // down both shapes, 10 for short ones and 68 for long ones.
    if (BuildRequestContent() == TFrameShape::Short)
        CompleteShortFrame();
    else
        CompleteLongFrame();
    return HexOf(QByteArray(reinterpret_cast<const char*>(LinkState.FrameBuffer), LinkState.FrameByteCount));
}

std::string Wire(double value)
{
    // The four bytes are read in host memory order, so expected strings such as "00 00 80 3F" for
    // 1.0 (0x3F800000) hold on a little-endian host.
    const uint32_t wire = RealToWire(value);
    return HexOf(QByteArray(reinterpret_cast<const char*>(&wire), 4));
}

double FromWire(const char* hex)
{
    uint32_t wire = 0;
    // Only the first four decoded bytes are used, so the hex string must hold at least four.
    std::memcpy(&wire, Hex(hex).constData(), 4);
    return WireToReal(wire);
}

// Puts a received frame into the buffer for decoding.
void Received(const char* hex)
{
    const QByteArray frame = Hex(hex);
    // FrameByteCount is set to the frame's size, and bytes past it in FrameBuffer keep their old
    // values, which the block read test below relies on.
    std::memcpy(LinkState.FrameBuffer, frame.constData(), size_t(frame.size()));
    LinkState.FrameByteCount = int32_t(frame.size());
}

class FramesTest : public ::testing::Test {
protected:
    // The functions under test share the global RequestBlock and LinkState, so each test begins
    // from ResetProgramState; the table tests also reset for each case.
    void SetUp() override { ResetProgramState(); }
};
} // namespace

// Short requests are 10, destination, source, 49, check byte, 16. Long ones are 68, length,
// length, 68, the counted bytes, check byte, 16. The check byte is the sum of the counted bytes
// with the carry added back: for the float read, 01+1F+4D+01+02+E8+03 = 0x15B, and 0x5B + 1 =
// 0x5C.
TEST_F(FramesTest, RequestsAreBuiltByteForByte)
{
    struct Case {
        const char* what;
        uint8_t kind, type, dest;
        int32_t param;
        std::array<int32_t, 4> header;
        double real;
        int32_t int32, int16;
        const char* frame;
    };
    // The parameter goes out as ParamNumber plus 1000 times DestAddress, low byte first: 0 at
    // address 1 is E8 03 (1000), 110 at address 1 is 56 04 (1110), 220 at address 31 is F4 79
    // (31220). Text reads send all four header words and word pair reads only the first two. The
    // block read sends words 6, 5, 7 of header {5, 6, 7, 0}, with no type or parameter.
    const Case cases[] = {
        {"short request", 0, 0, 1, 0, {}, 0, 0, 0, "10 01 1F 49 69 16"},
        {"float read at address 1", 2, 2, 1, 0, {}, 0, 0, 0, "68 07 07 68 01 1F 4D 01 02 E8 03 5C 16"},
        {"int32 read", 2, 1, 0, 101, {}, 0, 0, 0, "68 07 07 68 00 1F 4D 01 01 65 00 D3 16"},
        {"int16 read at address 1", 2, 0, 1, 110, {}, 0, 0, 0, "68 07 07 68 01 1F 4D 01 00 56 04 C8 16"},
        {"text read", 2, 33, 0, 120, {2, 0, 1, 4}, 0, 0, 0,
         "68 0F 0F 68 00 1F 4D 01 21 78 00 02 00 00 00 01 00 04 00 0E 16"},
        {"word pair read", 2, 17, 0, 221, {1, 2, 3, 4}, 0, 0, 0,
         "68 0B 0B 68 00 1F 4D 01 11 DD 00 01 00 02 00 5F 16"},
        {"unknown type reads as type 0", 2, 7, 0, 110, {}, 0, 0, 0, "68 07 07 68 00 1F 4D 01 00 6E 00 DB 16"},
        {"float write, check byte with carry", 3, 2, 0, 4, {}, 0.42735043, 0, 0,
         "68 0B 0B 68 00 1F 45 02 02 04 00 AD CD DA 3E 00 16"},
        {"float write at address 31", 3, 2, 31, 220, {}, -200.0, 0, 0,
         "68 0B 0B 68 1F 1F 45 02 02 F4 79 00 00 48 C3 01 16"},
        {"int16 write sends the low half", 3, 0, 0, 51, {}, 0, 0, 0x12340007, "68 09 09 68 00 1F 45 02 00 33 00 07 00 A0 16"},
        {"int32 write", 3, 1, 0, 200, {}, 0, -2, 0, "68 0B 0B 68 00 1F 45 02 01 C8 00 FE FF FF FF 2F 16"},
        {"block read", 4, 0, 0, 0, {5, 6, 7, 0}, 0, 0, 0, "68 0A 0A 68 00 1F 4D 03 06 00 05 00 07 00 81 16"},
    };
    for (const Case& c : cases) {
        ResetProgramState();
        RequestBlock.SourceAddress = 31;
        RequestBlock.RequestKind = c.kind;
        RequestBlock.DataType = c.type;
        RequestBlock.DestAddress = c.dest;
        RequestBlock.ParamNumber = c.param;
        std::copy(c.header.begin(), c.header.end(), RequestBlock.BlockHeader);
        RequestBlock.ValueReal = c.real;
        RequestBlock.ValueInt32 = c.int32;
        RequestBlock.ValueInt16 = c.int16;
        EXPECT_EQ(BuiltFrame(), c.frame) << c.what;
    }
    EXPECT_EQ(RequestBlock.DataType, 0) << "an unknown read type is stored back as 0";
}

TEST_F(FramesTest, ArrayWritesGoInReverseElementOrderAndLimitTheirLength)
{
    // Written floats go last element first: 850, -200, 2000, -500 appear as -500 (00 00 FA C3),
    // then 2000, -200 and 850. The length byte 1F counts seven leading bytes, eight header bytes
    // and sixteen data bytes.
    RequestBlock.SourceAddress = 31;
    RequestBlock.RequestKind = 3;
    RequestBlock.DataType = 34;
    RequestBlock.ParamNumber = 50;
    const int32_t header[4] = {0, 0, 1, 4};
    std::copy(header, header + 4, RequestBlock.BlockHeader);
    const double values[4] = {850, -200, 2000, -500};
    std::copy(values, values + 4, RequestBlock.ValueArray);
    EXPECT_EQ(BuiltFrame(), "68 1F 1F 68 00 1F 45 02 22 32 00 00 00 00 00 01 00 04 00 "
                            "00 00 FA C3 00 00 FA 44 00 00 48 C3 00 80 54 44 E2 16");

    // Count x size 2 x 4 is limited to 1 x 4 for the length and the data;
    // the header goes out as requested.
    RequestBlock.DataType = 33;
    RequestBlock.ParamNumber = 121;
    const int32_t big[4] = {1, 0, 2, 4};
    std::copy(big, big + 4, RequestBlock.BlockHeader);
    std::memcpy(RequestBlock.ValueText, "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345", 32);
    // Of the 32 text bytes only A to P are sent, so the length byte is again 1F, while the header
    // in the frame still says count 2 and BlockHeader[2] is left at 1.
    const std::string frame = BuiltFrame();
    EXPECT_EQ(RequestBlock.PayloadLength, 28);
    EXPECT_EQ(frame, "68 1F 1F 68 00 1F 45 02 21 79 00 01 00 00 00 02 00 04 00 "
                     "41 42 43 44 45 46 47 48 49 4A 4B 4C 4D 4E 4F 50 94 16");
    EXPECT_EQ(RequestBlock.BlockHeader[2], 1);
    EXPECT_EQ(RequestBlock.BlockHeader[3], 4);

    // A block write carries at most 26 bytes.
    RequestBlock.RequestKind = 5;
    RequestBlock.BlockHeader[2] = 40;
    BuiltFrame();
    EXPECT_EQ(RequestBlock.BlockHeader[2], 26);
    // 33 is the limited count 26 plus 7.
    EXPECT_EQ(RequestBlock.PayloadLength, 33);
    EXPECT_EQ(LinkState.FrameBuffer[12], 40) << "the count is placed in the frame before it is limited";
}

// Rounding is not to nearest. A value exactly halfway between two singles takes the smaller
// magnitude, so 1 + 3·2^-24 becomes 1 + 2^-23 (01 00 80 3F) rather than its even neighbour.
// Likewise 45000 + 3/512, halfway at a step of 1/256, becomes 45000.00390625, and values just
// under 1 stay under it.
TEST_F(FramesTest, WireFloatsFollowTheTransmitterRounding)
{
    struct Case {
        double value;
        const char* wire;
    };
    // The largest finite single, (2 - 2^-23)·2^127. It, anything larger and +infinity all go out
    // as FF FF 7F 7F, and -infinity goes out as its negative.
    const double maxFinite = std::ldexp(2.0 - std::ldexp(1.0, -23), 127);
    // Below 2^-50 the result is zero (0.75·2^-50 and 2^-51 both give 00 00 00 00), and -0.0 and
    // both NaNs also give four zero bytes, sign included.
    const Case cases[] = {
        {1.0, "00 00 80 3F"},
        {-2.5, "00 00 20 C0"},
        {0.1, "CD CC CC 3D"},
        {25.5, "00 00 CC 41"},
        {1 + 3 * std::ldexp(1.0, -24), "01 00 80 3F"}, // a tie goes to the smaller magnitude
        {-(1 + 3 * std::ldexp(1.0, -24)), "01 00 80 BF"},
        {1 - std::ldexp(1.0, -26), "FF FF 7F 3F"},     // just below a power of two: all fraction bits
        {1 - std::ldexp(1.0, -25), "FF FF 7F 3F"},
        {45000 + 3.0 / 512, "01 C8 2F 47"},
        {std::ldexp(1.0, -50), "00 00 80 26"},
        {0.75 * std::ldexp(1.0, -50), "00 00 00 00"},
        {std::ldexp(1.0, -51), "00 00 00 00"},
        {-0.0, "00 00 00 00"},
        {maxFinite, "FF FF 7F 7F"},
        {std::ldexp(1.0, 128), "FF FF 7F 7F"},
        {std::numeric_limits<double>::max(), "FF FF 7F 7F"},
        {std::numeric_limits<double>::infinity(), "FF FF 7F 7F"},
        {-std::numeric_limits<double>::infinity(), "FF FF 7F FF"},
        {std::numeric_limits<double>::quiet_NaN(), "00 00 00 00"},
        {-std::numeric_limits<double>::quiet_NaN(), "00 00 00 00"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Wire(c.value), c.wire) << c.value;

    // Subnormal and negative-zero patterns decode as 0, and an exponent field of 255 counts as an
    // ordinary exponent: 00 00 80 7F is 2^128 and 00 00 C0 FF is -1.5·2^128.
    EXPECT_EQ(FromWire("00 00 80 3F"), 1.0);
    EXPECT_EQ(FromWire("00 00 00 80"), 0.0);
    EXPECT_EQ(FromWire("01 00 00 00"), 0.0);
    EXPECT_EQ(FromWire("00 00 80 7F"), std::ldexp(1.0, 128));
    EXPECT_EQ(FromWire("00 00 C0 FF"), -1.5 * std::ldexp(1.0, 128));
    EXPECT_EQ(FromWire("01 C8 2F 47"), 45000.00390625);
}

TEST_F(FramesTest, EveryNormalSinglePatternSurvivesTheRoundTrip)
{
    // The fixed seed gives the same 200000 patterns on every run.
    std::mt19937 random(7);
    for (int i = 0; i < 200000; ++i) {
        uint32_t wire = random();
        const uint32_t exponent = (wire >> 23) & 0xFF;
        // An exponent field of 77 is 2^-50, the smallest magnitude the conversion keeps. Fields
        // below it, and 0 and 255, do not come back unchanged, as the previous test shows.
        if (exponent == 0 || exponent == 255 || (exponent < 77))
            continue;
        float single;
        std::memcpy(&single, &wire, 4);
        // Each kept pattern must decode to exactly the float's value and encode back to the same
        // bits.
        ASSERT_EQ(WireToReal(wire), double(single));
        ASSERT_EQ(RealToWire(double(single)), wire) << std::hex << wire;
    }
}

TEST_F(FramesTest, ChecksumCountsPositionsFromOne)
{
    // A float read request without its check and end bytes; positions count from 1, so positions 5
    // to 11 are 01 1F 4D 01 02 E8 03.
    const QByteArray bytes = Hex("68 07 07 68 01 1F 4D 01 02 E8 03");
    std::memcpy(LinkState.FrameBuffer, bytes.constData(), size_t(bytes.size()));
    EXPECT_EQ(FrameChecksum(5, 11), 0x5C);
    // A range whose end lies before its start sums to 0.
    EXPECT_EQ(FrameChecksum(5, 4), 0);
    uint16_t word = 0;
    // Positions 10 and 11, E8 03, read low byte first as 1000.
    GetFrameBytes(10, 2, &word);
    EXPECT_EQ(word, 1000);
}

// In the status byte, bit 2 (0x04) sets TransmitterError and is dropped from the code, so 0x0E
// reads as 10. An answer that is taken (00 to a write, 08 with its value to a read) clears the
// flag. Bit 6 gives 102 and leaves the flag as it was, and long answers ignore bits 4 and 7. An
// answer of the wrong kind or type, or one without its value, is rcNotThisAnswer and leaves the
// flag untouched.
TEST_F(FramesTest, AnswersGiveTheirResultCodes)
{
    struct Case {
        const char* what;
        uint8_t kind;
        uint8_t type;
        const char* answer;
        int result;
        uint8_t errorBefore, errorAfter;
    };
    const Case cases[] = {
        {"write accepted", 3, 2, "10 1F 00 00 1F 16", 0, 1, 0},
        {"error state", 3, 2, "10 1F 00 04 23 16", 0, 0, 1},
        {"transmit error keeps the error flag", 3, 2, "10 1F 00 44 63 16", 102, 1, 1},
        {"bad parameters", 3, 2, "10 1F 00 02 21 16", 2, 0, 0},
        {"other status passed on", 3, 2, "10 1F 00 09 28 16", 9, 0, 0},
        {"status 14 reads as 10", 3, 2, "10 1F 00 0E 2D 16", 10, 0, 1},
        {"short status to a read keeps its code", 2, 2, "10 1F 00 09 28 16", 9, 0, 0},
        {"short OK to a read has no value", 2, 2, "10 1F 00 08 27 16", rcNotThisAnswer, 0, 0},
        {"a write's acknowledgement to a read", 2, 2, "10 1F 00 00 1F 16", rcNotThisAnswer, 1, 1},
        {"a rejection answers a read", 2, 2, "10 1F 00 02 21 16", 2, 0, 0},
        {"a read's value to a write", 3, 2, "68 08 08 68 1F 01 08 02 00 00 CC 41 38 16", rcNotThisAnswer, 1, 1},
        {"short wrong end byte", 3, 2, "10 1F 00 00 1F 00", 100, 0, 0},
        {"short wrong check byte", 3, 2, "10 1F 00 00 20 16", 101, 0, 0},
        {"long read", 2, 2, "68 08 08 68 1F 01 08 02 00 00 CC 41 38 16", 8, 1, 0},
        {"long read in error state", 2, 2, "68 08 08 68 1F 01 0C 02 00 00 CC 41 3C 16", 8, 0, 1},
        {"long transmit error", 2, 2, "68 08 08 68 1F 01 48 02 00 00 CC 41 78 16", 102, 0, 0},
        {"long status bits 4 and 7 ignored", 2, 2, "68 08 08 68 1F 00 98 02 00 00 CC 41 C7 16", 8, 0, 0},
        {"long read without its value", 2, 2, "68 03 03 68 1F 00 08 27 16", rcNotThisAnswer, 0, 0},
        {"long read one byte short", 2, 2, "68 07 07 68 1F 00 08 02 00 00 CC F5 16", rcNotThisAnswer, 0, 0},
        {"a float's answer to an int16 read", 2, 0, "68 08 08 68 1F 01 08 02 00 00 CC 41 38 16", rcNotThisAnswer, 1, 1},
        {"int16 read fits in two bytes", 2, 0, "68 06 06 68 1F 00 08 00 05 00 2C 16", 8, 0, 0},
        {"long second start byte", 2, 2, "68 08 08 67 1F 01 08 02 00 00 CC 41 38 16", 100, 0, 0},
        {"long lengths differ", 2, 2, "68 08 07 68 1F 01 08 02 00 00 CC 41 38 16", 100, 0, 0},
        {"long check byte", 2, 2, "68 08 08 68 1F 01 08 02 00 00 CC 41 39 16", 101, 0, 0},
    };
    for (const Case& c : cases) {
        ResetProgramState();
        RequestBlock.RequestKind = c.kind;
        RequestBlock.DataType = c.type;
        LinkState.TransmitterError = c.errorBefore;
        // A marker: for rcNotThisAnswer it must survive unchanged, showing that no value was
        // taken.
        RequestBlock.ValueInt16 = 0x1234;
        Received(c.answer);
        EXPECT_EQ(DecodeAnswer(), c.result) << c.what;
        EXPECT_EQ(LinkState.TransmitterError, c.errorAfter) << c.what;
        // Framing faults (100 for a wrong end byte, second start byte or unequal lengths, 101 for
        // a wrong check byte) and rcNotThisAnswer all empty the buffer by setting FrameByteCount
        // to 0.
        if (c.result == 100 || c.result == 101 || c.result == rcNotThisAnswer) {
            EXPECT_EQ(LinkState.FrameByteCount, 0) << c.what;
        }
        if (c.result == rcNotThisAnswer) {
            EXPECT_EQ(RequestBlock.ValueInt16, 0x1234) << c.what << ": no value is taken";
        }
    }

    // A frame that starts with neither start byte is a bad answer.
    LinkState.FrameBuffer[0] = 0x55;
    // The last case left FrameByteCount at 0; a first byte that is neither 0x10 nor 0x68 gives
    // 150.
    EXPECT_EQ(DecodeAnswer(), 150);
}

TEST_F(FramesTest, ReadValuesAreStoredByDataType)
{
    RequestBlock.RequestKind = 2;

    RequestBlock.DataType = 2;
    Received("68 08 08 68 1F 01 48 02 00 00 CC 41 78 16");
    EXPECT_EQ(DecodeAnswer(), 102);
    // The value is stored even when the status gives 102, and the same four bytes also fill
    // ValueInt32 as raw bits, 0x41CC0000.
    EXPECT_EQ(RequestBlock.ValueReal, 25.5) << "stored even with result 102";
    EXPECT_EQ(uint32_t(RequestBlock.ValueInt32), 0x41CC0000u);

    RequestBlock.DataType = 0;
    RequestBlock.ValueInt16 = int32_t(0xABCD0000u);
    Received("68 06 06 68 1F 00 08 00 05 80 AC 16");
    DecodeAnswer();
    // An int16 answer replaces only the low 16 bits: 05 80 over 0xABCD0000 gives 0xABCD8005.
    EXPECT_EQ(uint32_t(RequestBlock.ValueInt16), 0xABCD8005u) << "the high half stays";

    RequestBlock.DataType = 34;
    RequestBlock.ParamNumber = 50;
    // The four floats arrive last element first too: F6 28 94 41 (18.52) lands in ValueArray[3]
    // and 00 80 54 44 (850) in ValueArray[0]. For parameter 51 the same answer leaves all four at
    // zero.
    Received("68 14 14 68 1F 00 08 22 F6 28 94 41 71 3D C3 43 00 00 48 C3 00 80 54 44 19 16");
    EXPECT_EQ(DecodeAnswer(), 8);
    EXPECT_EQ(RequestBlock.ValueArray[0], 850);
    EXPECT_EQ(RequestBlock.ValueArray[1], -200);
    EXPECT_FLOAT_EQ(RequestBlock.ValueArray[2], 390.48f);
    EXPECT_FLOAT_EQ(RequestBlock.ValueArray[3], 18.52f);
    RequestBlock.ParamNumber = 51;
    Received("68 14 14 68 1F 00 08 22 F6 28 94 41 71 3D C3 43 00 00 48 C3 00 80 54 44 19 16");
    DecodeAnswer();
    for (double v : RequestBlock.ValueArray)
        EXPECT_EQ(v, 0.0);

    // Text answers: control characters become blanks; other parameters
    // give blanks only.
    RequestBlock.DataType = 33;
    RequestBlock.ParamNumber = 120;
    Received("68 14 14 68 1F 00 08 21 51 37 38 34 32 00 09 41 42 43 44 45 46 47 48 49 E7 16");
    EXPECT_EQ(DecodeAnswer(), 8);
    // The answer's bytes 00 and 09 become the two blanks after Q7842.
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(RequestBlock.ValueText), 16), "Q7842  ABCDEFGHI");
    RequestBlock.ParamNumber = 122;
    Received("68 14 14 68 1F 00 08 21 51 37 38 34 32 00 09 41 42 43 44 45 46 47 48 49 E7 16");
    DecodeAnswer();
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(RequestBlock.ValueText), 16), QByteArray(16, ' '));

    // Word pair of parameter 221: a second header word below 1 counts as 1.
    RequestBlock.DataType = 17;
    RequestBlock.ParamNumber = 221;
    RequestBlock.BlockHeader[1] = 0;
    Received("68 08 08 68 1F 00 08 11 00 03 80 01 BC 16");
    EXPECT_EQ(DecodeAnswer(), 8);
    EXPECT_EQ(RequestBlock.BlockHeader[1], 1);
    // The two words are read low byte first: 00 03 is 768 and 80 01 is 384.
    EXPECT_DOUBLE_EQ(RequestBlock.ValueReal, (768.0 - 384.0) / 384.0);
}

// Found by fuzzing: a block read's answer with fewer data bytes than the
// count asked for gave ValueText the bytes that followed the frame in the
// same delivery (or what the request left in the buffer).
TEST_F(FramesTest, ABlockReadTakesOnlyTheDataBytesItsAnswerHolds)
{
    RequestBlock.RequestKind = 4;
    // A count of 33 is asked for, but the answer carries four data bytes; the 28 bytes after them
    // in ValueText must keep their 'x'.
    RequestBlock.BlockHeader[2] = 33;
    std::memset(RequestBlock.ValueText, 'x', sizeof RequestBlock.ValueText);
    // Four data bytes; the bytes of a longer frame left in the buffer.
    LinkState.FrameBuffer[14] = 0x21;
    // Bytes 14 and 15 lie just past the 14-byte answer that Received copies, so they stay in the
    // buffer.
    LinkState.FrameBuffer[15] = 0x02;
    Received("68 08 08 68 1F 01 08 02 00 00 CC 41 38 16");
    EXPECT_EQ(DecodeAnswer(), 8);
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(RequestBlock.ValueText), 32),
              Hex("0000CC41") + QByteArray(28, 'x'));
}

TEST_F(FramesTest, FramesAreTakenOneByOneAfterTheNoiseBeforeThem)
{
    QByteArray received = Hex("FF 00 68 08 08");
    // FF 00 is noise before the start byte 68; an incomplete long frame gives Nothing and keeps
    // its bytes.
    EXPECT_EQ(TakeAnswerFrame(received), TAnswerTake::Nothing);
    EXPECT_EQ(received, Hex("68 08 08")) << "the noise is skipped, the frame's start kept";
    received += Hex("68 1F 01 08 02 00 00 CC 41 38 16 55 10 1F 00 00");
    ASSERT_EQ(TakeAnswerFrame(received), TAnswerTake::Frame);
    // Four leading bytes, eight counted bytes, the check byte and the end byte 16.
    EXPECT_EQ(LinkState.FrameByteCount, 14);
    EXPECT_EQ(LinkState.FrameBuffer[13], 0x16);
    EXPECT_EQ(received, Hex("55 10 1F 00 00")) << "the bytes behind the frame stay";
    EXPECT_EQ(TakeAnswerFrame(received), TAnswerTake::Nothing);
    received += Hex("1F 16");
    // The 55 in front of the short frame is dropped here, since received is empty once the short
    // frame is taken.
    ASSERT_EQ(TakeAnswerFrame(received), TAnswerTake::Frame);
    EXPECT_EQ(LinkState.FrameByteCount, 6);
    EXPECT_TRUE(received.isEmpty());

    // A length of 251 or more never fits the buffer: rubbish at once. No
    // frame is ever made of bytes that were not adjacent (the start of one
    // among the first 256 bytes and the tail of one much later), and the
    // frame behind is taken whole.
    QByteArray filler(249, char(0xFB));
    // With length 251 the frame would span 257 bytes. A short frame's start 10 1F 00 sits at
    // offset 253 with filler behind it, so neither the 00 1F 16 appended next nor anything later
    // may complete it.
    received = Hex("68 FB FB 68") + filler + Hex("10 1F 00") + QByteArray(10, char(0xFB));
    EXPECT_NE(TakeAnswerFrame(received), TAnswerTake::Frame);
    received += Hex("00 1F 16");
    EXPECT_NE(TakeAnswerFrame(received), TAnswerTake::Frame);
    received += Hex("10 1F 00 00 1F 16");
    ASSERT_EQ(TakeAnswerFrame(received), TAnswerTake::Frame);
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(LinkState.FrameBuffer), 6), Hex("10 1F 00 00 1F 16"));
    EXPECT_TRUE(received.isEmpty());
    // Even with its end byte where its length says.
    received = Hex("68 FB FB 68") + QByteArray(252, '\0') + Hex("16");
    EXPECT_NE(TakeAnswerFrame(received), TAnswerTake::Frame);
}

TEST_F(FramesTest, RubbishBeforeAFrameIsSkippedAndTheFrameTakenAtItsArrival)
{
    // The rubbish arrives first, then the frame in pieces; the frame is
    // taken with the piece that completes it.
    const char* const longAnswer = "68 08 08 68 1F 01 08 02 00 00 CC 41 38 16";
    const char* const shortAnswer = "10 1F 00 00 1F 16";
    struct Case {
        const char* what;
        const char* rubbish;
        const char* frame;
    };
    const Case cases[] = {
        {"a noise start byte 0x10", "10", longAnswer},
        {"a noise start byte 0x68", "68", shortAnswer},
        {"0x10 before a short frame", "10", shortAnswer},
        {"0x68 before a long frame", "68", longAnswer},
        {"the remains of an answer whose tail was lost", "68 08 08 68 1F 01 08 02 00", longAnswer},
    };
    for (const Case& c : cases) {
        QByteArray received = Hex(c.rubbish);
        // The rubbish alone gives Nothing, and so does the frame without its last byte, so the
        // take waits for the piece that completes it.
        EXPECT_EQ(TakeAnswerFrame(received), TAnswerTake::Nothing) << c.what;
        const QByteArray frame = Hex(c.frame);
        received += frame.left(frame.size() - 1);
        EXPECT_EQ(TakeAnswerFrame(received), TAnswerTake::Nothing) << c.what;
        received += frame.right(1);
        ASSERT_EQ(TakeAnswerFrame(received), TAnswerTake::Frame) << c.what;
        EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(LinkState.FrameBuffer), LinkState.FrameByteCount), frame)
            << c.what;
        EXPECT_TRUE(received.isEmpty()) << c.what;
    }

    // Remains announcing more than comes before the line goes quiet hold
    // the frame behind them until then: the frame is whole at last, and
    // only the remains' start is dropped.
    QByteArray remains = Hex("68 20 20 68 1F 01 08 02") + Hex(shortAnswer);
    // Length 0x20 announces more bytes than follow, so the short answer behind waits until the
    // line is reported Quiet.
    EXPECT_EQ(TakeAnswerFrame(remains), TAnswerTake::Nothing);
    ASSERT_EQ(TakeAnswerFrame(remains, TLineActivity::Quiet), TAnswerTake::Frame);
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(LinkState.FrameBuffer), 6), Hex(shortAnswer));
    EXPECT_EQ(TakeAnswerFrame(remains, TLineActivity::Quiet), TAnswerTake::Nothing);
    EXPECT_TRUE(remains.isEmpty());

    // A long answer whose end byte alone is wrong: what its data hold
    // (here a short frame behind the source address 16) is no frame; an
    // answer behind it is taken.
    const QByteArray damaged = Hex("68 08 08 68 1F 10 08 02 00 0A 16 42 9B 00");
    // The end byte is 00 instead of 16, and the counted bytes hold 10 08 02 00 0A 16, a short
    // frame with a right check byte (08 + 02 + 00 = 0A). That frame is not taken: alone the whole
    // is Broken, and with a long answer behind, only that answer is taken.
    remains = damaged;
    EXPECT_EQ(TakeAnswerFrame(remains), TAnswerTake::Broken);
    remains = damaged + Hex(longAnswer);
    ASSERT_EQ(TakeAnswerFrame(remains), TAnswerTake::Frame);
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(LinkState.FrameBuffer), LinkState.FrameByteCount),
              Hex(longAnswer));

    // Remains whose check byte is wrong too, filled up by a whole answer
    // and shown up by the next: both answers are taken.
    remains = Hex("68 08 08 68 1F 00 08") + Hex("10 1F 00 08 27 16") + Hex(shortAnswer);
    // Read as a long frame, these remains would end with the end byte 10; the inner frame 10 1F 00
    // 08 27 16 (1F + 00 + 08 = 27) is taken first, then the short answer.
    ASSERT_EQ(TakeAnswerFrame(remains), TAnswerTake::Frame);
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(LinkState.FrameBuffer), 6), Hex("10 1F 00 08 27 16"));
    ASSERT_EQ(TakeAnswerFrame(remains), TAnswerTake::Frame);
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(LinkState.FrameBuffer), 6), Hex(shortAnswer));

    // In one piece: the same frame, at once.
    QByteArray received = Hex("10 68 08") + Hex(longAnswer);
    // The 10 and 68 08 before the answer are skipped.
    ASSERT_EQ(TakeAnswerFrame(received), TAnswerTake::Frame);
    EXPECT_EQ(LinkState.FrameByteCount, 14);

    // A frame whose check byte alone is wrong is whole; one whose end byte
    // is wrong, with nothing behind it, is broken and dropped.
    received = Hex("10 1F 00 00 20 16");
    // A wrong check byte does not stop the take; DecodeAnswer reports it later as 101.
    EXPECT_EQ(TakeAnswerFrame(received), TAnswerTake::Frame);
    received = Hex("10 1F 00 00 1F 00 55");
    EXPECT_EQ(TakeAnswerFrame(received), TAnswerTake::Broken);
    EXPECT_TRUE(received.isEmpty());
}

namespace {
// A read's answer from a transmitter: status 08, the data type, the value.
QByteArray ReadAnswer(uint8_t source, uint8_t dataType, const QByteArray& value)
{
    // Destination 1F, source, status 08, data type and value, with the length written twice and
    // the check byte summed with its carry added back, as in the request frames.
    const QByteArray content = QByteArray::fromRawData("\x1f", 1) + char(source) + char(0x08) + char(dataType) + value;
    QByteArray frame = Hex("68") + char(content.size()) + char(content.size()) + Hex("68") + content;
    unsigned sum = 0;
    for (const char byte : content)
        sum += uint8_t(byte);
    return frame + char((sum % 256 + sum / 256) % 256) + Hex("16");
}

QByteArray WireBytes(std::initializer_list<double> values)
{
    // Each value's four wire bytes, in host memory order.
    QByteArray bytes;
    for (const double v : values) {
        const uint32_t wire = RealToWire(v);
        bytes.append(reinterpret_cast<const char*>(&wire), 4);
    }
    return bytes;
}

// Whether a whole frame with its right check byte lies inside the answer.
bool HoldsAFrame(const QByteArray& answer)
{
    // Starts at 1 so that the answer itself is not counted. The size check requires the inner
    // frame to begin exactly at offset at with nothing skipped, and CheckAnswerFrame requires its
    // check byte to be right.
    for (qsizetype at = 1; at < answer.size(); ++at) {
        QByteArray inner = answer.mid(at);
        if (TakeAnswerFrame(inner) == TAnswerTake::Frame && inner.size() + LinkState.FrameByteCount == answer.size() - at &&
            CheckAnswerFrame() == rcAccepted)
            return true;
    }
    return false;
}

// Every frame taken from the pieces, as they arrive one after another.
QList<QByteArray> FramesTaken(const QList<QByteArray>& pieces)
{
    QList<QByteArray> frames;
    QByteArray received;
    for (const QByteArray& piece : pieces) {
        received += piece;
        // Takes until Nothing after each piece; Broken takes are dropped and only whole frames are
        // collected.
        for (TAnswerTake taken; (taken = TakeAnswerFrame(received)) != TAnswerTake::Nothing;)
            if (taken == TAnswerTake::Frame)
                frames.append(QByteArray(reinterpret_cast<const char*>(LinkState.FrameBuffer), LinkState.FrameByteCount));
    }
    return frames;
}
} // namespace

TEST_F(FramesTest, AnAnswerIsTakenWholeHoweverItsBytesArrive)
{
    // Answers whose data bytes hold a whole frame of their own, with its
    // right check byte; on a real line such an answer comes a few bytes at
    // a time.
    struct Case {
        const char* what;
        QByteArray answer;
    };
    const Case cases[] = {
        {"coefficients -9.584, 0.05007", ReadAnswer(0, dtFloats, WireBytes({-9.584, 0.05007, 1, 0}))},
        {"coefficients -5.417, 0.03176", ReadAnswer(0, dtFloats, WireBytes({2, -5.417, 0.03176, 0}))},
        {"a note holding a short frame", ReadAnswer(0, dtText, Hex("41 42 10 1F 00 00 1F 16 43 44 45 46 47 48 49 4A"))},
        {"a note holding a long frame", ReadAnswer(0, dtText, Hex("41 68 03 03 68 1F 00 08 27 16 42 43 44 45 46 47"))},
        {"a float 9.387 from address 16", ReadAnswer(16, dtFloat, WireBytes({9.387}))},
        {"a PV 37.509765625 from address 16", ReadAnswer(16, dtFloat, WireBytes({37.509765625}))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each answer's data bytes must contain a whole frame with a right check byte, or the case
        // would not test a take that starts in the wrong place.
        ASSERT_TRUE(HoldsAFrame(c.answer)) << "the case shows nothing";
        // Behind the answer, the next one, as when a probe's answer follows.
        const QByteArray next = ReadAnswer(0, dtInt16, Hex("34 12"));
        const QByteArray bytes = c.answer + next;
        std::vector<QList<QByteArray>> cuts;
        // The bytes are cut into pieces of 1, 2, 3 and 8 bytes, then split in two at every offset;
        // every cut must give exactly the two answers, in order.
        for (const int chunk : {1, 2, 3, 8}) {
            QList<QByteArray> pieces;
            for (qsizetype at = 0; at < bytes.size(); at += chunk)
                pieces.append(bytes.mid(at, chunk));
            cuts.push_back(pieces);
        }
        for (qsizetype at = 1; at < bytes.size(); ++at)
            cuts.push_back({bytes.left(at), bytes.mid(at)});
        for (const QList<QByteArray>& pieces : cuts) {
            ASSERT_EQ(FramesTaken(pieces), (QList<QByteArray>{c.answer, next}))
                << "in " << pieces.size() << " pieces, the first of " << pieces[0].size();
        }
    }
}
