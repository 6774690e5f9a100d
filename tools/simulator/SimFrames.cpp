/*
 * Builds and reads the simulator's answer frames. A short or long frame is assembled byte by byte
 * and closed with a check byte over its address-to-content part, then the end byte. Little-endian
 * helpers and float bit-pattern conversions fill and read the content.
 */
#include "SimFrames.h"

#include <cstring>

namespace SimFrame {

uint8_t CheckByte(const QByteArray& bytes, int from, int to)
{
    unsigned sum = 0;
    for (int i = from; i <= to; ++i)
        sum += uint8_t(bytes.at(i));
    // The sum of 0x80, 0x90 and 0x80 is 0x190, which gives 0x90 + 0x01 = 0x91. Narrowing to
    // uint8_t drops any carry from that addition, so 0xFF + 0x01 gives 0x00.
    return uint8_t((sum & 0xFF) + ((sum >> 8) & 0xFF));
}

QByteArray ShortFrame(uint8_t dest, uint8_t source, uint8_t statusOrFunction)
{
    QByteArray f;
    f.append(char(ShortStart));
    f.append(char(dest));
    f.append(char(source));
    f.append(char(statusOrFunction));
    f.append(char(CheckByte(f, 1, 3)));
    f.append(char(End));
    return f;
}

QByteArray LongFrame(uint8_t dest, uint8_t source, uint8_t statusOrFunction, const QByteArray& content)
{
    // The length counts dest, source and status plus the content, and it is written twice after
    // the start byte.
    const int length = int(content.size()) + 3;
    QByteArray f;
    f.append(char(LongStart));
    f.append(char(length));
    f.append(char(length));
    f.append(char(LongStart));
    f.append(char(dest));
    f.append(char(source));
    f.append(char(statusOrFunction));
    f.append(content);
    // Offset 4 is the destination byte, so the check covers destination through content, as
    // offsets 1 to 3 do in a short frame.
    f.append(char(CheckByte(f, 4, int(f.size()) - 1)));
    f.append(char(End));
    return f;
}

void PutU16(QByteArray& to, unsigned value)
{
    to.append(char(value & 0xFF));
    to.append(char((value >> 8) & 0xFF));
}

void PutU32(QByteArray& to, quint32 value)
{
    for (int i = 0; i < 4; ++i)
        to.append(char((value >> (8 * i)) & 0xFF));
}

unsigned U16At(const QByteArray& from, int offset)
{
    return uint8_t(from.at(offset)) | (unsigned(uint8_t(from.at(offset + 1))) << 8);
}

quint32 U32At(const QByteArray& from, int offset)
{
    quint32 v = 0;
    for (int i = 0; i < 4; ++i)
        v |= quint32(uint8_t(from.at(offset + i))) << (8 * i);
    return v;
}

quint32 FloatPattern(double value)
{
    const float f = float(value);
    quint32 pattern;
    // memcpy copies the bits of the already rounded single without reinterpreting pointers.
    std::memcpy(&pattern, &f, 4);
    return pattern;
}

double PatternValue(quint32 pattern)
{
    float f;
    std::memcpy(&f, &pattern, 4);
    return double(f);
}

} // namespace SimFrame
