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
//   1. One outcome per request. CancelRequest advances the request
//      generation; after handling messages the engine goes on only while it
//      is unchanged. A timeout during whose messages another request was
//      started ends without an outcome; an answer that arrives while no
//      frame is awaited is dropped. Nothing received before a frame is
//      sent can answer it: sending discards it. An answer carries no
//      parameter number, so a late one that arrives after the next send is
//      told apart only by its size: a read's answer whose value does not fit
//      the read's data type is not taken, and the read waits on for its own
//      answer (its timeout sends it again).
//   2. Receive events do not nest: the receive handler pauses polling, so
//      decode, outcome, next step and next send run without another receive
//      event; bytes that arrive meanwhile come afterwards from the event loop.
//   3. A step assumes nothing once SestavPrikaz returns: the outcome of a
//      refusal has been dispatched already, and the request may have been
//      cancelled while OdesliBuff handled messages.
//   4. Whoever shows a box during an operation holds outcomes while it is
//      open (HoldDispatch): the engine keeps running in the box's loop.
//      Monitoring's Stop confirmation alone holds nothing: the cycle runs on
//      under it.
//   5. LinkBusy is the only guard against a second request: whatever may send
//      while messages are handled tests it, or is refused with 400.

#include "platform/SerialLine.h"

#include <QByteArray>
#include <QObject>
#include <cstdint>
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
    TTimer* Timer1; // answer timeout, 1200 ms after a send
    TTimer* Timer2; // discard of a partial answer, 1000 ms without bytes
    TTimer* Timer4; // re-send delay, 10 ms after a timeout

    // Called after every outcome.
    std::function<void()> OnOutcome;

    // Prepares RequestBlock for an operation step's request to the
    // transmitter of the link settings, with three attempts and an empty
    // block header; the step then sets the value or the header it needs.
    void PrepareRequest(uint8_t kind, uint8_t dataType, int paramNumber);

    // Closes the port and gives it the port number, baud rate and parity of
    // the link settings; does not connect.
    void ApplyCommSettings();

    // Builds and sends the request RequestBlock describes, or refuses it
    // with its outcome at once: 300 port closed, 500 unknown kind, 400 a
    // request already open.
    void SestavPrikaz();
    // Complete the short or long frame and send it.
    void OdesliSF();
    void OdesliLF();
    void OdesliBuff();
    // Gathers the bytes of the answer; a complete one is decoded.
    void CommPortDriverReceiveData(QObject* sender, const QByteArray& data);
    // Decodes the complete answer and ends the request with its outcome,
    // unless the frame cannot be its answer.
    void ZpracujPrikaz();
    // Timeout (a re-send while attempts are left, else 200), re-send and
    // discard of a partial answer.
    void Timer1Timer();
    void Timer4Timer();
    void Timer2Timer();
    // Drops the open request: its answer, timeout or re-send can no longer
    // report an outcome.
    void CancelRequest();
    // A timed-out request waits for its re-send (the 10 ms after a timeout,
    // during which LinkBusy is clear): whatever sends when the link is idle
    // must not send then.
    bool ResendPending() const;

private:
    void Report();

    bool awaitingAnswer_ = false; // a frame was sent and its answer is due
    // Advanced by every cancel: what handled messages goes on only while it
    // is unchanged.
    int requestGeneration_ = 0;
};
