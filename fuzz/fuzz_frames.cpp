// The answer receiver on arbitrary bytes: every whole frame is taken out of
// what the serial line delivers, in the pieces the line happens to deliver
// it in, and the first decoded for the request that was sent.
//
// Input: a header, then the received bytes.
//   byte 0     bits 0..6: the request kind, one of the five the engine sends
//              (taken modulo 5); bit 7: the transmitter's error flag before
//   byte 1     the data type (any value: unknown types are the builder's to map)
//   bytes 2-3  the parameter number, little-endian
//   byte 4     the second header word (signed)
//   byte 5     the count of a block read (signed)
//   byte 6     n, the number of cuts; then n bytes, the length of each piece
//              (0 allowed); what follows the last cut is the last piece.
//
// Checks:
// - every result code is one the receiver can give: a short answer's status
//   (its low four bits), 8 or 102 from a long answer, 100 frame error,
//   101 check byte error, 150 bad answer, or the word that the frame is not
//   the read's answer; never one of the engine's own (timeout, not
//   connected, request open, bad kind);
// - a frame taken is whole (its start, length and end bytes agree) and lies
//   in the received bytes;
// - the frames taken do not depend on how the bytes were cut: the same
//   frames in the same order as from one piece, and the first decoded with
//   the same result code, error flag and value stored for a read.

#include "comm/Frames.h"
#include "model/Definice.h"

#include <QByteArray>
#include <QList>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr uint8_t kKinds[] = {rkShort, rkRead, rkWrite, rkBlockRead, rkBlockWrite};

struct TOutcome {
    QList<QByteArray> frames; // every frame taken, in order
    int32_t code = -1;        // the first frame's, decoded for the request
    TLinkState link;
    TRequestBlock request;
};

void Fail(const char* what, int32_t a, int32_t b)
{
    std::fprintf(stderr, "fuzz_frames: %s (%d, %d)\n", what, int(a), int(b));
    std::abort();
}

bool ShortAnswerCode(int32_t code)
{
    return (code >= 0 && code <= 15) || code == rcFrameError || code == rcCheckByteError || code == rcTransmitError ||
           code == rcNotThisAnswer;
}

bool LongAnswerCode(int32_t code)
{
    return code == rcApplicationOk || code == rcFrameError || code == rcCheckByteError || code == rcTransmitError ||
           code == rcNotThisAnswer;
}

// Takes every whole frame out of the pieces as they arrive, from the state
// left by sending the request, and decodes the first.
TOutcome Receive(const TLinkState& sentLink, const TRequestBlock& sentRequest, const QList<QByteArray>& pieces)
{
    LinkState = sentLink;
    RequestBlock = sentRequest;
    TOutcome outcome;
    QByteArray received;
    for (const QByteArray& piece : pieces) {
        received.append(piece);
        for (TAnswerTake taken; (taken = TakeAnswerFrame(received)) != TAnswerTake::Nothing;) {
            if (taken != TAnswerTake::Frame)
                continue;
            const QByteArray frame(reinterpret_cast<const char*>(LinkState.FrameBuffer), LinkState.FrameByteCount);
            const int32_t whole = CheckAnswerFrame();
            if (whole != rcAccepted && whole != rcCheckByteError)
                Fail("a frame taken is not whole", whole, LinkState.FrameByteCount);
            if (!pieces.join().contains(frame))
                Fail("a frame taken is not in the bytes", LinkState.FrameByteCount, 0);
            outcome.frames.append(frame);
        }
    }
    if (!outcome.frames.isEmpty()) {
        const QByteArray& first = outcome.frames.front();
        std::memcpy(LinkState.FrameBuffer, first.constData(), size_t(first.size()));
        LinkState.FrameByteCount = int32_t(first.size());
        const uint8_t start = LinkState.FrameBuffer[0];
        outcome.code = DecodeAnswer();
        const bool known = start == ShortFrameStart  ? ShortAnswerCode(outcome.code)
                           : start == LongFrameStart ? LongAnswerCode(outcome.code)
                                                     : outcome.code == rcBadAnswer;
        if (!known)
            Fail("result code not one of the receiver's", start, outcome.code);
    }
    outcome.link = LinkState;
    outcome.request = RequestBlock;
    return outcome;
}

void Compare(const TOutcome& cut, const TOutcome& whole)
{
    if (cut.frames != whole.frames)
        Fail("cutting changes the frames taken", int32_t(cut.frames.size()), int32_t(whole.frames.size()));
    if (cut.frames.isEmpty())
        return;
    if (cut.code != whole.code)
        Fail("cutting changes the result code", cut.code, whole.code);
    if (cut.link.TransmitterError != whole.link.TransmitterError)
        Fail("cutting changes the error flag", cut.link.TransmitterError, whole.link.TransmitterError);
    const TRequestBlock& a = cut.request;
    const TRequestBlock& b = whole.request;
    // The values a decoded answer stores; doubles compared bit for bit.
    if (a.ValueInt16 != b.ValueInt16 || a.ValueInt32 != b.ValueInt32 ||
        std::memcmp(&a.ValueReal, &b.ValueReal, sizeof a.ValueReal) != 0 ||
        std::memcmp(a.ValueArray, b.ValueArray, sizeof a.ValueArray) != 0 ||
        std::memcmp(a.ValueText, b.ValueText, sizeof a.ValueText) != 0 ||
        std::memcmp(a.BlockHeader, b.BlockHeader, sizeof a.BlockHeader) != 0)
        Fail("cutting changes the stored value", a.RequestKind, a.DataType);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    constexpr size_t kHeader = 7;
    if (size < kHeader)
        return 0;
    size_t cuts = data[6];
    if (kHeader + cuts > size)
        cuts = size - kHeader;

    // The request as a step prepares it, built and sent as the engine does:
    // what it leaves in the frame buffer is what the answer overwrites.
    LinkState = TLinkState{};
    RequestBlock = TRequestBlock{};
    RequestBlock.RequestKind = kKinds[(data[0] & 0x7F) % 5];
    RequestBlock.DataType = data[1];
    RequestBlock.ParamNumber = data[2] | (data[3] << 8);
    RequestBlock.BlockHeader[1] = int8_t(data[4]);
    RequestBlock.BlockHeader[2] = int8_t(data[5]);
    RequestBlock.DestAddress = 0;
    RequestBlock.SourceAddress = 31;
    if (BuildRequestContent() == TFrameShape::Short)
        CompleteShortFrame();
    else
        CompleteLongFrame();
    LinkState.TransmitterError = data[0] >> 7;
    LinkState.FrameByteCount = 0;
    LinkState.AnswerComplete = 0;
    const TLinkState sentLink = LinkState;
    const TRequestBlock sentRequest = RequestBlock;

    const char* bytes = reinterpret_cast<const char*>(data) + kHeader + cuts;
    const size_t length = size - kHeader - cuts;
    QList<QByteArray> pieces;
    size_t at = 0;
    for (size_t i = 0; i < cuts; ++i) {
        const size_t piece = std::min<size_t>(data[kHeader + i], length - at);
        pieces.append(QByteArray(bytes + at, qsizetype(piece)));
        at += piece;
    }
    pieces.append(QByteArray(bytes + at, qsizetype(length - at)));

    const TOutcome cut = Receive(sentLink, sentRequest, pieces);
    const TOutcome whole = Receive(sentLink, sentRequest, {QByteArray(bytes, qsizetype(length))});
    Compare(cut, whole);
    return 0;
}
