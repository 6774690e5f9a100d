#pragma once
// A simulated serial line with one or more transmitters on it. Bytes from the
// PC go in through Receive; the transmitters' answers come out of BytesToPc,
// at once or, with faults and wire-time emulation, later on TTimer time (so a
// test under VirtualTime drives them without waiting).

#include "SimParameters.h"
#include "platform/Clock.h"
#include "platform/SerialLine.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <array>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

enum class TSimOutcome {
    Answered,      // answered as a transmitter does (possibly garbled by a fault)
    Silenced,      // a fault kept the transmitter silent
    Rejected,      // answered with a short status: bad parameters or bad function
    NoTransmitter, // nobody on the line has the destination address
};

// One decoded request, as the transmitters on the line saw it.
struct TSimRequest {
    int Dest = 0;             // destination address of the frame
    int Source = 0;           // the PC's address
    uint8_t Function = 0;     // 'I', 'M' or 'E'
    int Kind = 0;             // 0 short, 2 read, 3 write, 4 block read, 5 block write
    int DataType = -1;        // of reads and writes
    int Param = -1;           // parameter word minus 1000 x destination
    std::array<int, 4> Header{}; // start index, second word, count, element size;
                                 // for block requests start, second word, count
    QByteArray Value;         // value bytes of a write (or block data)
    QByteArray Frame;         // the request as received
    TSimOutcome Outcome = TSimOutcome::Answered;
    uint8_t Status = 0;       // status byte of the answer
    QString Reason;           // why it was rejected

    // The element a read or write addresses (start index for texts and arrays).
    int Index() const { return (DataType == sdText || DataType == sdFloats) ? Header[0] : 0; }
    // One line for logs: "write 5 float @0 = 4".
    QString Text() const;
};

// A fault for the next matching requests.
enum class TSimFaultKind {
    Silence,     // no answer at all
    Delay,       // the answer starts Value ms later (and those behind it)
    Hold,        // the answer starts Value ms after its request came, but
                 // never before the answer ahead of it
    BadCheck,    // the check byte is off by one
    BadEnd,      // the end byte is 0x00
    Noise,       // Bytes go out before the answer
    Split,       // the answer goes out in chunks of Chunks bytes with GapMs between
    StatusBits,  // Value is or-ed into the status byte
    ShortStatus, // a short answer with status Value in place of the answer
    Truncated,   // a long answer with status 8 and no value
    OtherSource, // the answer comes from address Value
};

struct TSimFault {
    TSimFaultKind Kind = TSimFaultKind::Silence;
    int Value = 0;
    QByteArray Bytes;
    QList<int> Chunks;
    int GapMs = 0;
    // Which requests: -1 matches any.
    int Param = -1;
    int RequestKind = -1;
    int Address = -1;
    int Count = 1; // requests it applies to; -1 for every one

    static TSimFault Silent(int requests = 1);
    static TSimFault Late(int ms);
    static TSimFault Held(int ms);
    static TSimFault WrongCheckByte();
    static TSimFault WrongEndByte();
    static TSimFault NoiseBefore(const QByteArray& bytes);
    static TSimFault SplitAnswer(const QList<int>& chunks, int gapMs);
    static TSimFault WithStatusBits(uint8_t bits);
    static TSimFault ShortAnswer(uint8_t status);
    static TSimFault TruncatedLong();
    static TSimFault FromAddress(int address);

    TSimFault& OnParam(int param) { Param = param; return *this; }
    TSimFault& OnKind(int kind) { RequestKind = kind; return *this; }
    TSimFault& AtAddress(int address) { Address = address; return *this; }
    TSimFault& Times(int count) { Count = count; return *this; }
    TSimFault& Always() { Count = -1; return *this; }
};

// An answer before it is put into bytes.
struct TSimAnswer {
    bool Long = false;
    uint8_t Dest = 0;
    uint8_t Source = 0;
    uint8_t Status = 0;
    QByteArray Content; // long answers: offset 7 on

    QByteArray Bytes() const;
};

// One transmitter: its address, profile and parameter storage.
class TSimTransmitter {
public:
    TSimTransmitter(const TSimProfile& profile, int address);

    int Address() const { return address_; }
    const TSimProfile& Profile() const { return profile_; }
    int Firmware() const { return profile_.Firmware; }
    TSimParameters& Params() { return params_; }
    const TSimParameters& Params() const { return params_; }

    // The error state: status bit 2 in every answer.
    bool ErrorState = false;
    // Runs before every request addressed to this transmitter is handled, so
    // a test can script values (a PV ramp, a growing working time).
    std::function<void(TSimTransmitter&, const TSimRequest&)> BeforeAnswer;

    // The error state with the error bits that parameter 215 reports; 0
    // leaves the error state.
    void SetErrorBits(int bits);
    // The PV (parameter 0): a fixed value, or one that ramps from `from` to
    // `to` in `seconds` and back again, over and over, on the clock.
    void SetPv(double value);
    void SetPvRamp(double from, double to, double seconds);
    // Parameter 200 as counted now (tens of seconds below firmware 1.70); it
    // counts on from here.
    void SetWorkingTime(qint64 counted);

    // Handles a request: applies a write (unless applyWrites is false) and
    // forms the answer; fills the request's outcome, status and reason.
    TSimAnswer Handle(TSimRequest& request, bool applyWrites, bool& missing);

private:
    TSimAnswer Reject(TSimRequest& request, uint8_t status, const QString& reason);
    void UpdateDerived(int param);
    // The values that follow the clock: the working time and a ramping PV.
    void UpdateClocked(int param);

    int address_;
    TSimProfile profile_;
    TSimParameters params_;
    QByteArray blockMemory_ = QByteArray(256, '\0');

    qint64 workingTimeSince_ = 0; // tick count the working time has counted up to
    struct TPvRamp {
        double From = 0;
        double To = 0;
        double Seconds = 0;
        qint64 Since = 0;
    };
    std::optional<TPvRamp> pvRamp_;
    int cjReads_ = 0; // reads of the cold-junction voltage 210
};

class TSimDevice : public QObject {
    Q_OBJECT
public:
    explicit TSimDevice(QObject* parent = nullptr);
    // A line with one transmitter.
    explicit TSimDevice(const TSimProfile& profile, int address = 0, QObject* parent = nullptr);
    ~TSimDevice() override;

    TSimTransmitter& AddTransmitter(const TSimProfile& profile, int address);
    TSimTransmitter* Transmitter(int address);
    TSimTransmitter& Transmitter(); // the first one added

    void AddFault(const TSimFault& fault);
    void ClearFaults();

    // Wire-time emulation: an answer starts only once the request's bytes
    // would have crossed the line, plus the turnaround, and goes out at the
    // pace of the line. The turnaround delays every answer, also without it.
    void SetLine(int baud, TLineParity parity);
    void SetWireTime(bool on) { wireTime_ = on; }
    bool WireTime() const { return wireTime_; }
    void SetTurnaround(int ms) { turnaroundMs_ = ms; }
    double CharacterMs() const;

    // Bytes from the PC, in any chunks.
    void Receive(const QByteArray& bytes);
    // Answer bytes that are still to go out.
    bool Sending() const { return !pending_.empty(); }
    // A stopped transmitter (a process stopped, a line held by an adapter)
    // keeps what it receives; going on, it handles it all in order.
    void SetStopped(bool stopped);

    const QList<TSimRequest>& Log() const { return log_; }
    void ClearLog() { log_.clear(); }
    // Requests for a parameter that the transmitter lacks.
    int MissingParameterCount() const { return missing_; }
    // Frames dropped for a wrong length, end byte or check byte.
    int BadFrameCount() const { return badFrames_; }

    // A gap this long between bytes drops a partial request.
    static constexpr int ResyncGapMs = 200;

signals:
    void BytesToPc(const QByteArray& bytes);
    void RequestDecoded(const TSimRequest& request);

private:
    void Scan();
    void Decode(const QByteArray& frame);
    bool ParseLong(const QByteArray& frame, TSimRequest& r, QString& reason);
    void Answer(TSimRequest& r);
    void Schedule(const QByteArray& bytes, const QList<int>& gapsBefore, int gapMs, double extraDelayMs,
                  double holdMs = 0);
    void Pump();

    struct Pending {
        qint64 due;
        char byte;
    };

    std::vector<std::unique_ptr<TSimTransmitter>> transmitters_;
    std::vector<TSimFault> faults_;
    QList<TSimRequest> log_;
    int missing_ = 0;
    int badFrames_ = 0;

    QByteArray rx_;
    bool stopped_ = false;
    QByteArray receivedWhileStopped_;
    qint64 lastByteAt_ = 0;
    qint64 frameStartAt_ = 0; // first byte of the request being received
    int lastRequestSize_ = 0;

    int baud_ = 2400;
    TLineParity parity_ = TLineParity::Odd;
    bool wireTime_ = false;
    int turnaroundMs_ = 0;

    std::deque<Pending> pending_;
    TTimer sendTimer_;
};
