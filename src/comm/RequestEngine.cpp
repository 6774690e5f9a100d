#include "comm/RequestEngine.h"
#include "comm/Frames.h"
#include "model/Definice.h"
#include "platform/Clock.h"
#include "platform/CommPortDriver.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace {
// The reads a probe may be: parameters every transmitter answers (the
// identification reads them), with values of three sizes.
struct TProbe {
    uint8_t DataType;
    int Param;
    int TextIndex;
};
constexpr TProbe Probes[] = {{dtInt16, 110, 0}, {dtInt32, 101, 0}, {dtText, 120, 2}};
} // namespace

TRequestEngine::TRequestEngine(TSerialLine* line, QObject* parent)
    : QObject(parent),
      CommPortDriver(new TCommPortDriver(line, this)),
      Timer1(new TTimer(this, AnswerTimeoutMs, false)),
      Timer2(new TTimer(this, 1000, true)),
      Timer4(new TTimer(this, 10, false))
{
    CommPortDriver->OnReceiveData = [this](const QByteArray& data) { CommPortDriverReceiveData(CommPortDriver, data); };
    Timer1->OnTimer = [this] { Timer1Timer(); };
    Timer2->OnTimer = [this] { Timer2Timer(); };
    Timer4->OnTimer = [this] { Timer4Timer(); };
}

void TRequestEngine::PrepareRequest(uint8_t kind, uint8_t dataType, int paramNumber)
{
    RequestBlock.DestAddress = Link.TransmitterAddress;
    LinkState.AttemptsLeft = 3;
    RequestBlock.ParamNumber = paramNumber;
    RequestBlock.RequestKind = kind;
    RequestBlock.DataType = dataType;
    std::memset(RequestBlock.BlockHeader, 0, sizeof RequestBlock.BlockHeader);
}

void TRequestEngine::ApplyCommSettings()
{
    if (CommPortDriver->Connected())
        CommPortDriver->Disconnect();
    // RTS on and DTR off are applied by the driver each time it connects;
    // the line always has 8 data bits.
    CommPortDriver->SetPort(Link.Port);
    CommPortDriver->SetBaudRate(Link.BaudRate);
    CommPortDriver->SetParity(Link.Parity);
    // The start of an answer read before cannot be completed on the line
    // that comes next; the frames sent stay awaited.
    received_.clear();
}

bool TRequestEngine::Connect()
{
    ApplyCommSettings();
    if (!CommPortDriver->Connect())
        return false;
    CancelRequest();
    return true;
}

void TRequestEngine::Disconnect()
{
    CancelRequest();
    CommPortDriver->Disconnect();
}

void TRequestEngine::SestavPrikaz()
{
    const bool resend = std::exchange(resending_, false);
    const uint8_t kind = RequestBlock.RequestKind;
    int refusal = 0;
    if (!CommPortDriver->Connected())
        refusal = rcNotConnected;
    else if (kind != rkShort && kind != rkRead && kind != rkWrite && kind != rkBlockRead && kind != rkBlockWrite)
        refusal = rcBadRequestKind;
    else if (LinkState.LinkBusy)
        refusal = rcRequestOpen;
    if (refusal) {
        // A refused re-send ends its request; a refused new request changes
        // nothing.
        if (resend)
            Finish(refusal);
        else {
            LinkState.ResultCode = refusal;
            Report();
        }
        return;
    }

    if (!resend) {
        // A request still open without LinkBusy (between a timeout and its
        // re-send) gives way to the new one.
        DropOpenRequest();
        starting_ = true;
    }
    LinkState.LinkBusy = 1;
    RequestBlock.SourceAddress = Link.PcAddress;
    if (BuildRequestContent() == TFrameShape::Short)
        OdesliSF();
    else
        OdesliLF();
}

void TRequestEngine::OdesliSF()
{
    CompleteShortFrame();
    OdesliBuff();
}

void TRequestEngine::OdesliLF()
{
    CompleteLongFrame();
    OdesliBuff();
}

void TRequestEngine::OdesliBuff()
{
    frame_ = QByteArray(reinterpret_cast<const char*>(LinkState.FrameBuffer), LinkState.FrameByteCount);
    // Building a read of an unknown type has made it a read of type 0.
    kind_ = RequestBlock.RequestKind;
    dataType_ = RequestBlock.DataType;
    if (std::exchange(starting_, false) && AwaitedAnswerFitsOpen()) {
        phase_ = TPhase::Probing;
        probeAttemptsLeft_ = 3;
        SendProbe();
        return;
    }
    phase_ = TPhase::Sent;
    Transmit(frame_, kind_, dataType_, true);
}

bool TRequestEngine::MayBeTakenForOpen(uint8_t kind, uint8_t dataType) const
{
    // A read answered with a short acceptance instead of its value (which it
    // does not take) would acknowledge a request that takes one.
    const bool read = kind == rkRead || kind == rkBlockRead;
    const bool openTakesAcceptance = kind_ != rkRead && kind_ != rkBlockRead;
    return AnswersMayMatch(kind, dataType, kind_, dataType_) || (read && openTakesAcceptance);
}

bool TRequestEngine::AwaitedAnswerFitsOpen() const
{
    return std::any_of(unanswered_.begin(), unanswered_.end(),
                       [this](const TUnanswered& u) { return !u.Own && MayBeTakenForOpen(u.Kind, u.DataType); });
}

void TRequestEngine::SendProbe()
{
    const auto fitsOpen = [this](const TProbe& p) { return AnswersMayMatch(rkRead, p.DataType, kind_, dataType_); };
    const auto fitsAwaited = [this](const TProbe& p) {
        return std::any_of(unanswered_.begin(), unanswered_.end(), [&p](const TUnanswered& u) {
            return AnswersMayMatch(rkRead, p.DataType, u.Kind, u.DataType);
        });
    };
    const TProbe* probe = nullptr;
    // The probe sent last again, while it may serve: the unanswered frames
    // of a transmitter that stays silent take one entry. Not where its
    // entry, left awaited, would hold the request back: the last entry may
    // be a read of the request's own (a write's) whose answer was lost, and
    // a probe of its size is answered in its place.
    for (const TProbe& p : Probes)
        if (!probe && !unanswered_.empty() && unanswered_.back().Kind == rkRead &&
            unanswered_.back().DataType == p.DataType && !MayBeTakenForOpen(rkRead, p.DataType))
            probe = &p;
    for (const TProbe& p : Probes)
        if (!probe && !fitsOpen(p) && !fitsAwaited(p))
            probe = &p;
    // Else the largest value that may serve: the reads a monitoring run
    // polls are of the two smaller sizes, and their probes then alternate
    // with none.
    for (auto p = std::rbegin(Probes); p != std::rend(Probes); ++p)
        if (!probe && !fitsOpen(*p))
            probe = &*p;
    if (!probe) {
        // A block read or a short request, which every answer with a value
        // may fit: the program sends neither; it goes out at once.
        phase_ = TPhase::Sent;
        Transmit(frame_, kind_, dataType_, true);
        return;
    }
    const TRequestBlock request = RequestBlock;
    RequestBlock.RequestKind = rkRead;
    RequestBlock.DataType = probe->DataType;
    RequestBlock.ParamNumber = probe->Param;
    std::memset(RequestBlock.BlockHeader, 0, sizeof RequestBlock.BlockHeader);
    if (probe->DataType == dtText) {
        RequestBlock.BlockHeader[0] = probe->TextIndex;
        RequestBlock.BlockHeader[2] = 1;
        RequestBlock.BlockHeader[3] = 4;
    }
    BuildRequestContent();
    CompleteLongFrame();
    const QByteArray frame(reinterpret_cast<const char*>(LinkState.FrameBuffer), LinkState.FrameByteCount);
    RequestBlock = request;
    Transmit(frame, rkRead, probe->DataType, false);
}

void TRequestEngine::Transmit(const QByteArray& frame, uint8_t kind, uint8_t dataType, bool own)
{
    // With nothing awaited whatever has arrived is a stray; else it may be
    // the answer to an earlier frame, also a part of it.
    CommPortDriver->FlushBuffers(unanswered_.empty(), true);
    const int generation = requestGeneration_;
    const int send = ++sendGeneration_;
    ProcessMessages();
    if (generation != requestGeneration_ || send != sendGeneration_ || phase_ == TPhase::Idle)
        return; // cancelled, replaced, answered or sent while messages were handled
    if (unanswered_.empty()) {
        // Also what came while messages were handled (a receive handler that
        // sends the next request holds it back meanwhile).
        CommPortDriver->FlushBuffers(true, false);
        received_.clear();
    }
    LinkState.FrameByteCount = 0;
    CommPortDriver->SendData(frame); // a frame not written simply times out
    TUnanswered* last = unanswered_.empty() ? nullptr : &unanswered_.back();
    if (last && last->Kind == kind && last->DataType == dataType && last->Own == own)
        ++last->Count;
    else
        unanswered_.push_back({kind, dataType, own, 1});
    Timer1->SetEnabled(false);
    Timer1->SetEnabled(true);
}

void TRequestEngine::CommPortDriverReceiveData(QObject*, const QByteArray& data)
{
    // A partial answer is dropped after a second without bytes, never while
    // it is still arriving.
    Timer2->SetEnabled(false);
    Timer2->SetEnabled(true);
    received_.append(data);
    TakeFrames(TLineActivity::Receiving);
}

void TRequestEngine::TakeFrames(TLineActivity line)
{
    // Polling pauses meanwhile: the frames are handled, and the next request
    // may go out, without another receive event; what arrives meanwhile
    // comes afterwards from the event loop. AnswerComplete keeps a take that
    // messages handled meanwhile would start (the discard's) from nesting.
    if (LinkState.AnswerComplete)
        return;
    CommPortDriver->PausePolling();
    LinkState.AnswerComplete = 1;
    for (TAnswerTake taken; (taken = TakeAnswerFrame(received_, line)) != TAnswerTake::Nothing;) {
        if (taken == TAnswerTake::Frame)
            ZpracujPrikaz();
        else
            BrokenFrame();
    }
    LinkState.AnswerComplete = 0;
    CommPortDriver->ResumePolling();
}

void TRequestEngine::ZpracujPrikaz()
{
    if (unanswered_.empty()) {
        // Every frame sent has had its answer: one of the open request's
        // sends was answered with a frame that did not fit it, and this one,
        // which fits, is its answer after all.
        if (phase_ == TPhase::Sent && CheckAnswerFrame() == rcAccepted && AnswerFits(kind_, dataType_))
            Finish(DecodeAnswer());
        return;
    }
    if (CheckAnswerFrame() == rcCheckByteError) {
        // The open request's damaged answer when nothing is awaited before
        // it. It may be noise, though, with the answer still to come: the
        // send stays awaited, so that a request after it that could take
        // that answer goes after a probe.
        if (phase_ == TPhase::Sent && unanswered_.front().Own)
            Finish(rcCheckByteError);
        return;
    }
    auto owner = std::find_if(unanswered_.begin(), unanswered_.end(),
                              [](const TUnanswered& u) { return AnswerFits(u.Kind, u.DataType); });
    const bool fits = owner != unanswered_.end();
    if (!fits)
        owner = unanswered_.begin();
    const bool own = owner->Own;
    // Answers come in order: the frames before its own will get none.
    owner = unanswered_.erase(unanswered_.begin(), owner);
    if (--owner->Count == 0)
        unanswered_.erase(owner);
    if (!own && Timer1->Enabled()) {
        // The transmitter works through frames sent before the open one:
        // the open one's answer is awaited from now on.
        Timer1->SetEnabled(false);
        Timer1->SetEnabled(true);
    }

    if (phase_ == TPhase::Probing) {
        if (!AwaitedAnswerFitsOpen()) {
            Timer1->SetEnabled(false);
            Timer4->SetEnabled(false);
            phase_ = TPhase::Sent;
            Transmit(frame_, kind_, dataType_, true);
        }
        return;
    }
    // One of the open request's sends answered, but not with what it asked
    // for, gives no outcome: the request waits on for its own answer (its
    // timeout sends it again).
    if (phase_ == TPhase::Sent && own && fits)
        Finish(DecodeAnswer());
}

void TRequestEngine::BrokenFrame()
{
    LinkState.FrameByteCount = 0;
    // With an earlier frame's answer awaited the bytes may be its remains:
    // the open request waits on for its own.
    if (phase_ == TPhase::Sent && (unanswered_.empty() || unanswered_.front().Own))
        Finish(rcFrameError);
}

void TRequestEngine::Timer1Timer()
{
    Timer1->SetEnabled(false);
    if (phase_ == TPhase::Probing) {
        // The request's own attempts are left for the request.
        if (--probeAttemptsLeft_ > 0)
            Timer4->SetEnabled(true);
        else
            Finish(rcTimeout);
        return;
    }
    // Only what is still to go out is dropped: an answer on its way belongs
    // to this request, and the re-send may be answered by it.
    CommPortDriver->FlushBuffers(false, true);
    LinkState.FrameByteCount = 0;
    LinkState.LinkBusy = 0;
    LinkState.AttemptsLeft -= 1;
    const int generation = requestGeneration_;
    ProcessMessages();
    // Cancelled, answered, or another request was started while messages
    // were handled: this timeout ends here.
    if (generation != requestGeneration_ || phase_ != TPhase::Sent || LinkState.LinkBusy)
        return;
    if (LinkState.AttemptsLeft > 0) {
        Timer4->SetEnabled(true);
        return;
    }
    Finish(rcTimeout);
}

void TRequestEngine::Timer4Timer()
{
    Timer4->SetEnabled(false);
    if (phase_ == TPhase::Probing) {
        if (CommPortDriver->Connected())
            SendProbe();
        else
            Finish(rcNotConnected);
        return;
    }
    if (phase_ != TPhase::Sent)
        return;
    resending_ = true;
    SestavPrikaz();
}

void TRequestEngine::Timer2Timer()
{
    // A second without bytes: a start still arriving has lost its tail. It
    // is dropped, and whatever whole frame came behind it is taken. (While
    // frames are being handled the next tick does it.)
    TakeFrames(TLineActivity::Quiet);
}

void TRequestEngine::DropOpenRequest()
{
    Timer1->SetEnabled(false);
    Timer4->SetEnabled(false);
    EndOwnSends();
    ++requestGeneration_;
}

void TRequestEngine::EndOwnSends()
{
    // The open request's sends are awaited like those of every request that
    // has ended.
    for (auto it = unanswered_.begin(); it != unanswered_.end();) {
        it->Own = false;
        if (it != unanswered_.begin()) {
            TUnanswered& before = *std::prev(it);
            if (before.Kind == it->Kind && before.DataType == it->DataType && !before.Own) {
                before.Count += it->Count;
                it = unanswered_.erase(it);
                continue;
            }
        }
        ++it;
    }
}

void TRequestEngine::CancelRequest()
{
    DropOpenRequest();
    phase_ = TPhase::Idle;
    LinkState.FrameByteCount = 0;
    LinkState.LinkBusy = 0;
}

bool TRequestEngine::ResendPending() const
{
    return Timer4->Enabled();
}

int TRequestEngine::OwedAnswers() const
{
    int owed = 0;
    for (const TUnanswered& u : unanswered_)
        owed += u.Own ? 0 : u.Count;
    return owed;
}

void TRequestEngine::Finish(int32_t result)
{
    Timer1->SetEnabled(false);
    Timer4->SetEnabled(false);
    EndOwnSends();
    phase_ = TPhase::Idle;
    LinkState.ResultCode = result;
    LinkState.LinkBusy = 0;
    Report();
}

void TRequestEngine::Report()
{
    if (OnOutcome)
        OnOutcome();
}
