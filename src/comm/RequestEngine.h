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
//   1. One outcome per request. A transmitter answers every frame it
//      receives, in the order it received them, and an answer carries no
//      parameter number; so the engine keeps account of the answers it is
//      still owed. Every whole frame received is the answer to the oldest
//      frame sent that has none yet.
//      - A request sent n times that has its outcome still owes n - 1
//        answers; one that timed out or was cancelled owes all n.
//      - A request does not go out while answers are owed to earlier ones:
//        it waits until they have come (each is dropped) or, when one never
//        comes (a frame lost on the line), until OwedAnswerMs after the owed
//        frame was sent or after the owed answer before it came (a frame is
//        answered only after the ones before it); a re-send whose request has
//        had its answer is awaited one answer timeout after that answer.
//      - Once out, the request takes the first answer that fits it, whichever
//        of its sends it answers. One that does not fit (a write's
//        acknowledgement for a read, a value for a write, a read's value of
//        another size) is not taken: the request waits on for its own (its
//        timeout sends it again).
//      - A garbled frame (a frame or check-byte error) is the open request's
//        outcome, but pays for nothing: it may be noise, and the answer it
//        stands for is awaited like one never answered.
//      - Answers given up on may still come, all at once, when a stopped
//        transmitter goes on; the request's own answer then comes last.
//        Until a request has taken an answer after them, every request takes
//        the last whole answer that came before the line was quiet for
//        SettleMs.
//      CancelRequest advances the request generation; after handling
//      messages the engine goes on only while it is unchanged. A timeout
//      during whose messages another request was started ends without an
//      outcome.
//   2. Receive events do not nest: the receive handler pauses polling, so
//      decode, outcome, next step and next send run without another receive
//      event; bytes that arrive meanwhile come afterwards from the event loop.
//      Received bytes wait in the engine until they are taken frame by frame,
//      so a frame that is not taken leaves the ones behind it.
//   3. A step assumes nothing once SestavPrikaz returns: the outcome of a
//      refusal has been dispatched already, the request may wait for owed
//      answers, and it may have been cancelled while OdesliBuff handled
//      messages.
//   4. Whoever shows a box during an operation holds outcomes while it is
//      open (HoldDispatch): the engine keeps running in the box's loop.
//      Monitoring's Stop confirmation alone holds nothing: the cycle runs on
//      under it.
//   5. LinkBusy is the only guard against a second request: whatever may send
//      while messages are handled tests it, or is refused with 400. It is set
//      while a request waits for owed answers.

#include "platform/SerialLine.h"

#include <QByteArray>
#include <QObject>
#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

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
    TTimer* Timer1; // answer timeout, 1200 ms after a send
    TTimer* Timer2; // discard of a partial answer, 1000 ms without bytes
    TTimer* Timer4; // re-send delay, 10 ms after a timeout
    // Ends the wait of a request for answers owed to earlier ones.
    TTimer* OwedTimer;

    // How long after its frame was sent an answer is still awaited: two
    // answer timeouts, so that a transmitter that holds an answer well past
    // the timeout is still waited for, and a request waits at most about one
    // more answer timeout after a timeout.
    static constexpr int OwedAnswerMs = 2400;
    // Takes the last answer once the line has been quiet this long, while
    // answers given up on may still come.
    TTimer* SettleTimer;
    static constexpr int SettleMs = 200;

    // Called after every outcome.
    std::function<void()> OnOutcome;

    // Prepares RequestBlock for an operation step's request to the
    // transmitter of the link settings, with three attempts and an empty
    // block header; the step then sets the value or the header it needs.
    void PrepareRequest(uint8_t kind, uint8_t dataType, int paramNumber);

    // Closes the port and gives it the port number, baud rate and parity of
    // the link settings; does not connect. Nothing sent on the line before
    // is awaited any more.
    void ApplyCommSettings();

    // Builds and sends the request RequestBlock describes, or refuses it
    // with its outcome at once: 300 port closed, 500 unknown kind, 400 a
    // request already open. A request accepted while answers are owed to
    // earlier ones goes out when they have come or no longer can.
    void SestavPrikaz();
    // Complete the short or long frame and send it.
    void OdesliSF();
    void OdesliLF();
    void OdesliBuff();
    // Keeps the received bytes and takes every whole frame among them.
    void CommPortDriverReceiveData(QObject* sender, const QByteArray& data);
    // Handles the whole frame in FrameBuffer: an answer owed to an earlier
    // request is dropped; the open request's answer ends it with its
    // outcome, unless the frame does not fit it.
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
    // Answers the engine still awaits for requests that have ended.
    int OwedAnswers() const { return int(owed_.size()); }

private:
    // A frame sent whose answer has not come.
    struct TSend {
        qint64 At;    // TickCount when it was sent
        qint64 Until; // its answer is awaited until then
    };
    enum class TPhase {
        Idle,        // no request open
        WaitingOwed, // accepted, waits for answers owed to earlier requests
        Sent,        // sent at least once, its outcome to come
    };

    // Stops the open request's timers; what it sent is owed. Whatever
    // handles messages for it goes no further.
    void DropOpenRequest();
    void Transmit();
    // The open request waits for the owed answers: until they have come, or
    // until OwedAnswerMs after the last of them was sent.
    void WaitForOwed();
    void OwedTimerTimer();
    void SettleTimerTimer();
    // Ends the open request with its outcome; `answered` when a whole answer
    // was taken, which pays for one of its sends.
    void Finish(int32_t result, bool answered);
    // The open request's sends that have no answer become owed.
    void OweOpenSends(bool answered);
    void Report();

    TPhase phase_ = TPhase::Idle;
    std::vector<TSend> sends_; // of the open request, oldest first
    std::deque<TSend> owed_;   // of requests that have ended, oldest first
    int givenUp_ = 0;          // owed answers no longer awaited that may still come
    QByteArray settling_;      // the last whole answer while the line settles
    QByteArray frame_;         // the open request's frame
    QByteArray received_;      // bytes received and not yet taken as a frame
    bool takingFrames_ = false;
    bool resending_ = false;   // SestavPrikaz called for the open request's re-send
    // Advanced by every request and every cancel: what handled messages goes
    // on only while it is unchanged.
    int requestGeneration_ = 0;
};
