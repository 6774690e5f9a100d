#pragma once
// The Tools page's PV reading and output test and the Information page's
// working time, without widgets: three operations that start with the
// identification and then read (and, for the test, write) a few parameters
// of the transmitter. TDiagnosticsRun keeps what they carry between their
// steps and decides each step: which request goes, what its answer means,
// when a run ends and which value the automatic test sends next. What the
// operator set on the page, what the page shows and what the program does
// for a run (the link, the error question, the wake-ups of a repeating run)
// go through TDiagnosticsPage. The arithmetic is monitoring/Diagnostics.
//
// The steps run as the request engine's outcomes arrive, under its rules
// (comm/RequestEngine.h): a step assumes nothing once it has sent.

#include <QString>
#include <cstdint>

class TRequestEngine;
struct TOutputRangeRecord;

// The output range of the transmitter type on the pages (the identified one
// while an operation runs); an empty range for a type without one.
const TOutputRangeRecord& DiagnosticsOutputRange();

// The two runs that the operator can repeat on a period.
enum class TDiagnosticsTool { PvReading, OutputTest };

// What the runs need of the program and of the page they run on.
class TDiagnosticsPage {
public:
    virtual ~TDiagnosticsPage() = default;

    // ---- The program ----------------------------------------------------------
    virtual TRequestEngine& Link() = 0;
    // Locks (false) or unlocks (true) the window's commands.
    virtual void EnableControls(bool enable) = 0;
    // Starts the identification, which hands over to
    // ProcessRecord.PendingProcess at its PendingState.
    virtual void Identify() = 0;
    // The question after a failed request: repeat it, or end the operation.
    virtual void AskToRepeat(bool writing) = 0;
    // While a run waits (at step 1) the scheduler enters `state` of `process`
    // every `periodMs`, from one period on; CancelWakeUps ends that.
    virtual void WakeEvery(int process, int state, int periodMs) = 0;
    virtual void CancelWakeUps() = 0;

    // ---- What the operator set on the page ------------------------------------------
    // The box that repeats the tool on its period is ticked.
    virtual bool Repeating(TDiagnosticsTool tool) const = 0;
    virtual void StopRepeating(TDiagnosticsTool tool) = 0;
    // Checks the tool's period entry and returns the period in ms.
    virtual int TakePeriod(TDiagnosticsTool tool) = 0;
    // The output test's three values: which one is chosen (0..2), and the
    // entry of each.
    virtual int ChosenValue() const = 0;
    virtual void ChooseValue(int index) = 0;
    virtual QString ValueEntry(int index) const = 0;
    virtual void SetValueEntry(int index, const QString& text) = 0;
    // The page says that the output test mode is (or may be) on.
    virtual bool TestModeShown() const = 0;

    // ---- What the page shows ------------------------------------------------------
    virtual void ShowWorkingTime(const QString& text) = 0;
    virtual void ShowPv(const QString& text) = 0;
    virtual void ShowOutput(const QString& text, int gaugePercent) = 0;
    // The list of the errors the transmitter reports (`error`), or the label
    // that says there is none.
    virtual void ShowErrorSignals(bool error, uint8_t errorBits) = 0;
    virtual void ShowTestMode(bool on) = 0;
    virtual void EnableExitTesting(bool enable) = 0;
    // The tool's command while a repeating run waits: "Stop", enabled (for
    // the reading, its box too, whose unticking ends it after the cycle in
    // progress); back to its start caption when the run ends.
    virtual void ShowStoppable(TDiagnosticsTool tool, bool stoppable) = 0;
};

class TDiagnosticsRun {
public:
    explicit TDiagnosticsRun(TDiagnosticsPage& page);

    // ---- The page's commands ------------------------------------------------------
    // Each starts its operation with the identification; it is refused while
    // the link is busy or another operation runs.
    void ReadWorkingTime();
    // Starts a PV reading; while one runs, stops it.
    void ReadPvOrStop();
    // Sends the chosen test value; while an automatic test runs (also in its
    // read-back), stops it and leaves the test mode as it is.
    void TestOrStop();
    // A double click on a test value sends it, unless the test is automatic.
    void TestValueDoubleClicked();
    // "Exit Testing": sends the value that leaves the test mode. While the
    // automatic test has a request open, the test leaves it itself at its
    // next value.
    void ExitTesting();

    // ---- The step routines of the three operations ------------------------------------
    void WorkingTimeStep();
    void PvReadingStep();
    void OutputTestStep();

    // ---- Endings, also of an operation broken off ------------------------------------
    // Broken off during an output test's read-back, the test ends with it.
    void EndPvReading();
    // A test value may have reached the transmitter: the page goes on
    // saying that the test mode may be on until a read-back has shown it.
    void EndOutputTest();

private:
    void StartWithIdentification(int process, int state);
    // A tool's start: refused while the link is busy or another operation
    // runs; takes the tool's period and starts with the identification.
    void StartTool(TDiagnosticsTool tool, int process, int state);
    void Read(uint8_t dataType, int param, int next);
    void SendTestValue(double wireValue);
    void ShowOutput(double relative);

    TDiagnosticsPage& page_;
    int periodMs_[2] = {}; // by tool, as the start took it

    double pv_ = 0;
    double relative_ = 0;     // r: share of the output span
    double relativeCopy_ = 0; // r as parameter 30 gave it
    double outputValue_ = 0;  // A or V
    double testValue_ = 0;    // t from parameter 220, A or V
    double testRelative_ = 0;
    bool outputTestActive_ = false;
    // The automatic test has sent its first value: each further one is the
    // next of the three.
    bool testValueSent_ = false;
    // A test value other than the one that leaves the test mode was sent
    // and its read-back has not shown yet what the transmitter does.
    bool testModeUnconfirmed_ = false;
    // "Exit Testing" was pressed while the automatic test had a request
    // open: the test leaves the test mode at its next value.
    bool exitTestingRequested_ = false;
};
