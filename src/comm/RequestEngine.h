#pragma once
// The request engine: the serial link to the transmitter, one request at a
// time. It builds the request RequestBlock describes, sends it, gathers and
// decodes the answer, sends it again after a silent transmitter, and reports
// every outcome (LinkState.ResultCode, the value in RequestBlock) through
// OnOutcome, which the main window connects to its dispatcher. The bytes are
// comm/Frames; the port is platform/CommPortDriver.
//
// Nested event loops
// ------------------
// One GUI thread, but window messages are handled in more places than the
// main loop, and any handler may run there: receive events, every timer (the
// engine's own, the scheduler, the monitoring), keys (Esc and its question)
// and the close question.
//
// The engine handles messages itself at two places:
//   - OdesliBuff, once, after purging the port and before writing the frame;
//   - Timer1Timer, once, after a timeout and before it schedules the re-send
//     or reports 200.
// Meanwhile the open request may be cancelled (an operation broken off) and,
// in Timer1Timer, another one started (the scheduler sends when the link is
// idle).
//
// It calls OnOutcome, and so an operation's step, from three places:
//   - inside SestavPrikaz, for a refusal (300, 500, 400), before it returns;
//   - inside the receive event, with polling paused;
//   - inside Timer1Timer, for 200.
// The step may send the next request, show a box (a nested loop of its own)
// or end the operation from there.
//
// The rules:
//   1. One outcome per request, and never another request's answer. A
//      transmitter answers every frame it receives, in the order it received
//      them, and an answer carries no parameter number; frames and answers
//      may be lost on the line, and a stopped transmitter may answer much
//      later. So the engine keeps one list of the frames it sent whose
//      answers have not come, each with what may answer it (a read's value
//      of its size, a write's acknowledgement; a rejection answers any).
//      Four rules keep every value right; break one and a request can take
//      another one's value:
//      a. An answer is taken whole: the receiver takes no frame from bytes
//         that a frame still arriving covers, nor from inside a long frame
//         whose end byte alone is wrong (its check byte right), however the
//         bytes come in chunks (comm/Frames, TakeAnswerFrame), so the data
//         of an answer is never taken for an answer of its own. (A damaged
//         answer whose tail was lost, dropped on a quiet line or shown up
//         by the bytes behind it, is guarded by the check byte alone.)
//      b. A whole answer is the answer of the OLDEST frame in the list that
//         could have it; the frames before it will get none. (The newest
//         would leave the answers of the frames in between on their way,
//         to be taken by the frames sent next.)
//      c. A request that an awaited answer could be taken for does not go out
//         while that answer is in the list, however long it takes (a read may
//         be answered with a short acceptance, so a write waits for the reads
//         before it too): the engine first sends a probe, a read whose answer
//         the request could not have, and the request goes out once the
//         answers to everything before have come, or the probe's answer has
//         shown that they never will. The probe has three attempts of its
//         own; when they time out, the request ends with 200 unsent. (Where
//         reads of all three probe sizes are awaited, a probe's answer may
//         be paid to one of them and the request end so although the
//         transmitter answers: a first write after such a silence may.)
//      d. A request takes only an answer that fits it (AnswerFits: a value
//         of its size, or a write's acknowledgement, or a rejection).
//      The rest only saves time and boxes:
//      - One that no frame in the list could have is the oldest frame's,
//        which did not answer as asked: it pays for that send, so the next
//        request of that shape needs no probe. The open request answered
//        so gives no outcome and waits on (its timeout sends it again).
//      - A request that nothing in the list could be mistaken for goes out
//        at once; while the transmitter answers frames sent before it, its
//        answer timeout counts from the last of those answers. The probe is
//        chosen to fit nothing awaited where it can, and is the one sent
//        last while it serves, so a silent transmitter's list stays short.
//        On a clean line the list is empty whenever a request starts.
//      - A damaged answer (its check byte alone wrong) ends the open request
//        with 101 at once, and bytes that form no frame with 100 (rubbish
//        that arrives on its own, before any answer behind it), but only
//        when nothing is awaited before its sends: else they may be an
//        earlier frame's remains, and the request waits on. A damaged
//        answer's send stays awaited (it may have been noise).
//      - Rubbish before a frame is skipped as soon as its own bytes show it
//        (the end byte its length announces is not one), so that the
//        answer behind it is taken at its arrival; a start whose tail was
//        lost, which no byte shows up, is dropped after a second without
//        bytes, and the whole frames behind it are taken then.
//      - Reopening the port keeps the list: what was sent may still be
//        answered.
//      CancelRequest advances the request generation; after handling
//      messages the engine goes on only while it is unchanged, and a send
//      goes on only while no other send began meanwhile. A timeout during
//      whose messages the request was answered, or another request was
//      started, ends without an outcome.
//   2. Receive events do not nest: the receive handler pauses polling, so
//      decode, outcome, next step and next send run without another receive
//      event; bytes that arrive meanwhile come afterwards from the event loop.
//      Received bytes wait in the engine until they are taken frame by frame,
//      so a frame that is not taken leaves the ones behind it.
//   3. A step assumes nothing once SestavPrikaz returns: the outcome of a
//      refusal has been dispatched already, a probe may have gone out first,
//      and the request may have been cancelled while OdesliBuff handled
//      messages.
//   4. Whoever shows a box during an operation holds outcomes while it is
//      open (HoldDispatch): the engine keeps running in the box's loop.
//      Monitoring's Stop confirmation alone holds nothing: the cycle runs on
//      under it.
//   5. LinkBusy is the only guard against a second request: whatever may send
//      while messages are handled tests it, or is refused with 400. It stays
//      set while a probe goes before the request.

#include "comm/Frames.h"
#include "platform/SerialLine.h"

#include <QByteArray>
#include <QObject>
#include <cstdint>
#include <deque>
#include <functional>

class TCommPortDriver;
class TTimer;

// The link's settings, held here only: the options dialog shows them when it
// opens and writes them whenever one of its controls changes, monitoring
// points the transmitter address at the watched transmitter while it runs,
// the settings file is written from them, and the engine reads them.
struct TLinkSettings {
    int Port = 0;                          // the port list's item: 0 none, n for COMn
    int BaudRate = 2400;
    TLineParity Parity = TLineParity::Odd; // always 8 data bits
    uint8_t PcAddress = 31;                // source address of every request
    uint8_t TransmitterAddress = 0;        // destination address of every request
};

class TRequestEngine : public QObject {
public:
    // Takes ownership of the line the port driver works on.
    explicit TRequestEngine(TSerialLine* line, QObject* parent = nullptr);

    TLinkSettings Link;
    TCommPortDriver* CommPortDriver;
    // How long an answer is awaited after a send. Every other wait for the
    // transmitter is counted in sends and their timeouts.
    static constexpr int AnswerTimeoutMs = 1200;
    TTimer* Timer1; // answer timeout, AnswerTimeoutMs after a send
    TTimer* Timer2; // a partial answer's start dropped, 1000 ms without bytes
    TTimer* Timer4; // re-send delay, 10 ms after a timeout

    // Called after every outcome.
    std::function<void()> OnOutcome;

    // Prepares RequestBlock for an operation step's request to the
    // transmitter of the link settings, with three attempts and an empty
    // block header; the step then sets the value or the header it needs.
    void PrepareRequest(uint8_t kind, uint8_t dataType, int paramNumber);

    // Closes the port and gives it the port number, baud rate and parity of
    // the link settings; does not connect. Frames sent before are still
    // awaited: their answers may yet come.
    void ApplyCommSettings();
    // Opens the port with the link settings; false when it cannot be opened
    // (the driver says why). Connecting and disconnecting drop a request
    // still open, as CancelRequest does; the options dialog, which does
    // both, opens only while none is.
    bool Connect();
    void Disconnect();

    // Builds and sends the request RequestBlock describes, or refuses it
    // with its outcome at once: 300 port closed, 500 unknown kind, 400 a
    // request already open. A probe may go out before it (rule 1).
    void SestavPrikaz();
    // Complete the short or long frame and send it.
    void OdesliSF();
    void OdesliLF();
    void OdesliBuff();
    // Keeps the received bytes and takes every whole frame among them.
    void CommPortDriverReceiveData(QObject* sender, const QByteArray& data);
    // Handles the whole frame in FrameBuffer: it answers the frame rule 1
    // says; the open request's answer ends it with its outcome.
    void ZpracujPrikaz();
    // Timeout (a re-send while attempts are left, else 200), re-send and
    // discard of a partial answer.
    void Timer1Timer();
    void Timer4Timer();
    void Timer2Timer();
    // Drops the open request: its answer, timeout or re-send can no longer
    // report an outcome; the answers its sends are owed are still awaited.
    void CancelRequest();
    // A timed-out request waits for its re-send (the 10 ms after a timeout,
    // during which LinkBusy is clear): whatever sends when the link is idle
    // must not send then.
    bool ResendPending() const;
    // Answers still awaited for frames that are not the open request's own:
    // of requests that have ended, and probes.
    int OwedAnswers() const;
    // Entries of the list of frames awaited (frames in a row of one kind
    // merge): it stays short while a transmitter is silent.
    int AwaitedEntries() const { return int(unanswered_.size()); }

private:
    // Frames in a row sent for one shape of answer whose answers have not
    // come.
    struct TUnanswered {
        uint8_t Kind;     // what may answer them, as for a request of this
        uint8_t DataType; // kind and data type (AnswerFits)
        bool Own;         // the open request's own sends
        int Count;
    };
    enum class TPhase {
        Idle,    // no request open
        Probing, // accepted; a probe goes before it
        Sent,    // sent at least once, its outcome to come
    };

    void Transmit(const QByteArray& frame, uint8_t kind, uint8_t dataType, bool own);
    // Whether the answer to a frame of this kind and data type could be
    // taken for the open request's.
    bool MayBeTakenForOpen(uint8_t kind, uint8_t dataType) const;
    // Whether an answer awaited for another frame could be.
    bool AwaitedAnswerFitsOpen() const;
    void SendProbe();
    // Takes every whole frame out of the received bytes and handles it.
    void TakeFrames(TLineActivity line);
    // A frame's start with no frame behind it.
    void BrokenFrame();
    // Stops the open request's timers; its sends become owed. Whatever
    // handles messages for it goes no further.
    void DropOpenRequest();
    void EndOwnSends();
    // Ends the open request with its outcome.
    void Finish(int32_t result);
    void Report();

    TPhase phase_ = TPhase::Idle;
    std::deque<TUnanswered> unanswered_; // oldest first
    QByteArray frame_;         // the open request's frame
    uint8_t kind_ = 0;         // and what it asks for
    uint8_t dataType_ = 0;
    int probeAttemptsLeft_ = 0;
    bool starting_ = false;    // OdesliBuff sends a new request's first frame
    QByteArray received_;      // bytes received and not yet taken as a frame
    bool resending_ = false;   // SestavPrikaz called for the open request's re-send
    // Advanced by every request and every cancel, and by every send: what
    // handled messages goes on only while the one it counts is unchanged.
    int requestGeneration_ = 0;
    int sendGeneration_ = 0;
};
