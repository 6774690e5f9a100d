#pragma once
// The bytes of the link to the transmitter: short and long frames with their
// check byte, the content of a request by kind and data type, the decoding of
// an answer with its status byte, and the transmitter's 32-bit float.
//
// Everything works on the program-wide LinkState.FrameBuffer and
// RequestBlock. Positions given to FrameChecksum, PutFrameBytes and
// GetFrameBytes count from 1 (the first byte of the frame is position 1);
// offsets in the comments count from 0.

#include <QByteArray>
#include <cstdint>

// Result codes of a request (LinkState.ResultCode). The status of a short
// answer gives 0, 1, 2, 3, 8 and 9 to 11 directly.
enum TResultCode : int32_t {
    // Not a result: DecodeAnswer's word for a frame that cannot be the
    // answer to the open request (a read answered without a value of its
    // data type's size, a write answered with a value, a read with a short
    // acceptance). The engine does not take it.
    rcNotThisAnswer = -1,
    rcAccepted = 0,        // what a write expects
    rcBadParameters = 2,
    rcApplicationOk = 8,   // what a read expects
    rcFrameError = 100,
    rcCheckByteError = 101,
    rcTransmitError = 102,
    rcBadAnswer = 150,
    rcTimeout = 200,
    rcNotConnected = 300,
    rcRequestOpen = 400,
    rcBadRequestKind = 500,
};

// Kinds of request (RequestBlock.RequestKind).
enum TRequestKind : uint8_t {
    rkShort = 0,
    rkRead = 2,
    rkWrite = 3,
    rkBlockRead = 4,
    rkBlockWrite = 5,
};

// Data types of a parameter (RequestBlock.DataType).
enum TDataType : uint8_t {
    dtInt16 = 0,
    dtInt32 = 1,
    dtFloat = 2,
    dtWordPair = 17,
    dtText = 33,   // sixteen text bytes
    dtFloats = 34, // four floats
};

constexpr uint8_t ShortFrameStart = 0x10;
constexpr uint8_t LongFrameStart = 0x68;
constexpr uint8_t FrameEnd = 0x16;

// The check byte over FrameBuffer positions from..to: the low byte of the sum
// plus its second byte, modulo 256; 0 when `to` is below `from`.
uint8_t FrameChecksum(int from, int to);

// Copy count bytes in memory order into or out of FrameBuffer at a position;
// integers therefore travel little-endian.
void PutFrameBytes(int position, int count, const void* source);
void GetFrameBytes(int position, int count, void* destination);

// The transmitter's float, in two steps through an intermediate layout
// (biased exponent in bits 24..31, sign in bit 23, fraction in bits 0..22,
// value = (0.5 + fraction / 2^24) x 2^(exponent - 126)). The wire pattern is
// an IEEE single, but ties round to the smaller magnitude, a value just below
// a power of two keeps all fraction bits set, magnitudes below 2^-50 become 0,
// and the link knows no infinity or NaN.
uint32_t RealToDeviceFloat(double real);
uint32_t DeviceFloatToIeee(uint32_t pattern);
uint32_t IeeeToDeviceFloat(uint32_t pattern);
double DeviceFloatToReal(uint32_t pattern);

// Wire patterns (IEEE layout) of a real and back.
uint32_t RealToWire(double real);
double WireToReal(uint32_t wire);

enum class TFrameShape { Short, Long };

// Fills the content of the request RequestBlock describes into FrameBuffer
// (function character, kind byte, data type, parameter word, header and
// value) and sets PayloadLength. The kind must be 0, 2, 3, 4 or 5. A read of
// an unknown data type is sent as type 0 and DataType becomes 0; writes of
// types 33 and 34 and block writes limit their count in BlockHeader.
TFrameShape BuildRequestContent();

// Completes the frame in FrameBuffer (start, length, addresses, function,
// check and end bytes) and sets FrameByteCount.
void CompleteShortFrame();
void CompleteLongFrame();

// What TakeAnswerFrame found at the front of the received bytes.
enum class TAnswerTake {
    Nothing, // no frame is whole yet
    Frame,   // a frame whose start, length and end bytes are in place (its
             // check byte may still be wrong) is in FrameBuffer
    Broken,  // the bytes formed a frame's start and size but not its end or
             // its lengths, and nothing that has come behind them can
             // become a frame
};

// Whether bytes are still coming, or the line has been quiet long enough
// that a frame still arriving never will be whole.
enum class TLineActivity { Receiving, Quiet };

// Takes the first whole frame out of the received bytes into FrameBuffer
// (FrameByteCount its size), and removes it and the bytes before it from
// `received`. Bytes before a start byte are no frame. The frame at the front
// decides by its own bytes alone: a start whose lengths or end byte do not
// agree, or whose length the buffer cannot hold, is rubbish, and the frame is
// sought at the next start byte (behind a long frame whose end byte alone is
// wrong, its check byte right, at the next one whose frame would reach beyond
// it); a start still arriving holds everything behind it, so that no frame is
// taken from inside an answer whose data happens to hold one. The frames taken
// therefore do not depend on how the bytes were cut into chunks. On a quiet
// line a start still arriving is dropped like rubbish and the frames behind it
// are taken; a quiet line's rubbish is never Broken.
TAnswerTake TakeAnswerFrame(QByteArray& received, TLineActivity line = TLineActivity::Receiving);

// Whether some answer other than a rejection could answer a request of
// either kind and data type: two reads of one value size, two writes, a
// block read and any read.
bool AnswersMayMatch(uint8_t kind, uint8_t dataType, uint8_t otherKind, uint8_t otherDataType);

// Whether the answer in FrameBuffer is a whole frame: rcAccepted (0) when
// it is, else rcFrameError (end byte, second start byte or lengths),
// rcCheckByteError or rcBadAnswer (neither start byte).
int32_t CheckAnswerFrame();

// Whether the whole answer in FrameBuffer can answer a request of this kind
// and data type: a short rejection (status bit 6, or a code other than 0
// and 8) answers any request; a short acceptance or "OK" (0, 8) only one
// that is not a read; a long frame only a read (of exactly its data type's
// value size) or a block read.
bool AnswerFits(uint8_t kind, uint8_t dataType);

// Decodes the complete answer in FrameBuffer for the request in
// RequestBlock: returns the result code, sets TransmitterError from an
// accepted answer and stores a read's value into RequestBlock. A frame
// error or a check-byte error drops the frame; so does an answer that does
// not fit the request (AnswerFits), which gives rcNotThisAnswer and changes
// nothing else.
int32_t DecodeAnswer();
