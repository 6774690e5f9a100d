/*
 * Builds the ordered plan of requests that reads or writes a transmitter's whole configuration,
 * and converts each value between ConfigRecord and the shared RequestBlock. TransferSteps turns a
 * TTransferTarget into the plan. For each step, PrepareTransferRequest fills the request before it
 * goes out, StoreTransferAnswer takes its answer, and RunTransferAction handles steps that send
 * nothing. TTransferRun keeps the plan, the index reached, the gain held between the two
 * correction answers and a write's stamped change date. Start must come before Current, Advance
 * and TakeAnswer.
 */
#include "comm/Transfer.h"
#include "comm/Frames.h"

#include "model/Konverze.h"
#include "model/ModelTables.h"
#include "model/OutputCalibration.h"

#include <QDateTime>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

using I = TTransferItem;

// Set when Flags is written and cleared by the ClearWriteMark step, so the transmitter's flags
// carry it only between those two writes.
constexpr uint8_t WriteMark = 0x20; // flags bit 5: a write is under way

// Collects the plan. The writing flag decides whether Both makes a read or a write.
struct TStepList {
    std::vector<TTransferStep> steps;
    bool writing;

    // A parameter that is read by a read and written by a write.
    void Both(I item, int step, int answer, int param, uint8_t type, int gauge = -1, int element = 0)
    {
        Add(item, step, answer, param, type, writing ? rkWrite : rkRead, gauge, element);
    }
    // Always a read, even in a write plan: for values fetched before a write or only read back.
    void Read(I item, int step, int answer, int param, uint8_t type, int gauge = -1, int element = 0)
    {
        Add(item, step, answer, param, type, rkRead, gauge, element);
    }
    void Write(I item, int step, int answer, int param, uint8_t type, int gauge = -1)
    {
        Add(item, step, answer, param, type, rkWrite, gauge, 0);
    }
    // Leaves Kind, Param and AnswerStep at 0, so the step sends no request.
    void Action(I item, int step, int gauge = 0)
    {
        TTransferStep s;
        s.Item = item;
        s.Step = step;
        s.Gauge = gauge;
        steps.push_back(s);
    }

private:
    // The gauge defaults to the answer step: Both(Flags, 10, 11, ...) gives gauge 11.
    void Add(I item, int step, int answer, int param, uint8_t type, uint8_t kind, int gauge, int element)
    {
        TTransferStep s;
        s.Item = item;
        s.Step = step;
        s.AnswerStep = answer;
        s.Param = param;
        s.DataType = type;
        s.Kind = kind;
        s.Expected = kind == rkRead ? rcApplicationOk : rcAccepted;
        s.Gauge = gauge < 0 ? answer : gauge;
        s.Element = element;
        // The element becomes the start index with a count of 1. Linearisation row 3 asks for
        // index 3 only.
        if (type == dtText || type == dtFloats) {
            s.Header[0] = element;
            s.Header[1] = 0;
            s.Header[2] = 1;
            s.Header[3] = 4;
        }
        steps.push_back(s);
    }
};

// Appends 16 bytes to what the text already holds. The text must be emptied before the first half
// arrives, or the halves pile up.
void AppendHalf(TShortText<32>& text, const uint8_t* bytes)
{
    QByteArray all = text.Bytes();
    all.append(reinterpret_cast<const char*>(bytes), 16);
    text.SetBytes(all);
}

// Keeps bits 0 to 7: 0x1234 gives 0x34.
uint8_t LowByte(int32_t value)
{
    return uint8_t(value & 0xFF);
}

// The items that travel as the very real the record keeps, in either
// direction: where the record keeps it; null for every other item.
double TConfigRecord::*PlainReal(TTransferItem item)
{
    switch (item) {
    case I::DisplayScale: return &TConfigRecord::DisplayScale;
    case I::RangeLow: return &TConfigRecord::RangeLow;
    case I::Comp1Level: return &TConfigRecord::Comp1Level;
    case I::Comp1Hyst: return &TConfigRecord::Comp1Hyst;
    case I::Comp2Level: return &TConfigRecord::Comp2Level;
    case I::Comp2Hyst: return &TConfigRecord::Comp2Hyst;
    case I::LeadRes1: return &TConfigRecord::LeadRes1;
    case I::LeadRes2: return &TConfigRecord::LeadRes2;
    case I::OutGain: return &TConfigRecord::OutGain;
    case I::OutOffset: return &TConfigRecord::OutOffset;
    case I::ChangeDate: return &TConfigRecord::ChangeDate;
    // Items that need a conversion or a second field (span, corrections, damping, cold-junction
    // temperature) are handled in the switches instead.
    default: return nullptr;
    }
}

} // namespace

TTransferTarget ConnectedTransferTarget(bool writing)
{
    TTransferTarget t;
    t.Writing = writing;
    t.Firmware = FirmwareVersionNumber(RVCPomVar.FirmwareIndex);
    const TTransmitterTypeRecord* type = TransmitterType(RVCPomVar.TypeIndex);
    // A type index with no table record counts as having comparators.
    t.Comparators = !(type && type->NoComparatorParams);
    t.FixedRange = FixedRangeTransmitter != 0;
    return t;
}

std::vector<TTransferStep> TransferSteps(const TTransferTarget& target)
{
    const int fw = target.Firmware;
    const bool w = target.Writing;
    TStepList l{{}, w};

    // Flags goes first, so a write marks the transmitter before any other parameter changes.
    l.Both(I::Flags, 10, 11, 111, 0);
    // A read takes the range code from the connected transmitter's range index, not from the wire.
    // A fixed-range write skips it.
    if (!w)
        l.Action(I::RangeCode, 20, 20);
    else if (!target.FixedRange)
        l.Write(I::RangeCode, 20, 21, 110, 0);
    l.Both(I::ConnCode, 30, 31, 112, 0);
    l.Both(I::DisplayScale, 40, 41, 55, 2);
    // All nine rows share step numbers 51 and 52. The row is the element and start index, and the
    // gauge climbs 50, 60 … 130.
    for (int row = 0; row < 9; ++row)
        l.Both(I::LinRow, 51, 52, 50, 34, 50 + 10 * row, row);
    // RangeLow comes before RangeSpan, because the span's answer is added to the low value already
    // stored.
    l.Both(I::RangeLow, 140, 141, 1, 2);
    l.Both(I::RangeSpan, 150, 151, 2, 2);
    l.Both(I::CorrLow, 160, 161, 3, 2);
    l.Both(I::CorrHigh, 170, 171, 4, 2);
    l.Both(I::CompFlags, 180, 181, 113, 0);
    if (target.Comparators) {
        l.Both(I::Comp1Level, 190, 191, 90, 2);
        l.Both(I::Comp1Hyst, 200, 201, 91, 2);
        l.Both(I::Comp2Level, 210, 211, 95, 2);
        l.Both(I::Comp2Hyst, 220, 221, 96, 2);
    }
    l.Both(I::Damping, 230, 231, 5, 2);
    l.Both(I::AddrParity, 240, 241, 150, 0);
    l.Both(I::BaudCode, 250, 251, 151, 0);
    l.Both(I::CjTemp, 260, 261, 72, 2);
    l.Both(I::UnitCode, 270, 271, 51, 0);
    l.Both(I::CjPoly, 280, 281, 70, 34);
    l.Both(I::LeadRes1, 290, 291, 71, 2);
    // Loads defaults before the optional output part, so whatever this firmware does not send
    // keeps the defaults.
    if (!w)
        l.Action(I::ReadDefaults, 295);
    if (FwAdjustableOutput(fw)) {
        l.Both(I::LeadRes2, 295, 296, 73, 2);
        l.Both(I::OutGain, 300, 301, 163, 2);
        l.Both(I::OutOffset, 305, 306, 164, 2);
        l.Both(I::OutValues, 310, 311, 165, 34);
    }
    if (FwInputFilter(fw))
        l.Both(I::InputFilter, 315, 316, 114, 0);
    l.Both(I::ChangeDate, 320, 321, 100, 2);
    if (FwDacCodes(fw)) {
        // A write reads the transmitter's calibration and codes first and
        // writes the codes computed from the edited output limits.
        l.Read(I::CodeCubic, 325, 327, 160, 34);
        l.Read(I::SatCodes, 335, 337, 161, 1);
        l.Read(I::ErrCodes, 340, 342, 162, 1);
        if (w) {
            l.Write(I::SatCodes, 342, 344, 161, 1);
            l.Write(I::ErrCodes, 344, 346, 162, 1);
        }
    }
    // The 32-character note travels in two 16-byte halves, elements 0 and 1.
    l.Both(I::UserNote, 350, 351, 121, 33, 355, 0);
    l.Both(I::UserNote, 351, 352, 121, 33, 355, 1);
    // Comes after every configuration write. Its answer makes Written() true, and only read-back
    // steps follow.
    if (w)
        l.Write(I::ClearWriteMark, 354, 356, 111, 0);
    l.Read(I::SerialNumber, 360, 361, 101, 1);
    l.Read(I::WorkingTime, 370, 371, 200, 1);
    // Empties the two texts before their halves are appended at steps 381 to 384.
    l.Action(I::TransmitterTexts, 380);
    l.Read(I::Manufacturer, 381, 382, 120, 33, 380, 0);
    l.Read(I::Manufacturer, 382, 383, 120, 33, 400, 1);
    // Elements 4 and 5 are start indices within parameter 120, after Manufacturer's 0 and 1.
    l.Read(I::ManufDate, 383, 384, 120, 33, 420, 4);
    l.Read(I::ManufDate, 384, 385, 120, 33, 440, 5);
    l.Action(I::End, 390);
    return l.steps;
}

void PrepareTransferRequest(const TTransferStep& s, const TTransferTarget& target)
{
    TRequestBlock& b = RequestBlock;
    std::copy(std::begin(s.Header), std::end(s.Header), b.BlockHeader);
    // The header is copied for every kind. A read needs nothing more, except emptying the note
    // before its first half is appended.
    if (s.Kind == rkRead) {
        if (s.Item == I::UserNote && s.Element == 0)
            ConfigRecord.UserNote = TShortText<32>{};
        return;
    }

    const TConfigRecord& r = ConfigRecord;
    const bool old = FwOlderEncodings(target.Firmware);
    if (const auto real = PlainReal(s.Item)) {
        b.ValueReal = r.*real;
        return;
    }
    double gain = 0, offset = 0;
    switch (s.Item) {
    // The marked byte is kept in RVCPomVar, so ClearWriteMark later clears the mark from the same
    // byte.
    case I::Flags:
        // The marked byte stands for the transmitter's flags until the last
        // write takes the mark away again.
        RVCPomVar.Flags = uint8_t(r.Flags | WriteMark);
        b.ValueInt16 = RVCPomVar.Flags;
        break;
    case I::ClearWriteMark:
        RVCPomVar.Flags = uint8_t(RVCPomVar.Flags & ~WriteMark);
        b.ValueInt16 = RVCPomVar.Flags;
        break;
    case I::RangeCode: b.ValueInt16 = r.RangeCode; break;
    // Older firmware counts connections from 0: code 3 goes out as 2, and StoreTransferAnswer adds
    // the 1 back.
    case I::ConnCode: b.ValueInt16 = old ? uint8_t(r.ConnCode - 1) : r.ConnCode; break;
    case I::LinRow:
        for (int k = 0; k < 4; ++k)
            b.ValueArray[k] = r.LinCoef[k][s.Element];
        break;
    // Low 10 and high 110 go out as span 100.
    case I::RangeSpan: b.ValueReal = r.RangeHigh - r.RangeLow; break;
    case I::CorrLow:
    case I::CorrHigh:
        // With older firmware, both steps derive gain and offset from all four values and send one
        // of them.
        if (old) {
            CorrectionsToGainOffset(r.RangeLow, r.RangeHigh, r.CorrLow, r.CorrHigh, gain, offset);
            b.ValueReal = s.Item == I::CorrLow ? gain : offset;
        } else {
            b.ValueReal = s.Item == I::CorrLow ? r.CorrLow : r.CorrHigh;
        }
        break;
    // A type without comparators gets its comparator flags written as 0.
    case I::CompFlags: b.ValueInt16 = target.Comparators ? r.CompFlags : 0; break;
    case I::Damping: b.ValueReal = old ? DampingToWire(r.Damping) : r.Damping; break;
    case I::AddrParity: b.ValueInt16 = r.AddrParity; break;
    case I::BaudCode: b.ValueInt16 = r.BaudCode; break;
    // The cold-junction temperature travels as a Pt1000 resistance.
    case I::CjTemp: b.ValueReal = Pt1000Resistance(r.CjTemp); break;
    case I::UnitCode: b.ValueInt16 = r.UnitCode; break;
    case I::CjPoly: std::copy(std::begin(r.CjPoly), std::end(r.CjPoly), b.ValueArray); break;
    case I::OutValues: std::copy(std::begin(r.OutValues), std::end(r.OutValues), b.ValueArray); break;
    case I::InputFilter: b.ValueInt16 = r.InputFilter; break;
    case I::SatCodes: b.ValueInt32 = int32_t(r.SatCodes); break;
    case I::ErrCodes: b.ValueInt32 = int32_t(r.ErrCodes); break;
    case I::UserNote: TextHalfToWire(r.UserNote, s.Element, b.ValueText); break;
    default: break;
    }
}

void StoreTransferAnswer(const TTransferStep& s, const TTransferTarget& target, TTransferHeld& held)
{
    // Only reads store anything; a write's answer leaves the record untouched.
    if (s.Kind != rkRead)
        return; // a write's answer carries nothing
    const TRequestBlock& b = RequestBlock;
    TConfigRecord& r = ConfigRecord;
    if (const auto real = PlainReal(s.Item)) {
        r.*real = b.ValueReal;
        return;
    }
    const bool old = FwOlderEncodings(target.Firmware);
    switch (s.Item) {
    case I::Flags: r.Flags = LowByte(b.ValueInt16); break;
    case I::ConnCode: {
        // For a fixed range, a connection the range does not allow is replaced by the range's
        // default connection.
        r.ConnCode = uint8_t(LowByte(b.ValueInt16) + (old ? 1 : 0));
        const TInputRangeRecord* range = InputRange(RVCPomVar.RangeIndex);
        if (target.FixedRange && range && !range->AllowedConnections.Contains(r.ConnCode))
            r.ConnCode = range->DefaultConnection;
        break;
    }
    case I::LinRow:
        for (int k = 0; k < 4; ++k)
            r.LinCoef[k][s.Element] = b.ValueArray[k];
        break;
    case I::RangeSpan: r.RangeHigh = r.RangeLow + b.ValueReal; break;
    case I::CorrLow:
        // The gain waits in held until the CorrHigh answer brings the offset. Start resets held.
        if (old)
            held.Gain = b.ValueReal;
        else
            r.CorrLow = b.ValueReal;
        break;
    case I::CorrHigh:
        // Gain 1 and offset 0 give corrections 0 and 0.
        if (old)
            GainOffsetToCorrections(r.RangeLow, r.RangeHigh, held.Gain, b.ValueReal, r.CorrLow, r.CorrHigh);
        else
            r.CorrHigh = b.ValueReal;
        break;
    case I::CompFlags: r.CompFlags = LowByte(b.ValueInt16); break;
    case I::Damping: r.Damping = old ? DampingFromWire(b.ValueReal) : b.ValueReal; break;
    case I::AddrParity: r.AddrParity = LowByte(b.ValueInt16); break;
    case I::BaudCode: r.BaudCode = LowByte(b.ValueInt16); break;
    case I::CjTemp: r.CjTemp = Pt1000Temperature(b.ValueReal); break;
    case I::UnitCode: r.UnitCode = LowByte(b.ValueInt16); break;
    case I::CjPoly: std::copy(std::begin(b.ValueArray), std::end(b.ValueArray), r.CjPoly); break;
    case I::OutValues: std::copy(std::begin(b.ValueArray), std::end(b.ValueArray), r.OutValues); break;
    case I::InputFilter: r.InputFilter = LowByte(b.ValueInt16); break;
    case I::CodeCubic: std::copy(std::begin(b.ValueArray), std::end(b.ValueArray), r.CodeCubic); break;
    case I::SatCodes: r.SatCodes = uint32_t(b.ValueInt32); break;
    // Error codes are the last code read. A write then turns the edited output values into the
    // codes its next two steps send; a read turns the read codes into output values.
    case I::ErrCodes:
        r.ErrCodes = uint32_t(b.ValueInt32);
        if (target.Writing)
            OutputValuesToDacCodes(RVCPomVar.TypeIndex, RVCPomVar.FirmwareIndex);
        else
            DacCodesToOutputValues(RVCPomVar.TypeIndex, RVCPomVar.FirmwareIndex);
        break;
    case I::UserNote: AppendHalf(r.UserNote, b.ValueText); break;
    case I::SerialNumber: r.SerialNumber = b.ValueInt32; break;
    case I::WorkingTime: r.WorkingTime = WorkingTimeFromWire(b.ValueInt32, target.Firmware); break;
    case I::Manufacturer: AppendHalf(r.Manufacturer, b.ValueText); break;
    case I::ManufDate: AppendHalf(r.ManufDate, b.ValueText); break;
    default: break;
    }
}

void RunTransferAction(const TTransferStep& s, const TTransferTarget&)
{
    TConfigRecord& r = ConfigRecord;
    switch (s.Item) {
    // An unknown range index leaves the range code as it was.
    case I::RangeCode:
        if (const TInputRangeRecord* range = InputRange(RVCPomVar.RangeIndex))
            r.RangeCode = range->Code;
        break;
    case I::ReadDefaults:
        // What older firmware lacks starts from the type's defaults.
        r.LeadRes2 = 0;
        r.InputFilter = 0;
        r.SatCodes = 0;
        r.ErrCodes = 0;
        DefaultOutputCalibration(RVCPomVar.TypeIndex, RVCPomVar.FirmwareIndex);
        break;
    // IdentText comes from the identification data, not from a request.
    case I::TransmitterTexts:
        r.Manufacturer = TShortText<32>{};
        r.ManufDate = TShortText<32>{};
        r.IdentText = RVCPomVar.IdentText;
        break;
    default:
        break;
    }
}

// Keeps the previous date so it can be restored, and sets the date the ChangeDate step will write.
void TTransferRun::StampChangeDate(double now)
{
    changeDateBefore_ = ConfigRecord.ChangeDate;
    writeNotStarted_ = true;
    ConfigRecord.ChangeDate = now;
}

// Restores the old date at most once after a stamp, and never after Start.
void TTransferRun::ForgetUnstartedWrite()
{
    if (!writeNotStarted_)
        return;
    writeNotStarted_ = false;
    ConfigRecord.ChangeDate = changeDateBefore_;
}

// Clearing writeNotStarted_ means a later ForgetUnstartedWrite leaves the stamped date in place.
void TTransferRun::Start(bool writing)
{
    target_ = ConnectedTransferTarget(writing);
    plan_ = TransferSteps(target_);
    at_ = 0;
    held_ = TTransferHeld{};
    written_ = false;
    writeNotStarted_ = false; // the change date is the write's from now on
}

const TTransferStep* TTransferRun::Current() const
{
    return at_ < plan_.size() ? &plan_[at_] : nullptr;
}

// Stops at the plan's size, so repeated calls past the end keep returning 0.
int TTransferRun::Advance()
{
    if (at_ < plan_.size())
        ++at_;
    return at_ < plan_.size() ? plan_[at_].Step : 0;
}

// Also sets written_ when the ClearWriteMark write is answered, because StoreTransferAnswer
// ignores write answers.
void TTransferRun::TakeAnswer()
{
    const TTransferStep* step = Current();
    if (!step)
        return;
    StoreTransferAnswer(*step, target_, held_);
    if (step->Item == I::ClearWriteMark)
        written_ = true;
}

// Range 0 to 100 with corrections 1 and 2: s = 100, d = 99, gain ≈ 1.0101, offset ≈ 1.0101.
// GainOffsetToCorrections gives back 1 and 2.
void CorrectionsToGainOffset(double rangeLow, double rangeHigh, double corrLow, double corrHigh, double& gain,
                             double& offset)
{
    const double s = rangeHigh - rangeLow;
    const double d = s - corrHigh + corrLow;
    gain = 1.0;
    offset = 0.0;
    // With zero d, gain stays 1 and offset 0.
    if (d == 0.0)
        return;
    const double g = s / d;
    // s / d taken once: without corrections it is exactly 1, and the offset
    // exactly 0 (s x low / s need not give low back).
    const double o = rangeLow - g * (rangeLow - corrLow);
    // A result that overflows to infinity or NaN leaves gain 1 and offset 0.
    if (std::isfinite(g) && std::isfinite(o)) {
        gain = g;
        offset = o;
    }
}

void GainOffsetToCorrections(double rangeLow, double rangeHigh, double gain, double offset, double& corrLow,
                             double& corrHigh)
{
    corrLow = 0.0;
    corrHigh = 0.0;
    if (gain == 0.0)
        return;
    // Inverts CorrectionsToGainOffset: low corr = offset/gain for low 0, and high corr = (offset +
    // (gain − 1)·high)/gain.
    const double lo = (rangeLow * gain - rangeLow + offset) / gain;
    const double hi = (offset + gain * rangeHigh - rangeHigh) / gain;
    // Non-finite results leave both corrections at 0.
    if (std::isfinite(lo) && std::isfinite(hi)) {
        corrLow = lo;
        corrHigh = hi;
    }
}

double DampingToWire(double damping)
{
    // 1.5 s goes out as 2.312, and −1.5 s as −2.312. DampingFromWire returns ±1.5 from them.
    return damping >= 0 ? (damping - 0.5) * 2.312 : (damping + 0.5) * 2.312;
}

double DampingFromWire(double value)
{
    return value >= 0 ? value / 2.312 + 0.5 : value / 2.312 - 0.5;
}

int32_t WorkingTimeFromWire(int32_t value, int firmware)
{
    if (!FwOlderEncodings(firmware))
        return value;
    // Older firmware counts tens of seconds: 6 becomes 60.
    const int64_t seconds = int64_t(value) * 10;
    // Multiplying in 64 bits lets a value above 214748364 saturate instead of wrapping.
    return int32_t(std::clamp<int64_t>(seconds, std::numeric_limits<int32_t>::min(),
                                       std::numeric_limits<int32_t>::max()));
}

void TextHalfToWire(const TShortText<32>& text, int half, uint8_t* bytes16)
{
    std::memset(bytes16, ' ', 16);
    const int length = text.Length(); // a count byte beyond the capacity counts as full
    for (int i = 0; i < 16; ++i) {
        const int at = 16 * half + i;
        // Half 1 takes positions 16 to 31. Positions at or past the length stay blank.
        if (at < length)
            bytes16[i] = text.Chars[size_t(at)];
    }
}

double NowAsDateTime()
{
    const QDateTime now = QDateTime::currentDateTime();
    // Julian day numbers give whole days since 30 December 1899, so 31 December 1899 is day 1.
    const qint64 days = now.date().toJulianDay() - QDate(1899, 12, 30).toJulianDay();
    // The time of day adds a fraction: 06:00 adds 0.25, so 31 December 1899 at 06:00 gives 1.25.
    return double(days) + now.time().msecsSinceStartOfDay() / 86400000.0;
}
