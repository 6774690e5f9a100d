// The request engine of the main window: one request at a time, built from
// RequestBlock, sent, answered or timed out and re-sent, and every outcome
// reported to the dispatcher VyberProces. The bytes are comm/Frames.

#include "comm/Frames.h"
#include "model/Definice.h"
#include "platform/CommPortDriver.h"
#include "platform/Controls.h"
#include "platform/QtSerialLine.h"
#include "shell/MainForm.h"
#include "shell/SettingsForm.h"

void TMainForm::InitRequestEngine()
{
    CommPortDriver = new TCommPortDriver(new TQtSerialLine, this);
    CommPortDriver->OnReceiveData = [this](const QByteArray& data) { CommPortDriverReceiveData(CommPortDriver, data); };
    Timer1->OnTimer = [this] { Timer1Timer(); };
    Timer2->OnTimer = [this] { Timer2Timer(); };
    Timer4->OnTimer = [this] { Timer4Timer(); };
}

void TMainForm::ApplyCommSettings()
{
    if (CommPortDriver->Connected())
        CommPortDriver->Disconnect();
    // RTS on and DTR off are applied by the driver each time it connects;
    // the line always has 8 data bits.
    CommPortDriver->SetPort(SettingsForm->PortConnectCmBx->currentIndex());
    SettingsForm->BaudRateRGClick(SettingsForm->BaudRateRG);
    SettingsForm->ParityRGClick(SettingsForm->ParityRG);
}

void TMainForm::SestavPrikaz()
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
        VyberProces();
        return;
    }

    LinkState.LinkBusy = 1;
    RequestBlock.SourceAddress = uint8_t(Tag(SettingsForm->SAEdt));
    if (BuildRequestContent() == TFrameShape::Short)
        OdesliSF();
    else
        OdesliLF();
}

void TMainForm::OdesliSF()
{
    CompleteShortFrame();
    OdesliBuff();
}

void TMainForm::OdesliLF()
{
    CompleteLongFrame();
    OdesliBuff();
}

void TMainForm::OdesliBuff()
{
    const QByteArray frame(reinterpret_cast<const char*>(LinkState.FrameBuffer), LinkState.FrameByteCount);
    CommPortDriver->FlushBuffers(true, true);
    const int serial = RequestSerial;
    ProcessMessages();
    if (serial != RequestSerial)
        return; // cancelled while messages were handled
    // A lone 0x68 received next needs 256 bytes: a stale length cannot
    // complete a frame.
    LinkState.FrameBuffer[1] = 250;
    LinkState.AnswerComplete = 0;
    LinkState.FrameByteCount = 0;
    CommPortDriver->SendData(frame); // a frame not written simply times out
    AwaitingAnswer = true;
    Timer1->SetEnabled(false);
    Timer1->SetEnabled(true);
}

void TMainForm::CommPortDriverReceiveData(QObject*, const QByteArray& data)
{
    CommPortDriver->PausePolling();
    // A partial answer is dropped after a second without bytes, never while
    // it is still arriving.
    Timer2->SetEnabled(false);
    Timer2->SetEnabled(true);
    if (GatherAnswerBytes(data)) {
        if (AwaitingAnswer) {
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

void TMainForm::ZpracujPrikaz()
{
    Timer1->SetEnabled(false);
    Timer4->SetEnabled(false);
    AwaitingAnswer = false;
    LinkState.ResultCode = DecodeAnswer();
    LinkState.LinkBusy = 0;
    LinkState.AnswerComplete = 0;
    VyberProces();
}

void TMainForm::Timer1Timer()
{
    Timer1->SetEnabled(false);
    AwaitingAnswer = false;
    CommPortDriver->FlushBuffers(true, true);
    LinkState.FrameByteCount = 0;
    LinkState.LinkBusy = 0;
    LinkState.AnswerComplete = 0;
    LinkState.AttemptsLeft -= 1;
    const int serial = RequestSerial;
    ProcessMessages();
    // Cancelled, or another request was started while messages were handled:
    // this one ends here without an outcome of its own.
    if (serial != RequestSerial || LinkState.LinkBusy)
        return;
    if (LinkState.AttemptsLeft > 0) {
        Timer4->SetEnabled(true);
        return;
    }
    LinkState.ResultCode = rcTimeout;
    VyberProces();
}

void TMainForm::Timer4Timer()
{
    Timer4->SetEnabled(false);
    SestavPrikaz();
}

void TMainForm::Timer2Timer()
{
    if (!LinkState.AnswerComplete)
        LinkState.FrameByteCount = 0;
}

void TMainForm::CancelRequest()
{
    Timer1->SetEnabled(false);
    Timer4->SetEnabled(false);
    AwaitingAnswer = false;
    ++RequestSerial;
    LinkState.FrameByteCount = 0;
    LinkState.AnswerComplete = 0;
    LinkState.LinkBusy = 0;
    CommPortDriver->FlushBuffers(true, false);
}
