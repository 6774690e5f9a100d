#pragma once
// The byte layer of the transmitter's side of the link: check byte, answer
// frames and the transmitter's single-precision floats. Kept apart from the
// program's own framing code on purpose, so that tests of the program against
// the simulator compare two independent readings of the protocol.

#include <QByteArray>
#include <cstdint>

namespace SimFrame {

constexpr uint8_t ShortStart = 0x10;
constexpr uint8_t LongStart = 0x68;
constexpr uint8_t End = 0x16;
constexpr uint8_t FunctionShort = 'I';
constexpr uint8_t FunctionRead = 'M';
constexpr uint8_t FunctionWrite = 'E';

// Status byte bits of an answer.
constexpr uint8_t StatusOk = 0x00;          // write accepted
constexpr uint8_t StatusBadParameters = 0x02;
constexpr uint8_t StatusBadFunction = 0x03;
constexpr uint8_t StatusErrorState = 0x04;  // the transmitter is in its error state
constexpr uint8_t StatusReadOk = 0x08;      // application layer answered
constexpr uint8_t StatusTransmitError = 0x40;

// Low byte of the byte sum plus its second byte, modulo 256.
uint8_t CheckByte(const QByteArray& bytes, int from, int to); // offsets, inclusive

// 10 DA SA ST CK 16
QByteArray ShortFrame(uint8_t dest, uint8_t source, uint8_t statusOrFunction);
// 68 L L 68 DA SA ST <content> CK 16
QByteArray LongFrame(uint8_t dest, uint8_t source, uint8_t statusOrFunction, const QByteArray& content);

// Little-endian integers.
void PutU16(QByteArray& to, unsigned value);
void PutU32(QByteArray& to, quint32 value);
unsigned U16At(const QByteArray& from, int offset);
quint32 U32At(const QByteArray& from, int offset);

// The transmitter keeps its reals as IEEE single-precision patterns: a value
// set from the simulator's side is rounded to the nearest single, a pattern
// received from the PC is kept bit for bit, so that what the program sent can
// be asserted exactly and is sent back unchanged.
quint32 FloatPattern(double value);
double PatternValue(quint32 pattern);

} // namespace SimFrame
