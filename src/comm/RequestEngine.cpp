#include "comm/RequestEngine.h"
#include "comm/Frames.h"
#include "model/Definice.h"
#include "platform/Clock.h"
#include "platform/CommPortDriver.h"

#include <cstring>

TRequestEngine::TRequestEngine(TSerialLine* line, QObject* parent)
    : QObject(parent),
      CommPortDriver(new TCommPortDriver(line, this)),
      Timer1(new TTimer(this, 1200, false)),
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
}

void TRequestEngine::SestavPrikaz()
{
    const uint8_t kind = RequestBlock.RequestKind;
    int refusal = 0;
    if (!CommPortDriver->Connected())
        refusal = rcNotConnected;
    else if (kind != rkShort && kind != rkRead && kind != rkWrite && kind != rkBlockRead && kind != rkBlockWrite)
        refusal = rcBadRequestKind;
    else if (LinkState.LinkBusy)
        refusal = rcRequestOpen;
    if (refusal) {
        LinkState.ResultCode = refusal;
        Report();
        return;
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
    const QByteArray frame(reinterpret_cast<const char*>(LinkState.FrameBuffer), LinkState.FrameByteCount);
    CommPortDriver->FlushBuffers(true, true);
    const int generation = requestGeneration_;
    ProcessMessages();
    if (generation != requestGeneration_)
        return; // cancelled while messages were handled
    // Whatever arrived before this send answers an earlier request, also
    // what came while messages were handled (a receive handler that sends
    // the next request holds it back meanwhile).
    CommPortDriver->FlushBuffers(true, false);
    // A lone 0x68 received next needs 256 bytes: a stale length cannot
    // complete a frame.
    LinkState.FrameBuffer[1] = 250;
    LinkState.AnswerComplete = 0;
    LinkState.FrameByteCount = 0;
    CommPortDriver->SendData(frame); // a frame not written simply times out
    awaitingAnswer_ = true;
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
    if (GatherAnswerBytes(data)) {
        if (awaitingAnswer_) {
            ZpracujPrikaz();
        } else {
            // Nothing was asked (a late answer after a timeout or a cancel):
            // it must not end a request sent afterwards.
            LinkState.FrameByteCount = 0;
            LinkState.AnswerComplete = 0;
        }
    }
    CommPortDriver->ResumePolling();
}

void TRequestEngine::ZpracujPrikaz()
{
    const int32_t result = DecodeAnswer();
    if (result == rcNotThisAnswer) {
        // Not taken: the request waits on for its own answer, and its
        // timeout sends it again.
        LinkState.AnswerComplete = 0;
        return;
    }
    Timer1->SetEnabled(false);
    Timer4->SetEnabled(false);
    awaitingAnswer_ = false;
    LinkState.ResultCode = result;
    LinkState.LinkBusy = 0;
    LinkState.AnswerComplete = 0;
    Report();
}

void TRequestEngine::Timer1Timer()
{
    Timer1->SetEnabled(false);
    awaitingAnswer_ = false;
    CommPortDriver->FlushBuffers(true, true);
    LinkState.FrameByteCount = 0;
    LinkState.LinkBusy = 0;
    LinkState.AnswerComplete = 0;
    LinkState.AttemptsLeft -= 1;
    const int generation = requestGeneration_;
    ProcessMessages();
    // Cancelled, or another request was started while messages were handled:
    // this one ends here without an outcome of its own.
    if (generation != requestGeneration_ || LinkState.LinkBusy)
        return;
    if (LinkState.AttemptsLeft > 0) {
        Timer4->SetEnabled(true);
        return;
    }
    LinkState.ResultCode = rcTimeout;
    Report();
}

void TRequestEngine::Timer4Timer()
{
    Timer4->SetEnabled(false);
    SestavPrikaz();
}

void TRequestEngine::Timer2Timer()
{
    if (!LinkState.AnswerComplete)
        LinkState.FrameByteCount = 0;
}

void TRequestEngine::CancelRequest()
{
    Timer1->SetEnabled(false);
    Timer4->SetEnabled(false);
    awaitingAnswer_ = false;
    ++requestGeneration_;
    LinkState.FrameByteCount = 0;
    LinkState.AnswerComplete = 0;
    LinkState.LinkBusy = 0;
    CommPortDriver->FlushBuffers(true, false);
}

bool TRequestEngine::ResendPending() const
{
    return Timer4->Enabled();
}

void TRequestEngine::Report()
{
    if (OnOutcome)
        OnOutcome();
}
