#pragma once
// Reading and writing a transmitter's whole configuration: the parameters in
// the order they travel, which of them a firmware or a type lacks, and the
// conversions between ConfigRecord and the values on the wire. The step
// machine that walks them is TMainForm::ReadWritePrev.
//
// Every request sent at one step is answered at the next step number of the
// sequence (the same number may send the next request: 342 checks the read of
// the error codes and sends the write of the saturation codes), so the kind
// and the expected result belong to each request, not to a step number.

#include "model/Definice.h"

#include <cstdint>
#include <vector>

enum class TTransferItem : uint8_t {
    Flags, RangeCode, ConnCode, DisplayScale, LinRow, RangeLow, RangeSpan, CorrLow, CorrHigh, CompFlags,
    Comp1Level, Comp1Hyst, Comp2Level, Comp2Hyst, Damping, AddrParity, BaudCode, CjTemp, UnitCode, CjPoly,
    LeadRes1, ReadDefaults, LeadRes2, OutGain, OutOffset, OutValues, InputFilter, ChangeDate, CodeCubic,
    SatCodes, ErrCodes, UserNote, ClearWriteMark, SerialNumber, WorkingTime, TransmitterTexts, Manufacturer,
    ManufDate, End,
};

// What the transfer talks to.
struct TTransferTarget {
    bool Writing = false;      // operation 5001
    int Firmware = 0;          // version number of the connected firmware
    bool Comparators = true;   // the type has limit comparators
    bool FixedRange = false;   // the input range may not be written
};

// The target of the connected transmitter (RVCPomVar, FixedRangeTransmitter).
TTransferTarget ConnectedTransferTarget(bool writing);

struct TTransferStep {
    TTransferItem Item = TTransferItem::End;
    int Step = 0;          // the step that sends the request (or acts without one)
    int AnswerStep = 0;    // the step its answer enters; 0 without a request
    int Param = 0;
    uint8_t DataType = 0;
    int Header[4] = {};    // start index, second word, count, element size
    uint8_t Kind = 0;      // 2 read, 3 write, 0 no request
    int Expected = 0;      // result that lets the transfer go on: 8 read, 0 write
    int Gauge = 0;         // progress once the step is done
    int Element = 0;       // linearisation row, text half
};

// Every step of one transfer, ending with the End step.
std::vector<TTransferStep> TransferSteps(const TTransferTarget& target);

// Completes the request of a step that the request engine has prepared
// (kind, data type and parameter): its block header and, for a write, its
// value from ConfigRecord (the flags from RVCPomVar, which the first write
// marks).
void PrepareTransferRequest(const TTransferStep& step, const TTransferTarget& target);

// Values that travel in two requests and are converted once both are there.
struct TTransferHeld {
    double Gain = 0; // firmware below 170: the corrections as gain and offset
};

// Takes the answer to a step's request: a read's value goes into
// ConfigRecord with the conversions of the firmware; after the error codes
// the output limits and the codes are brought into step.
void StoreTransferAnswer(const TTransferStep& step, const TTransferTarget& target, TTransferHeld& held);

// The steps without a request (the input range of a read, the defaults a
// read starts the output part with, the texts of the connected transmitter).
void RunTransferAction(const TTransferStep& step, const TTransferTarget& target);

// One transfer under way, read or write: the plan for the connected
// transmitter, the step it has reached, the values held between two requests
// and, for a write, the change date it stamped on the record. The step
// machine TMainForm::ReadWritePrev walks it.
class TTransferRun {
public:
    // The Write command stamps the record with the write's change date. Until
    // the write starts, ForgetUnstartedWrite gives the record its old date
    // back (after a refusal or a declined question of the identification).
    void StampChangeDate(double now);
    void ForgetUnstartedWrite();

    // The first entry, from the identification's hand-over: the steps for
    // the connected transmitter (RVCPomVar), from the first one.
    void Start(bool writing);
    // The step reached; nullptr once every step is done.
    const TTransferStep* Current() const;
    // On to the next step; returns its step number, 0 past the last one.
    int Advance();
    // Takes the answer to the current step's request (StoreTransferAnswer).
    void TakeAnswer();

    const TTransferTarget& Target() const { return target_; }
    // The write has cleared the transmitter's mark: the whole configuration
    // is in the transmitter, only the read-back steps remain.
    bool Written() const { return written_; }

private:
    TTransferTarget target_;
    std::vector<TTransferStep> plan_;
    size_t at_ = 0;
    TTransferHeld held_;
    bool written_ = false;
    double changeDateBefore_ = 0;
    bool writeNotStarted_ = false;
};

// ---- Conversions of firmware below 170 --------------------------------------
// The corrections travel as gain and offset. A span equal to the corrections'
// difference has no gain: it travels as gain 1 and offset 0. A gain of 0 (or
// anything not finite) read back gives corrections 0.
void CorrectionsToGainOffset(double rangeLow, double rangeHigh, double corrLow, double corrHigh, double& gain,
                             double& offset);
void GainOffsetToCorrections(double rangeLow, double rangeHigh, double gain, double offset, double& corrLow,
                             double& corrHigh);
// Damping in s, its sign the error-output direction. -0.5 s travels as 0,
// which reads back as +0.5 s.
double DampingToWire(double damping);
double DampingFromWire(double value);

// The working time on the wire: tens of seconds below firmware 170. Saturates
// at the limits of 32 bits.
int32_t WorkingTimeFromWire(int32_t value, int firmware);

// Half 0 or 1 of a 32-character text, 16 bytes; positions beyond the text are
// blanks.
void TextHalfToWire(const TShortText<32>& text, int half, uint8_t* bytes16);

// The present moment as a date-time: days since 30 December 1899, local time.
double NowAsDateTime();
