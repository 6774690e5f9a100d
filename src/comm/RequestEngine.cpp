#include "comm/RequestEngine.h"
#include "comm/Frames.h"
#include "model/Definice.h"
#include "platform/Clock.h"
#include "platform/CommPortDriver.h"

#include <algorithm>
#include <cstring>
#include <utility>

TRequestEngine::TRequestEngine(TSerialLine* line, QObject* parent)
    : QObject(parent),
      CommPortDriver(new TCommPortDriver(line, this)),
      Timer1(new TTimer(this, 1200, false)),
      Timer2(new TTimer(this, 1000, true)),
      Timer4(new TTimer(this, 10, false)),
      OwedTimer(new TTimer(this, OwedAnswerMs, false)),
      SettleTimer(new TTimer(this, SettleMs, false))
{
    CommPortDriver->OnReceiveData = [this](const QByteArray& data) { CommPortDriverReceiveData(CommPortDriver, data); };
    Timer1->OnTimer = [this] { Timer1Timer(); };
    Timer2->OnTimer = [this] { Timer2Timer(); };
    Timer4->OnTimer = [this] { Timer4Timer(); };
    OwedTimer->OnTimer = [this] { OwedTimerTimer(); };
    SettleTimer->OnTimer = [this] { SettleTimerTimer(); };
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
    // What was sent before cannot be answered on the line that comes next.
    owed_.clear();
    givenUp_ = 0;
    received_.clear();
    SettleTimer->SetEnabled(false);
    settling_.clear();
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
            Finish(refusal, false);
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
        phase_ = TPhase::WaitingOwed;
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
    if (phase_ == TPhase::WaitingOwed && !owed_.empty())
        WaitForOwed();
    else
        Transmit();
}

void TRequestEngine::WaitForOwed()
{
    qint64 until = 0;
    for (const TSend& send : owed_)
        until = std::max(until, send.Until);
    const qint64 now = TickCount();
    if (until <= now) {
        OwedTimerTimer();
        return;
    }
    OwedTimer->SetInterval(int(until - now));
    OwedTimer->SetEnabled(true);
}

void TRequestEngine::Transmit()
{
    const bool first = sends_.empty();
    // A re-send keeps what has arrived: it may be the answer to an earlier
    // send of this request.
    CommPortDriver->FlushBuffers(first, true);
    const int generation = requestGeneration_;
    ProcessMessages();
    if (generation != requestGeneration_ || phase_ == TPhase::Idle)
        return; // cancelled, replaced or answered while messages were handled
    if (first) {
        // Nothing is owed now: whatever arrived before the first send is a
        // stray, also what came while messages were handled (a receive
        // handler that sends the next request holds it back meanwhile).
        CommPortDriver->FlushBuffers(true, false);
        received_.clear();
    }
    LinkState.AnswerComplete = 0;
    LinkState.FrameByteCount = 0;
    CommPortDriver->SendData(frame_); // a frame not written simply times out
    sends_.push_back({TickCount(), TickCount() + OwedAnswerMs});
    phase_ = TPhase::Sent;
    Timer1->SetEnabled(false);
    Timer1->SetEnabled(true);
}

void TRequestEngine::CommPortDriverReceiveData(QObject*, const QByteArray& data)
{
    CommPortDriver->PausePolling();
    // A partial answer is dropped after a second without bytes, never while
    // it is still arriving.
    Timer2->SetEnabled(false);
    Timer2->SetEnabled(true);
    received_.append(data);
    if (SettleTimer->Enabled()) {
        SettleTimer->SetEnabled(false);
        SettleTimer->SetEnabled(true);
    }
    if (!takingFrames_) {
        takingFrames_ = true;
        while (TakeAnswerFrame(received_)) {
            LinkState.AnswerComplete = 1;
            ZpracujPrikaz();
            LinkState.AnswerComplete = 0;
        }
        takingFrames_ = false;
    }
    CommPortDriver->ResumePolling();
}

void TRequestEngine::ZpracujPrikaz()
{
    if (!owed_.empty()) {
        // Answers come in the order of their frames: this one is owed to a
        // request that has ended (no request goes out while one is owed),
        // and pays off the oldest. A garbled frame may be noise.
        if (CheckAnswerFrame() != rcAccepted)
            return;
        owed_.pop_front();
        // The transmitter answers the frames behind it only after this one:
        // they are awaited as if sent now.
        const qint64 now = TickCount();
        for (TSend& later : owed_)
            later.Until = std::max(later.Until, now + OwedAnswerMs);
        if (phase_ == TPhase::WaitingOwed) {
            OwedTimer->SetEnabled(false);
            if (owed_.empty())
                Transmit();
            else
                WaitForOwed();
        }
        return;
    }
    if (phase_ != TPhase::Sent)
        return; // nothing was asked
    const bool whole = CheckAnswerFrame() == rcAccepted;
    if (givenUp_ > 0 && (whole || !settling_.isEmpty())) {
        // This one or a later one: the request takes the last whole answer
        // before the line is quiet.
        if (!whole)
            return;
        settling_ = QByteArray(reinterpret_cast<const char*>(LinkState.FrameBuffer), LinkState.FrameByteCount);
        Timer1->SetEnabled(false);
        Timer4->SetEnabled(false);
        SettleTimer->SetEnabled(false);
        SettleTimer->SetEnabled(true);
        return;
    }
    const int32_t result = DecodeAnswer();
    if (result == rcNotThisAnswer) {
        // The transmitter answered a send of this request, but not with what
        // it asked for: the request waits on for its own answer (its timeout
        // sends it again), and that send is owed nothing more.
        if (!sends_.empty())
            sends_.erase(sends_.begin());
        return;
    }
    Finish(result, whole);
}

void TRequestEngine::Timer1Timer()
{
    Timer1->SetEnabled(false);
    // Only what is still to go out is dropped: an answer on its way belongs
    // to this request, and the re-send may be answered by it.
    CommPortDriver->FlushBuffers(false, true);
    LinkState.FrameByteCount = 0;
    LinkState.LinkBusy = 0;
    LinkState.AnswerComplete = 0;
    LinkState.AttemptsLeft -= 1;
    const int generation = requestGeneration_;
    ProcessMessages();
    // Cancelled, answered (or an answer settles), or another request was
    // started while messages were handled: this timeout ends here.
    if (generation != requestGeneration_ || phase_ != TPhase::Sent || !settling_.isEmpty() || LinkState.LinkBusy)
        return;
    if (LinkState.AttemptsLeft > 0) {
        Timer4->SetEnabled(true);
        return;
    }
    Finish(rcTimeout, false);
}

void TRequestEngine::Timer4Timer()
{
    Timer4->SetEnabled(false);
    if (phase_ != TPhase::Sent)
        return;
    resending_ = true;
    SestavPrikaz();
}

void TRequestEngine::Timer2Timer()
{
    if (!LinkState.AnswerComplete)
        received_.clear();
}

void TRequestEngine::OwedTimerTimer()
{
    OwedTimer->SetEnabled(false);
    if (phase_ != TPhase::WaitingOwed)
        return;
    // The answers still owed are not awaited any longer: their frames were
    // lost on the line, or the transmitter has stopped.
    givenUp_ += int(owed_.size());
    owed_.clear();
    Transmit();
}

void TRequestEngine::SettleTimerTimer()
{
    SettleTimer->SetEnabled(false);
    if (phase_ != TPhase::Sent || settling_.isEmpty())
        return;
    std::memcpy(LinkState.FrameBuffer, settling_.constData(), size_t(settling_.size()));
    LinkState.FrameByteCount = int32_t(settling_.size());
    settling_.clear();
    if (!AnswerFits(RequestBlock.RequestKind, RequestBlock.DataType)) {
        // The last answer is not this request's: it waits on for its own.
        Timer1->SetEnabled(true);
        return;
    }
    // Every frame sent before this request has had its answer by now, or
    // never will.
    givenUp_ = 0;
    LinkState.AnswerComplete = 1;
    Finish(DecodeAnswer(), true);
}

void TRequestEngine::DropOpenRequest()
{
    Timer1->SetEnabled(false);
    Timer4->SetEnabled(false);
    OwedTimer->SetEnabled(false);
    SettleTimer->SetEnabled(false);
    settling_.clear();
    OweOpenSends(false);
    ++requestGeneration_;
}

void TRequestEngine::CancelRequest()
{
    DropOpenRequest();
    phase_ = TPhase::Idle;
    LinkState.FrameByteCount = 0;
    LinkState.AnswerComplete = 0;
    LinkState.LinkBusy = 0;
}

bool TRequestEngine::ResendPending() const
{
    return Timer4->Enabled();
}

void TRequestEngine::Finish(int32_t result, bool answered)
{
    Timer1->SetEnabled(false);
    Timer4->SetEnabled(false);
    SettleTimer->SetEnabled(false);
    settling_.clear();
    OweOpenSends(answered);
    phase_ = TPhase::Idle;
    LinkState.ResultCode = result;
    LinkState.LinkBusy = 0;
    LinkState.AnswerComplete = 0;
    Report();
}

void TRequestEngine::OweOpenSends(bool answered)
{
    // Answers come in order: the one taken answered the oldest send, and
    // the answers to the later ones follow it.
    const qint64 now = TickCount();
    for (size_t i = answered ? 1 : 0; i < sends_.size(); ++i) {
        TSend send = sends_[i];
        if (answered)
            send.Until = std::max(send.At, now) + Timer1->Interval();
        owed_.push_back(send);
    }
    sends_.clear();
}

void TRequestEngine::Report()
{
    if (OnOutcome)
        OnOutcome();
}
