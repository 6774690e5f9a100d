#include "comm/Frames.h"
#include "model/Definice.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {
constexpr int BufferSize = int(sizeof(LinkState.FrameBuffer));

uint8_t* Buffer()
{
    return LinkState.FrameBuffer;
}

// The check byte over bytes[from..to] (offsets): the low byte of the sum
// plus its second byte, modulo 256; 0 when `to` is below `from`.
uint8_t Checksum(const uint8_t* bytes, int from, int to)
{
    unsigned sum = 0;
    for (int i = from; i <= to; ++i)
        sum += bytes[i];
    return uint8_t((sum % 256 + (sum / 256) % 256) % 256);
}

void PutWord(int offset, int32_t value)
{
    const uint16_t word = uint16_t(value);
    PutFrameBytes(offset + 1, 2, &word);
}

uint16_t GetWord(int offset)
{
    uint16_t word = 0;
    GetFrameBytes(offset + 1, 2, &word);
    return word;
}

void PutWire(int offset, double real)
{
    const uint32_t wire = RealToWire(real);
    PutFrameBytes(offset + 1, 4, &wire);
}

double GetWire(int offset)
{
    uint32_t wire = 0;
    GetFrameBytes(offset + 1, 4, &wire);
    return WireToReal(wire);
}

// Limits count x element size of a type-33 or type-34 write to 1..4.
void LimitBlockProduct()
{
    const int64_t product = int64_t(RequestBlock.BlockHeader[2]) * RequestBlock.BlockHeader[3];
    if (product > 4) {
        RequestBlock.BlockHeader[2] = 1;
        RequestBlock.BlockHeader[3] = 4;
    } else if (product < 1) {
        RequestBlock.BlockHeader[2] = 1;
        RequestBlock.BlockHeader[3] = 1;
    }
}

int ValueSize(uint8_t dataType)
{
    switch (dataType) {
    case dtInt16:
        return 2;
    case dtInt32:
    case dtFloat:
    case dtWordPair:
        return 4;
    case dtText:
    case dtFloats:
        return 16;
    default:
        return 0;
    }
}

// Status bits of an answer.
constexpr uint8_t StatusTransmitError = 0x40;
constexpr uint8_t StatusErrorState = 0x04;

void StoreReadValue()
{
    TRequestBlock& r = RequestBlock;
    switch (r.DataType) {
    case dtInt16:
        r.ValueInt16 = int32_t((uint32_t(r.ValueInt16) & 0xFFFF0000u) | GetWord(8));
        break;
    case dtInt32:
        GetFrameBytes(9, 4, &r.ValueInt32);
        break;
    case dtFloat: {
        uint32_t wire = 0;
        GetFrameBytes(9, 4, &wire);
        r.ValueInt32 = int32_t(wire);
        r.ValueReal = WireToReal(wire);
        break;
    }
    case dtWordPair:
        if (r.ParamNumber == 221) {
            if (r.BlockHeader[1] < 1)
                r.BlockHeader[1] = 1;
            r.ValueReal = (double(GetWord(8)) - double(GetWord(10))) / (384.0 * r.BlockHeader[1]);
        }
        break;
    case dtText:
        if (r.ParamNumber == 120 || r.ParamNumber == 121) {
            for (int i = 0; i < 16; ++i) {
                const uint8_t byte = Buffer()[8 + i];
                r.ValueText[i] = byte < 32 ? uint8_t(' ') : byte;
            }
        } else {
            std::memset(r.ValueText, ' ', 16);
        }
        break;
    case dtFloats:
        if (r.ParamNumber == 50 || r.ParamNumber == 70 || r.ParamNumber == 160 || r.ParamNumber == 165) {
            for (int i = 0; i < 4; ++i)
                r.ValueArray[3 - i] = GetWire(8 + 4 * i);
        } else {
            std::fill(std::begin(r.ValueArray), std::end(r.ValueArray), 0.0);
        }
        break;
    default:
        break;
    }
}
} // namespace

uint8_t FrameChecksum(int from, int to)
{
    return Checksum(Buffer(), std::max(from, 1) - 1, std::min(to, BufferSize) - 1);
}

void PutFrameBytes(int position, int count, const void* source)
{
    std::memcpy(Buffer() + position - 1, source, size_t(count));
}

void GetFrameBytes(int position, int count, void* destination)
{
    std::memcpy(destination, Buffer() + position - 1, size_t(count));
}

uint32_t RealToDeviceFloat(double real)
{
    constexpr uint32_t SignBit = 1u << 23;
    constexpr uint32_t Largest = (254u << 24) | 0x7FFFFFu; // (2 - 2^-23) x 2^127
    // NaN has no encoding: it goes as zero.
    if (std::isnan(real))
        return 0;
    const uint32_t sign = std::signbit(real) ? SignBit : 0;
    double m = std::fabs(real);
    // Infinity and magnitudes from 2^128 on would need exponent 255, which
    // reads back as a number: they go as the largest value instead.
    if (m >= std::ldexp(1.0, 128))
        return sign | Largest;
    if (m < std::ldexp(1.0, -50))
        return 0;

    // Bring the significand into [0.5, 1).
    int exponent = 126;
    while (m >= 1.0) {
        m /= 2;
        ++exponent;
    }
    int doublings = 0;
    while (m < 0.5) {
        m *= 2;
        --exponent;
        if (++doublings >= 50)
            return 0;
    }

    // Each fraction bit is set when what remains exceeds its weight less half
    // the weight of the last bit: nearest value, ties to the smaller
    // magnitude, and no carry into the exponent.
    constexpr double HalfLast = 1.0 / (1 << 25);
    double rest = m - 0.5;
    uint32_t fraction = 0;
    double weight = 0.25;
    for (int bit = 22; bit >= 0; --bit, weight /= 2) {
        if (rest > weight - HalfLast) {
            fraction |= 1u << bit;
            rest -= weight;
        }
    }
    return (uint32_t(exponent) << 24) | sign | fraction;
}

uint32_t DeviceFloatToIeee(uint32_t pattern)
{
    const uint32_t fraction = pattern & 0x7FFFFFu;
    const uint32_t sign = (pattern >> 23) & 1u;
    const uint32_t exponent = pattern >> 24;
    return (sign << 31) | (exponent << 23) | fraction;
}

uint32_t IeeeToDeviceFloat(uint32_t pattern)
{
    const uint32_t fraction = pattern & 0x7FFFFFu;
    const uint32_t sign = pattern >> 31;
    const uint32_t exponent = (pattern >> 23) & 0xFFu;
    return (exponent << 24) | (sign << 23) | fraction;
}

double DeviceFloatToReal(uint32_t pattern)
{
    const int exponent = int(pattern >> 24);
    if (exponent == 0)
        return 0.0;
    const double significand = 0.5 + double(pattern & 0x7FFFFFu) / double(1 << 24);
    const double magnitude = std::ldexp(significand, exponent - 126);
    return (pattern & (1u << 23)) ? -magnitude : magnitude;
}

uint32_t RealToWire(double real)
{
    return DeviceFloatToIeee(RealToDeviceFloat(real));
}

double WireToReal(uint32_t wire)
{
    return DeviceFloatToReal(IeeeToDeviceFloat(wire));
}

TFrameShape BuildRequestContent()
{
    TRequestBlock& r = RequestBlock;
    if (r.RequestKind == rkShort) {
        r.FunctionChar = 'I';
        return TFrameShape::Short;
    }
    const bool write = r.RequestKind == rkWrite || r.RequestKind == rkBlockWrite;
    r.FunctionChar = write ? 'E' : 'M';
    uint8_t* b = Buffer();
    b[7] = uint8_t(r.RequestKind - 1);

    if (r.RequestKind == rkBlockRead || r.RequestKind == rkBlockWrite) {
        PutWord(8, r.BlockHeader[1]);
        PutWord(10, r.BlockHeader[0]);
        PutWord(12, r.BlockHeader[2]);
        if (r.RequestKind == rkBlockRead) {
            r.PayloadLength = 7;
        } else {
            r.BlockHeader[2] = std::clamp(r.BlockHeader[2], 1, 26);
            r.PayloadLength = r.BlockHeader[2] + 7;
            std::memcpy(b + 14, r.ValueText, size_t(r.BlockHeader[2]));
        }
        return TFrameShape::Long;
    }

    PutWord(9, r.ParamNumber + 1000 * r.DestAddress);
    if (!write) {
        switch (r.DataType) {
        case dtInt16:
        case dtInt32:
        case dtFloat:
            r.PayloadLength = 4;
            break;
        case dtWordPair:
            PutWord(11, r.BlockHeader[0]);
            PutWord(13, r.BlockHeader[1]);
            r.PayloadLength = 8;
            break;
        case dtText:
        case dtFloats:
            for (int i = 0; i < 4; ++i)
                PutWord(11 + 2 * i, r.BlockHeader[i]);
            r.PayloadLength = 12;
            break;
        default:
            r.DataType = dtInt16;
            r.PayloadLength = 4;
            break;
        }
        b[8] = r.DataType;
        return TFrameShape::Long;
    }

    b[8] = r.DataType;
    switch (r.DataType) {
    case dtInt16:
        PutWord(11, r.ValueInt16);
        r.PayloadLength = 6;
        break;
    case dtInt32:
        PutFrameBytes(12, 4, &r.ValueInt32);
        r.PayloadLength = 8;
        break;
    case dtFloat:
        PutWire(11, r.ValueReal);
        r.PayloadLength = 8;
        break;
    case dtText:
    case dtFloats: {
        // The header goes out as requested; only length and data are limited.
        for (int i = 0; i < 4; ++i)
            PutWord(11 + 2 * i, r.BlockHeader[i]);
        LimitBlockProduct();
        const int units = r.BlockHeader[2] * r.BlockHeader[3];
        r.PayloadLength = 12 + 4 * units;
        if (r.DataType == dtText) {
            std::memcpy(b + 19, r.ValueText, size_t(4 * units));
        } else {
            for (int i = 0; i < units; ++i)
                PutWire(19 + 4 * i, r.ValueArray[3 - i]);
        }
        break;
    }
    default:
        // Writes of other types are not used: the request carries no value.
        r.PayloadLength = 4;
        break;
    }
    return TFrameShape::Long;
}

void CompleteShortFrame()
{
    uint8_t* b = Buffer();
    b[0] = ShortFrameStart;
    b[1] = RequestBlock.DestAddress;
    b[2] = RequestBlock.SourceAddress;
    b[3] = RequestBlock.FunctionChar;
    b[4] = FrameChecksum(2, 4);
    b[5] = FrameEnd;
    LinkState.FrameByteCount = 6;
}

void CompleteLongFrame()
{
    uint8_t* b = Buffer();
    const int length = RequestBlock.PayloadLength + 3;
    b[0] = LongFrameStart;
    b[1] = uint8_t(length);
    b[2] = uint8_t(length);
    b[3] = LongFrameStart;
    b[4] = RequestBlock.DestAddress;
    b[5] = RequestBlock.SourceAddress;
    b[6] = RequestBlock.FunctionChar;
    b[length + 4] = FrameChecksum(5, length + 4);
    b[length + 5] = FrameEnd;
    LinkState.FrameByteCount = length + 6;
}

namespace {
enum class TCandidate {
    Whole,    // start, lengths and end byte in place
    Damaged,  // a long frame's start, lengths and check byte in place, its
              // end byte not
    Rubbish,  // anything else that cannot become a frame
    Arriving, // the frame may yet become whole
};

// What the bytes from the start byte at the front are, with the frame's
// `size` where its start tells it. Only the front's own bytes decide, so the
// answer does not depend on how the bytes were cut into chunks.
TCandidate Candidate(const uint8_t* b, qsizetype have, int& size)
{
    if (b[0] == ShortFrameStart) {
        size = 6;
        if (have < size)
            return TCandidate::Arriving;
        return b[5] == FrameEnd ? TCandidate::Whole : TCandidate::Rubbish;
    }
    if (have < 2)
        return TCandidate::Arriving;
    size = b[1] + 6;
    // A length the frame buffer cannot hold never ends with its end byte in
    // place: such a start is rubbish at once.
    if (size > BufferSize || (have >= 3 && b[2] != b[1]) || (have >= 4 && b[3] != LongFrameStart))
        return TCandidate::Rubbish;
    if (have < size)
        return TCandidate::Arriving;
    if (b[size - 1] == FrameEnd)
        return TCandidate::Whole;
    // A right check byte tells an answer whose end byte alone was hit from
    // the remains of one whose tail was lost, filled up by what came behind.
    return b[size - 2] == Checksum(b, 4, size - 3) ? TCandidate::Damaged : TCandidate::Rubbish;
}

bool IsStartByte(char byte)
{
    return uint8_t(byte) == ShortFrameStart || uint8_t(byte) == LongFrameStart;
}

// Where the next frame may start behind a long frame of `size` bytes whose
// end byte alone is wrong. A frame that would lie wholly inside it is part
// of its data, as is a start whose lengths disagree there; the next starts
// inside it only where it reaches beyond it. Only the front's own bytes
// decide, however many have come behind it.
qsizetype NextStartBehindDamaged(const QByteArray& bytes, int size)
{
    const auto* b = reinterpret_cast<const uint8_t*>(bytes.constData());
    for (qsizetype at = 1; at < size; ++at) {
        if (b[at] == ShortFrameStart && at + 6 > size)
            return at;
        if (b[at] != LongFrameStart)
            continue;
        if (at + 1 == size)
            return at;
        if ((at + 2 < size && b[at + 2] != b[at + 1]) || (at + 3 < size && b[at + 3] != LongFrameStart))
            continue;
        if (at + b[at + 1] + 6 > size)
            return at;
    }
    return size;
}
} // namespace

TAnswerTake TakeAnswerFrame(QByteArray& received, TLineActivity line)
{
    TLinkState& s = LinkState;
    bool rubbish = false;
    for (;;) {
        qsizetype skip = 0;
        while (skip < received.size() && !IsStartByte(received[skip]))
            ++skip;
        received.remove(0, skip);
        if (received.isEmpty())
            return rubbish && line == TLineActivity::Receiving ? TAnswerTake::Broken : TAnswerTake::Nothing;
        int size = 0;
        switch (Candidate(reinterpret_cast<const uint8_t*>(received.constData()), received.size(), size)) {
        case TCandidate::Rubbish:
            received.remove(0, 1);
            rubbish = true;
            continue;
        case TCandidate::Damaged:
            received.remove(0, NextStartBehindDamaged(received, size));
            rubbish = true;
            continue;
        case TCandidate::Arriving:
            // The bytes it covers may be the data of an answer still on its
            // way, and its data may hold what looks like a whole frame: none
            // is taken from them. Once the line is quiet, the front never
            // fills (a lost tail), and the frames behind its start are
            // sought.
            if (line == TLineActivity::Receiving)
                return TAnswerTake::Nothing;
            received.remove(0, 1);
            continue;
        case TCandidate::Whole:
            break;
        }
        std::memcpy(s.FrameBuffer, received.constData(), size_t(size));
        s.FrameByteCount = size;
        received.remove(0, size);
        return TAnswerTake::Frame;
    }
}

namespace {
// What a request takes for its answer besides a rejection: a short
// acceptance, and a long frame whose data (offset 7 up to the check byte)
// holds `data` bytes (0 any number, -1 no long frame).
struct TAnswerShape {
    bool acceptance;
    int data;
};

TAnswerShape ShapeOf(uint8_t kind, uint8_t dataType)
{
    switch (kind) {
    case rkRead:
        return {false, ValueSize(dataType) + 1};
    case rkBlockRead:
        return {false, 0};
    case rkWrite:
    case rkBlockWrite:
        return {true, -1};
    default:
        return {true, 0};
    }
}
} // namespace

bool AnswersMayMatch(uint8_t kind, uint8_t dataType, uint8_t otherKind, uint8_t otherDataType)
{
    const TAnswerShape a = ShapeOf(kind, dataType);
    const TAnswerShape b = ShapeOf(otherKind, otherDataType);
    if (a.acceptance && b.acceptance)
        return true;
    return a.data >= 0 && b.data >= 0 && (a.data == 0 || b.data == 0 || a.data == b.data);
}

int32_t CheckAnswerFrame()
{
    const uint8_t* b = Buffer();
    if (b[0] == ShortFrameStart) {
        if (b[5] != FrameEnd)
            return rcFrameError;
        if (b[4] != FrameChecksum(2, 4))
            return rcCheckByteError;
        return rcAccepted;
    }
    if (b[0] == LongFrameStart) {
        const int length = b[1];
        if (b[3] != LongFrameStart || b[1] != b[2] || b[length + 5] != FrameEnd)
            return rcFrameError;
        if (b[length + 4] != FrameChecksum(5, length + 4))
            return rcCheckByteError;
        return rcAccepted;
    }
    return rcBadAnswer;
}

bool AnswerFits(uint8_t kind, uint8_t dataType)
{
    const uint8_t* b = Buffer();
    const bool read = kind == rkRead || kind == rkBlockRead;
    if (b[0] == ShortFrameStart) {
        const uint8_t status = b[3];
        const int32_t code = (status & ~StatusErrorState) & 0x0F;
        const bool rejection = (status & StatusTransmitError) || (code != rcAccepted && code != rcApplicationOk);
        // A rejection answers any request; an acceptance or an "OK" only one
        // that carries no value back: a read would keep the value of an
        // earlier request.
        return rejection || !read;
    }
    // A long frame carries a value: the answer of a read, never a write's
    // acknowledgement. A read's answer holds offset 7 and a value of exactly
    // its data type's size; one that is shorter would take what lies beyond
    // from the request, one of another size answers another request (a
    // float taken for a 16-bit status would read as an error state).
    if (kind == rkWrite || kind == rkBlockWrite)
        return false;
    if (kind == rkRead)
        return b[1] - 3 == 1 + ValueSize(dataType);
    return true;
}

int32_t DecodeAnswer()
{
    TLinkState& s = LinkState;
    const uint8_t* b = Buffer();
    const int32_t whole = CheckAnswerFrame();
    if (whole != rcAccepted) {
        s.FrameByteCount = 0;
        return whole;
    }
    if (!AnswerFits(RequestBlock.RequestKind, RequestBlock.DataType)) {
        s.FrameByteCount = 0;
        return rcNotThisAnswer;
    }

    if (b[0] == ShortFrameStart) {
        const uint8_t status = b[3];
        if (status & StatusTransmitError)
            return rcTransmitError;
        s.TransmitterError = (status & StatusErrorState) ? 1 : 0;
        return (status & ~StatusErrorState) & 0x0F;
    }

    const int length = b[1];
    const uint8_t status = b[6];
    s.TransmitterError = (status & StatusErrorState) ? 1 : 0;
    const bool ok = !(status & StatusTransmitError) && ((status & ~StatusErrorState) & 0x0F) == rcApplicationOk;
    if (RequestBlock.RequestKind == rkRead)
        StoreReadValue();
    else if (RequestBlock.RequestKind == rkBlockRead)
        // The count asked for, as far as ValueText and the answer's data
        // (from offset 8 up to the check byte) hold it.
        std::memcpy(RequestBlock.ValueText, b + 8,
                    size_t(std::max(0, std::min({RequestBlock.BlockHeader[2], int(sizeof(RequestBlock.ValueText)),
                                                 length - 4}))));
    return ok ? rcApplicationOk : rcTransmitError;
}
