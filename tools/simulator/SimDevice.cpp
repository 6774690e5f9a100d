/*
 * Simulates transmitters on a serial line: bytes from the PC arrive in Receive, are framed by
 * Scan, parsed by Decode and ParseLong, and routed by destination address to a TSimTransmitter
 * whose Handle reads or writes its parameter table or block memory. Answer lets the injected
 * faults that match a request silence, alter, corrupt or delay the answer, and Schedule queues its
 * bytes with due times that Pump releases through BytesToPc, re-arming a timer for the rest. Each
 * decoded request is appended to a log with its outcome and emitted. All times come from
 * TickCount, so the exchange follows whatever clock that gives.
 */
#include "SimDevice.h"

#include "SimFrames.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <utility>

using namespace SimFrame;

// ---- Requests and faults ---------------------------------------------------

QString TSimRequest::Text() const
{
    // Kind names by number: 0 a short frame, 2 and 3 a parameter read and write, 4 and 5 a block
    // read and write; any other kind shows as ?.
    static const char* const kinds[] = {"short", "?", "read", "write", "block read", "block write"};
    QString line = QString("%1 @%2").arg(Kind >= 0 && Kind <= 5 ? kinds[Kind] : "?").arg(Dest);
    if (Kind == 2 || Kind == 3) {
        const char* type = DataType == sdInt16 ? "int16"
                         : DataType == sdInt32 ? "int32"
                         : DataType == sdFloat ? "float"
                         : DataType == 17      ? "pair"
                         : DataType == sdText  ? "text"
                         : DataType == sdFloats ? "floats"
                                                : "type?";
        // Example: a float read of parameter 30 at address 0 starts "read @0 param 30 float".
        line += QString(" param %1 %2").arg(Param).arg(type);
        if (DataType == 17 || DataType == sdText || DataType == sdFloats)
            line += QString(" [%1,%2,%3,%4]").arg(Header[0]).arg(Header[1]).arg(Header[2]).arg(Header[3]);
        if (Kind == 3) {
            QString value;
            // Each type is decoded only when the byte count fits it; four floats are listed from
            // the last 4-byte group back to the first (the k-th from offset 4*(3-k)), and anything
            // else falls back to the raw bytes as Latin-1 in quotes, with NULs shown as blanks.
            if (DataType == sdInt16 && Value.size() == 2)
                value = QString::number(U16At(Value, 0));
            else if (DataType == sdInt32 && Value.size() == 4)
                value = QString::number(qint32(U32At(Value, 0)));
            else if (DataType == sdFloat && Value.size() == 4)
                value = QString::number(PatternValue(U32At(Value, 0)), 'g', 9);
            else if (DataType == sdFloats && Value.size() == 16)
                for (int k = 0; k < 4; ++k)
                    value += QString(k ? ", %1" : "%1").arg(PatternValue(U32At(Value, 4 * (3 - k))), 0, 'g', 9);
            else
                value = QString("\"%1\"").arg(QString::fromLatin1(Value).replace(QChar(0), QChar(' ')));
            line += " = " + value;
        }
    } else if (Kind == 4 || Kind == 5) {
        line += QString(" start %1 second %2 count %3").arg(Header[0]).arg(Header[1]).arg(Header[2]);
    }
    // An answered request gets no suffix; a rejected one ends with its status and reason.
    switch (Outcome) {
    case TSimOutcome::Answered: break;
    case TSimOutcome::Silenced: line += " (silent)"; break;
    case TSimOutcome::Rejected: line += QString(" -> status %1: %2").arg(Status).arg(Reason); break;
    case TSimOutcome::NoTransmitter: line += " (no transmitter)"; break;
    }
    return line;
}

namespace {
// Builds a fault of one kind with its optional number; every factory below goes through it,
// leaving the request filters and the count at TSimFault's defaults.
TSimFault MakeFault(TSimFaultKind kind, int value = 0)
{
    TSimFault f;
    f.Kind = kind;
    f.Value = value;
    return f;
}
} // namespace

// Silent alone limits itself, through Times, to the given number of matching requests.
TSimFault TSimFault::Silent(int requests) { return MakeFault(TSimFaultKind::Silence).Times(requests); }
// Late adds its milliseconds to the answer's start after the turnaround, while Held only makes the
// answer wait at least that long from now; see Schedule.
TSimFault TSimFault::Late(int ms) { return MakeFault(TSimFaultKind::Delay, ms); }
TSimFault TSimFault::Held(int ms) { return MakeFault(TSimFaultKind::Hold, ms); }
TSimFault TSimFault::WrongCheckByte() { return MakeFault(TSimFaultKind::BadCheck); }
TSimFault TSimFault::WrongEndByte() { return MakeFault(TSimFaultKind::BadEnd); }
TSimFault TSimFault::WithStatusBits(uint8_t bits) { return MakeFault(TSimFaultKind::StatusBits, bits); }
TSimFault TSimFault::ShortAnswer(uint8_t status) { return MakeFault(TSimFaultKind::ShortStatus, status); }
TSimFault TSimFault::TruncatedLong() { return MakeFault(TSimFaultKind::Truncated); }
TSimFault TSimFault::FromAddress(int address) { return MakeFault(TSimFaultKind::OtherSource, address); }

TSimFault TSimFault::NoiseBefore(const QByteArray& bytes)
{
    TSimFault f = MakeFault(TSimFaultKind::Noise);
    f.Bytes = bytes;
    return f;
}

TSimFault TSimFault::SplitAnswer(const QList<int>& chunks, int gapMs)
{
    TSimFault f = MakeFault(TSimFaultKind::Split);
    f.Chunks = chunks;
    f.GapMs = gapMs;
    return f;
}

// A long answer wraps Content in a long frame; a short one carries only the addresses and the
// status.
QByteArray TSimAnswer::Bytes() const
{
    return Long ? LongFrame(Dest, Source, Status, Content) : ShortFrame(Dest, Source, Status);
}

// ---- One transmitter -------------------------------------------------------

TSimTransmitter::TSimTransmitter(const TSimProfile& profile, int address)
    : address_(address), profile_(profile), params_(SimDefaultParameters(profile, address)),
      workingTimeSince_(TickCount())
{
}

// Any nonzero bits put the transmitter in its error state, which adds StatusErrorState to every
// status it sends; the low 16 bits are kept in parameter 215.
void TSimTransmitter::SetErrorBits(int bits)
{
    ErrorState = bits != 0;
    params_.SetInt(215, bits & 0xFFFF);
}

// A fixed PV ends any running ramp.
void TSimTransmitter::SetPv(double value)
{
    pvRamp_.reset();
    params_.SetFloat(0, value);
}

// The ramp starts now at `from`; reads of parameter 0 or 30 move it on, see UpdateClocked.
void TSimTransmitter::SetPvRamp(double from, double to, double seconds)
{
    pvRamp_ = TPvRamp{from, to, seconds, TickCount()};
    params_.SetFloat(0, from);
}

// Counting restarts from now, so time before this call is not added on the next read.
void TSimTransmitter::SetWorkingTime(qint64 counted)
{
    params_.SetInt(200, counted);
    workingTimeSince_ = TickCount();
}

// Brings the clock-driven parameters up to date just before a read, so their values depend on when
// they are asked for, with no timer of their own.
void TSimTransmitter::UpdateClocked(int param)
{
    const qint64 now = TickCount();
    if (param == 200 && params_.Has(200)) {
        // Whole counts only; the rest of the time counts on into the next.
        const qint64 unitMs = profile_.Firmware < 170 ? 10000 : 1000;
        // Example: firmware 180 and 2500 ms since the base: counts = 2, the counter grows by 2 and
        // the base moves on 2000 ms, keeping 500 ms for the next read.
        const qint64 counts = (now - workingTimeSince_) / unitMs;
        workingTimeSince_ += counts * unitMs;
        // Capped at INT32_MAX so that a long run cannot overflow the 32-bit value.
        params_.SetInt(200, qint64(std::min<qint64>(params_.Int(200) + counts, INT32_MAX)));
    }
    if ((param == 0 || param == 30) && pvRamp_) {
        const TPvRamp& ramp = *pvRamp_;
        double share = 0;
        // With Seconds zero or less the PV stays at From.
        if (ramp.Seconds > 0) {
            // The ramp runs there and back over a period of 2*Seconds: share rises from 0 to 1,
            // then falls back. Example: Seconds = 10 and 15 s after the start give phase 1.5 and
            // share 0.5.
            const double phase = std::fmod((now - ramp.Since) / 1000.0, 2 * ramp.Seconds) / ramp.Seconds;
            share = phase <= 1 ? phase : 2 - phase;
        }
        params_.SetFloat(0, ramp.From + (ramp.To - ramp.From) * share);
    }
}

// A rejection is a short frame back to the requester with the given status plus the error-state
// bit; the reason only goes to the log.
TSimAnswer TSimTransmitter::Reject(TSimRequest& r, uint8_t status, const QString& reason)
{
    r.Outcome = TSimOutcome::Rejected;
    r.Reason = reason;
    r.Status = status | (ErrorState ? StatusErrorState : 0);
    return TSimAnswer{false, uint8_t(r.Source), uint8_t(address_), r.Status, {}};
}

void TSimTransmitter::UpdateDerived(int param)
{
    // The output signal, range-relative after gain and offset: the test value
    // while the output test runs, else the PV's place in the range.
    if (param == 30 && params_.Has(30)) {
        const double test = params_.Float(220);
        const double span = params_.Float(2);
        // An absolute test value below 128 counts as a running output test. Example with no test
        // running: PV 50, parameter 1 at 0 and span 100 give r = 0.5, then gain 163 and offset 164
        // apply; a zero span gives r = 0.
        const double r = std::fabs(test) < 128.0 ? test
                       : span != 0.0            ? (params_.Float(0) - params_.Float(1)) / span
                                                : 0.0;
        params_.SetFloat(30, r * params_.Float(163) + params_.Float(164));
    }
    // Each read of 210 takes the next value of SimCjVoltage's sequence, as the reads are counted.
    if (param == 210 && params_.Has(210))
        params_.SetFloat(210, SimCjVoltage(profile_, cjReads_++));
}

// Serves one parsed request: a short frame gets a bare acknowledgement, block requests work on
// blockMemory_, and parameter requests pass the checks below in order, the first failure giving
// the rejection. With `applyWrites` false a write is still answered as done but changes nothing;
// `missing` reports a parameter this transmitter does not have.
TSimAnswer TSimTransmitter::Handle(TSimRequest& r, bool applyWrites, bool& missing)
{
    missing = false;
    // The test's hook sees the request before any check and can change the transmitter first.
    if (BeforeAnswer)
        BeforeAnswer(*this, r);
    const uint8_t error = ErrorState ? StatusErrorState : 0;
    TSimAnswer ok{false, uint8_t(r.Source), uint8_t(address_), uint8_t(StatusOk | error), {}};

    if (r.Kind == 0) {
        r.Status = ok.Status;
        return ok;
    }
    if (r.Kind == 4 || r.Kind == 5) {
        const int start = r.Header[0];
        const int count = r.Header[2];
        // start + count must stay within the memory; with a memory of 256 bytes, start 250 takes
        // count 6 but not 7.
        if (start < 0 || count < 0 || start + count > blockMemory_.size())
            return Reject(r, StatusBadParameters, "block outside the memory");
        if (r.Kind == 5) {
            // The value bytes are stored as sent; ParseLong has already made their number equal to
            // count.
            if (applyWrites)
                blockMemory_.replace(start, int(r.Value.size()), r.Value);
            r.Status = ok.Status;
            return ok;
        }
        TSimAnswer a{true, uint8_t(r.Source), uint8_t(address_), uint8_t(StatusReadOk | error), {}};
        // A zero byte leads the block content, in the place where a parameter answer puts its data
        // type.
        a.Content.append('\0');
        a.Content.append(blockMemory_.mid(start, count));
        r.Status = a.Status;
        return a;
    }

    TSimParameter* p = params_.Find(r.Param);
    if (!p) {
        missing = true;
        return Reject(r, StatusBadParameters, "no such parameter");
    }
    // The request must give the parameter's own type and an element it has, and for text and
    // float-list types a count times size of 4.
    if (p->DataType != r.DataType)
        return Reject(r, StatusBadParameters, QString("parameter has type %1").arg(p->DataType));
    const int index = r.Index();
    if (!p->Elements.count(index))
        return Reject(r, StatusBadParameters, QString("no element %1").arg(index));
    if ((r.DataType == sdText || r.DataType == sdFloats) && r.Header[2] * r.Header[3] != 4)
        return Reject(r, StatusBadParameters, "count x size is not 4");

    if (r.Kind == 3) {
        if (!p->Writable)
            return Reject(r, StatusBadParameters, "read only");
        // The value must be exactly as many bytes as the type holds.
        if (r.Value.size() != SimValueSize(p->DataType))
            return Reject(r, StatusBadParameters, "value of the wrong size");
        if (applyWrites)
            p->Elements[index] = r.Value;
        r.Status = ok.Status;
        return ok;
    }

    // Only reads refresh the clocked and derived values; a write to one of them is stored as sent.
    UpdateClocked(r.Param);
    UpdateDerived(r.Param);
    TSimAnswer a{true, uint8_t(r.Source), uint8_t(address_), uint8_t(StatusReadOk | error), {}};
    a.Content.append(char(r.DataType)); // not read by the PC; the data type is a natural echo
    a.Content.append(params_.Bytes(r.Param, index));
    r.Status = a.Status;
    return a;
}

// ---- The line --------------------------------------------------------------

TSimDevice::TSimDevice(QObject* parent) : QObject(parent)
{
    // The timer only calls Pump, which releases the bytes now due and re-arms the timer for the
    // next one.
    sendTimer_.OnTimer = [this] { Pump(); };
}

TSimDevice::TSimDevice(const TSimProfile& profile, int address, QObject* parent) : TSimDevice(parent)
{
    AddTransmitter(profile, address);
}

TSimDevice::~TSimDevice() = default;

// The reference stays valid as more transmitters are added, since each one is held by its own
// unique_ptr.
TSimTransmitter& TSimDevice::AddTransmitter(const TSimProfile& profile, int address)
{
    transmitters_.push_back(std::make_unique<TSimTransmitter>(profile, address));
    return *transmitters_.back();
}

// nullptr for an address with no transmitter; with two at the same address, the first one added is
// found.
TSimTransmitter* TSimDevice::Transmitter(int address)
{
    for (auto& t : transmitters_)
        if (t->Address() == address)
            return t.get();
    return nullptr;
}

// The first transmitter added; at least one must have been added.
TSimTransmitter& TSimDevice::Transmitter()
{
    return *transmitters_.front();
}

void TSimDevice::AddFault(const TSimFault& fault)
{
    faults_.push_back(fault);
}

void TSimDevice::ClearFaults()
{
    faults_.clear();
}

// A baud of zero or less keeps the previous rate; the parity always applies.
void TSimDevice::SetLine(int baud, TLineParity parity)
{
    if (baud > 0)
        baud_ = baud;
    parity_ = parity;
}

double TSimDevice::CharacterMs() const
{
    // Start bit, 8 data bits, parity bit, stop bit.
    const int bits = parity_ == TLineParity::None ? 10 : 11;
    // Example: 9600 baud with parity gives 11 bits and 11000/9600, about 1.15 ms per character.
    return bits * 1000.0 / baud_;
}

void TSimDevice::SetStopped(bool stopped)
{
    stopped_ = stopped;
    // On restart the held-back bytes go through Receive in one piece, so framing sees them as
    // arriving at the restart.
    if (!stopped_)
        Receive(std::exchange(receivedWhileStopped_, {}));
}

void TSimDevice::Receive(const QByteArray& bytes)
{
    if (bytes.isEmpty())
        return;
    if (stopped_) {
        receivedWhileStopped_.append(bytes);
        return;
    }
    const qint64 now = TickCount();
    // A pause longer than ResyncGapMs inside a partial frame drops it, so a frame the PC broke off
    // cannot swallow the bytes of the next request.
    if (!rx_.isEmpty() && now - lastByteAt_ > ResyncGapMs)
        rx_.clear();
    lastByteAt_ = now;
    for (char c : bytes) {
        // Between frames, any byte that is no start byte is skipped; frameStartAt_ marks a frame's
        // first byte for wire-time scheduling.
        if (rx_.isEmpty()) {
            if (uint8_t(c) != ShortStart && uint8_t(c) != LongStart)
                continue;
            frameStartAt_ = now;
        }
        rx_.append(c);
        // Scanning after every byte decodes a frame as soon as its last byte arrives, even in the
        // middle of a chunk.
        Scan();
    }
}

// Takes complete frames off the front of the receive buffer. A frame that
// fails its checks is dropped by its start byte, and the search for a start
// byte goes on behind it.
void TSimDevice::Scan()
{
    for (;;) {
        if (rx_.isEmpty())
            return;
        const uint8_t start = uint8_t(rx_.at(0));
        bool bad = false;
        int size = 0;
        if (start == ShortStart) {
            // A short frame is 6 bytes: its last byte must be End and byte 4 its check byte.
            size = 6;
            if (rx_.size() < size)
                return;
            bad = uint8_t(rx_.at(5)) != End || uint8_t(rx_.at(4)) != CheckByte(rx_, 1, 3);
        } else if (start == LongStart) {
            if (rx_.size() < 4)
                return;
            const int length = uint8_t(rx_.at(1));
            // A long frame repeats its length byte and start byte in bytes 1 to 3; the length
            // counts from byte 4, so the frame is length + 6 bytes, e.g. 13 for length 7.
            if (length != uint8_t(rx_.at(2)) || uint8_t(rx_.at(3)) != LongStart || length < 4) {
                bad = true;
            } else {
                size = length + 6;
                // An incomplete frame waits for more bytes with the buffer unchanged.
                if (rx_.size() < size)
                    return;
                bad = uint8_t(rx_.at(size - 1)) != End || uint8_t(rx_.at(size - 2)) != CheckByte(rx_, 4, size - 3);
            }
        } else {
            bad = true; // cannot happen: the buffer always starts at a start byte
        }
        if (bad) {
            if (start == ShortStart || start == LongStart)
                ++badFrames_;
            // Dropping just the first byte lets a real frame that began inside the bad one still
            // be found.
            rx_.remove(0, 1);
            int next = 0;
            while (next < rx_.size() && uint8_t(rx_.at(next)) != ShortStart && uint8_t(rx_.at(next)) != LongStart)
                ++next;
            rx_.remove(0, next);
            continue;
        }
        const QByteArray frame = rx_.left(size);
        rx_.remove(0, size);
        Decode(frame);
    }
}

bool TSimDevice::ParseLong(const QByteArray& f, TSimRequest& r, QString& reason)
{
    // The length counts the bytes from offset 4; minus the destination, source and function bytes
    // before offset 7 it leaves the content size, e.g. 4 content bytes for length 7.
    const int n = uint8_t(f.at(1)) - 3; // content bytes from offset 7
    const QByteArray c = f.mid(7, n);
    r.Function = uint8_t(f.at(6));
    // The first content byte plus one is the kind, and it must come with the matching function
    // byte: kinds 2 and 4 read, 3 and 5 write.
    r.Kind = uint8_t(c.at(0)) + 1;
    const uint8_t wanted = (r.Kind == 2 || r.Kind == 4) ? FunctionRead : FunctionWrite;
    if (r.Kind < 2 || r.Kind > 5 || r.Function != wanted) {
        reason = "unknown function";
        return false;
    }
    if (r.Kind == 4 || r.Kind == 5) {
        if (n < 7) {
            reason = "short block request";
            return false;
        }
        // The 16-bit words at content offsets 3, 1 and 5 become start, second word and count.
        r.Header = {int(U16At(c, 3)), int(U16At(c, 1)), int(U16At(c, 5)), 0};
        if (r.Kind == 5)
            r.Value = c.mid(7);
        // A block read has exactly 7 content bytes; a block write carries exactly count bytes
        // after them.
        if ((r.Kind == 4 && n != 7) || (r.Kind == 5 && r.Value.size() != r.Header[2])) {
            reason = "block length does not fit";
            return false;
        }
        return true;
    }
    r.DataType = uint8_t(c.at(1));
    // The parameter number is sent offset by 1000 times the destination address: 2030 sent to
    // address 2 is parameter 30.
    r.Param = int(U16At(c, 2)) - 1000 * r.Dest;
    const bool headed = r.DataType == 17 || r.DataType == sdText || r.DataType == sdFloats;
    // A header is read only when the content is long enough; a shorter one leaves Header as it was
    // and then fails the size check below.
    if (r.DataType == 17 && n >= 8)
        r.Header = {int(U16At(c, 4)), int(U16At(c, 6)), 0, 0};
    if ((r.DataType == sdText || r.DataType == sdFloats) && n >= 12)
        r.Header = {int(U16At(c, 4)), int(U16At(c, 6)), int(U16At(c, 8)), int(U16At(c, 10))};
    int expected = 4;
    if (r.Kind == 2) {
        // Expected content size: a read has 4 bytes, or 8 or 12 with a header; a write has int16
        // 6, int32 or float 8, a headed type 12 plus 4 times count x size clamped to 1..4, and any
        // other type whatever came.
        expected = r.DataType == 17 ? 8 : headed ? 12 : 4;
    } else {
        const int valueAt = headed ? 12 : 4;
        r.Value = c.mid(valueAt);
        expected = r.DataType == sdInt16 ? 6
                 : (r.DataType == sdInt32 || r.DataType == sdFloat) ? 8
                 : headed ? 12 + 4 * std::clamp(r.Header[2] * r.Header[3], 1, 4)
                          : n;
    }
    if (n != expected) {
        reason = QString("content of %1 bytes, %2 expected").arg(n).arg(expected);
        return false;
    }
    return true;
}

void TSimDevice::Decode(const QByteArray& frame)
{
    TSimRequest r;
    r.Frame = frame;
    // Kept for wire-time scheduling: the answer cannot start before the whole request would have
    // crossed the wire.
    lastRequestSize_ = int(frame.size());
    QString reason;
    bool parsed = true;
    if (uint8_t(frame.at(0)) == ShortStart) {
        r.Dest = uint8_t(frame.at(1));
        r.Source = uint8_t(frame.at(2));
        r.Function = uint8_t(frame.at(3));
        r.Kind = 0;
        if (r.Function != FunctionShort) {
            parsed = false;
            reason = "unknown function";
        }
    } else {
        r.Dest = uint8_t(frame.at(4));
        r.Source = uint8_t(frame.at(5));
        parsed = ParseLong(frame, r, reason);
    }

    // A frame for an address with no transmitter gets no answer at all, only a log entry.
    TSimTransmitter* t = Transmitter(r.Dest);
    if (!t) {
        r.Outcome = TSimOutcome::NoTransmitter;
    } else if (!parsed) {
        r.Outcome = TSimOutcome::Rejected;
        r.Reason = reason;
        // A frame that does not parse is answered with a short rejection that no fault touches.
        r.Status = (reason == "unknown function" ? StatusBadFunction : StatusBadParameters)
                 | (t->ErrorState ? StatusErrorState : 0);
        Schedule(ShortFrame(uint8_t(r.Source), uint8_t(r.Dest), r.Status), {}, 0, 0);
    } else {
        Answer(r);
    }
    // Logged and emitted after the answer is scheduled, so the recorded outcome and status are
    // final.
    log_.append(r);
    emit RequestDecoded(r);
}

void TSimDevice::Answer(TSimRequest& r)
{
    // The faults that take this request, oldest first.
    std::vector<TSimFault> hit;
    for (auto it = faults_.begin(); it != faults_.end();) {
        // A negative filter value matches any request.
        const bool match = (it->Param < 0 || it->Param == r.Param)
                        && (it->RequestKind < 0 || it->RequestKind == r.Kind)
                        && (it->Address < 0 || it->Address == r.Dest);
        if (!match) {
            ++it;
            continue;
        }
        hit.push_back(*it);
        // A count of zero or less never runs out; a positive one is used up by matching requests,
        // and the fault is removed on its last use.
        if (it->Count > 0 && --it->Count == 0)
            it = faults_.erase(it);
        else
            ++it;
    }
    const auto has = [&](TSimFaultKind kind) {
        return std::find_if(hit.begin(), hit.end(), [kind](const TSimFault& f) { return f.Kind == kind; });
    };

    // A chosen rejection keeps the write from being applied; a lost or
    // garbled answer does not: the transmitter did its part.
    bool apply = true;
    // A short answer whose status sets any low four bit other than the error-state bit, or the
    // transmit-error bit, keeps a write from being applied.
    if (auto s = has(TSimFaultKind::ShortStatus); s != hit.end())
        apply = ((s->Value & ~StatusErrorState & 0x0F) == 0) && !(s->Value & StatusTransmitError);

    TSimTransmitter& t = *Transmitter(r.Dest);
    bool missing = false;
    // Handle runs even when the answer is to be silenced, so reads refresh the clocked values and
    // writes land.
    TSimAnswer a = t.Handle(r, apply, missing);
    if (missing)
        ++missing_;

    // Silence wins over every other fault: nothing is sent.
    if (has(TSimFaultKind::Silence) != hit.end()) {
        r.Outcome = TSimOutcome::Silenced;
        return;
    }
    if (auto s = has(TSimFaultKind::ShortStatus); s != hit.end()) {
        a.Long = false;
        a.Status = uint8_t(s->Value);
        a.Content.clear();
    }
    // A truncated answer is a long frame with no content and a read-ok status, whatever Handle
    // returned.
    if (has(TSimFaultKind::Truncated) != hit.end()) {
        a.Long = true;
        a.Status = StatusReadOk | (t.ErrorState ? StatusErrorState : 0);
        a.Content.clear();
    }
    int delay = 0;
    int hold = 0;
    QByteArray noise;
    QList<int> gaps;
    int gapMs = 0;
    bool badCheck = false, badEnd = false;
    // Faults of one kind combine: delays add up, the longest hold counts, noise is joined in order
    // and status bits are ORed in; for OtherSource and Split the last one wins.
    for (const TSimFault& f : hit) {
        switch (f.Kind) {
        case TSimFaultKind::StatusBits: a.Status |= uint8_t(f.Value); break;
        case TSimFaultKind::OtherSource: a.Source = uint8_t(f.Value); break;
        case TSimFaultKind::Delay: delay += f.Value; break;
        case TSimFaultKind::Hold: hold = std::max(hold, f.Value); break;
        case TSimFaultKind::Noise: noise += f.Bytes; break;
        case TSimFaultKind::BadCheck: badCheck = true; break;
        case TSimFaultKind::BadEnd: badEnd = true; break;
        case TSimFaultKind::Split: {
            int at = 0;
            for (int size : f.Chunks) {
                // Chunk sizes become running byte positions: chunks {2, 3} give gaps before bytes
                // 2 and 5.
                at += size;
                gaps.append(at);
            }
            gapMs = f.GapMs;
            break;
        }
        default: break;
        }
    }
    r.Status = a.Status;
    QByteArray bytes = a.Bytes();
    // The check byte is second to last and the end byte last, so these corruptions touch only the
    // frame's tail.
    if (badCheck)
        bytes[bytes.size() - 2] = char(uint8_t(bytes.at(bytes.size() - 2)) + 1);
    if (badEnd)
        bytes[bytes.size() - 1] = '\0';
    // The noise goes before the answer, so every gap position moves on by the noise's length.
    for (int& g : gaps)
        g += int(noise.size());
    Schedule(noise + bytes, gaps, gapMs, delay, hold);
}

// Puts answer bytes on the way to the PC. Byte i goes out at its due time:
// the start, plus a character time per byte under wire-time emulation, plus
// the gap of every split that comes before it.
void TSimDevice::Schedule(const QByteArray& bytes, const QList<int>& gapsBefore, int gapMs, double extraDelayMs,
                          double holdMs)
{
    const double now = double(TickCount());
    double start = now;
    const double charMs = CharacterMs();
    if (wireTime_)
        start = std::max(now, double(frameStartAt_) + lastRequestSize_ * charMs);
    // One answer at a time, in the order of the requests: an answer held
    // back holds back those behind it, each its turnaround after the one
    // before.
    if (!pending_.empty())
        start = std::max(start, double(pending_.back().due));
    // Example: turnaround 5, Late 20, Held 100, nothing queued and now 1000: start = max(1025,
    // 1100) = 1100.
    start = std::max(start + turnaroundMs_ + extraDelayMs, now + holdMs);

    double t = start;
    for (int i = 0; i < bytes.size(); ++i) {
        if (gapsBefore.contains(i))
            t += gapMs;
        if (wireTime_)
            t += charMs;
        // Due times are rounded up to whole ticks, less a hair, so that a time already whole is
        // not pushed to the next tick by rounding error.
        pending_.push_back({qint64(std::ceil(t - 1e-9)), bytes.at(i)});
    }
    Pump();
}

void TSimDevice::Pump()
{
    const qint64 now = TickCount();
    QByteArray chunk;
    // Every byte now due is released in order as one chunk.
    while (!pending_.empty() && pending_.front().due <= now) {
        chunk.append(pending_.front().byte);
        pending_.pop_front();
    }
    // The timer is re-armed for the next byte's due time, at least 1 ms ahead, or left off when
    // nothing waits.
    sendTimer_.SetEnabled(false);
    if (!pending_.empty()) {
        sendTimer_.SetInterval(int(std::max<qint64>(1, pending_.front().due - now)));
        sendTimer_.SetEnabled(true);
    }
    if (!chunk.isEmpty())
        emit BytesToPc(chunk);
}
