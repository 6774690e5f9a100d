/*
 * Runs the three Tools-page procedures (working time, PV reading, output test) as step machines
 * over the request engine. The shared ProcessRecord carries the state: Process and State name the
 * running step, and PendingProcess and PendingState hold where to resume after identification or a
 * scheduled wait. Each step either issues one request, after which a later call continues at the
 * state Read stored, or moves on with `continue`. The output test hands over to the PV reading to
 * read its value back. During that hand-over, PendingProcess is prOutputTest, and pvDone returns
 * control to OutputTestStep at PendingState.
 */
#include "monitoring/DiagnosticsRun.h"

#include "comm/Frames.h"
#include "comm/RequestEngine.h"
#include "model/Definice.h"
#include "model/Konverze.h"
#include "model/ModelTables.h"
#include "monitoring/Diagnostics.h"

#include <algorithm>

namespace {

// Steps of the PV reading.
enum : int {
    // While waiting in pvWait, PendingState records the step the wait stands in for.
    pvWait = 1, // for the scheduler, between two interval readings
    pvReadTest = 10,
    pvTest = 20,
    pvInterval = 50,
    pvReadPv = 52,
    pvPv = 54,
    pvSignal = 56,
    pvShow = 60,
    pvDone = 65,
    pvErrors = 80,
};

// Steps of the output test.
enum : int {
    otStart = 0,
    otWait = 1, // for the scheduler, between two values
    otSend = 2,
    otSent = 3,
    otReadBack = 5,
    otLeave = 10,
};

// Steps of the working time.
enum : int {
    wtRead = 0,
    wtValue = 10,
};

int Firmware()
{
    // Out of range gives 0, which falls below every firmware threshold used here.
    return FirmwareVersionNumber(RVCVar.FirmwareIndex);
}

bool Refused()
{
    // Only one procedure may run at a time, and none while a request is in progress.
    return LinkState.LinkBusy || ProcessRecord.Process != 0;
}

} // namespace

const TOutputRangeRecord& DiagnosticsOutputRange()
{
    // A static value-initialised record, so the returned reference stays valid when the type index
    // is not valid.
    static const TOutputRangeRecord none{};
    const TOutputRangeRecord* range = OutputRangeOfType(RVCVar.TypeIndex);
    return range ? *range : none;
}

TDiagnosticsRun::TDiagnosticsRun(TDiagnosticsPage& page) : page_(page) {}

void TDiagnosticsRun::StartWithIdentification(int process, int state)
{
    // Controls stay disabled until a procedure ends and re-enables them.
    page_.EnableControls(false);
    // The procedure is parked as pending, for whatever follows Identify to take it up.
    ProcessRecord.PendingProcess = process;
    ProcessRecord.PendingState = state;
    page_.Identify();
}

void TDiagnosticsRun::StartTool(TDiagnosticsTool tool, int process, int state)
{
    if (Refused())
        return;
    // The period is captured at start, so editing the entry during a run does not change it.
    periodMs_[int(tool)] = page_.TakePeriod(tool);
    page_.EnableExitTesting(false);
    page_.CancelWakeUps();
    StartWithIdentification(process, state);
}

void TDiagnosticsRun::Read(uint8_t dataType, int param, int next)
{
    TRequestEngine& link = page_.Link();
    link.PrepareRequest(rkRead, dataType, param);
    // State is set before the request is built, so the answer is handled at `next`.
    ProcessRecord.State = next;
    link.SestavPrikaz();
}

void TDiagnosticsRun::SendTestValue(double wireValue)
{
    TRequestEngine& link = page_.Link();
    link.PrepareRequest(rkWrite, dtFloat, 220);
    RequestBlock.ValueReal = wireValue;
    // Every write of 220, including the leave value, continues at otSent.
    ProcessRecord.State = otSent;
    link.SestavPrikaz();
}

void TDiagnosticsRun::ShowOutput(double relative)
{
    const TOutputRangeRecord& range = DiagnosticsOutputRange();
    // Shows outputValue_, which callers must set before calling; `relative` drives only the gauge.
    page_.ShowOutput(OutputText(outputValue_, range, UnitName(range.UnitCode)), GaugePercent(relative));
}

// ---- Working time ---------------------------------------------------------------

void TDiagnosticsRun::ReadWorkingTime()
{
    if (Refused())
        return;
    StartWithIdentification(prWorkingTime, wtRead);
}

void TDiagnosticsRun::WorkingTimeStep()
{
    // A call for another procedure only re-enables the controls.
    if (ProcessRecord.Process != prWorkingTime) {
        page_.EnableControls(true);
        return;
    }
    switch (ProcessRecord.State) {
    case wtRead:
        Read(dtInt32, 200, wtValue);
        return;
    case wtValue:
        if (LinkState.ResultCode != rcApplicationOk) {
            page_.AskToRepeat(false);
            return;
        }
        ConfigRecord.WorkingTime = WorkingTimeSeconds(RequestBlock.ValueInt32, Firmware());
        page_.ShowWorkingTime(FormatWorkingTime(ConfigRecord.WorkingTime));
        // Clearing Process ends the procedure, so Refused no longer blocks a new start.
        ProcessRecord.Process = 0;
        ProcessRecord.State = 0;
        page_.EnableControls(true);
        return;
    default:
        return;
    }
}

// ---- PV reading -----------------------------------------------------------------

void TDiagnosticsRun::ReadPvOrStop()
{
    if (ProcessRecord.Process == prReadPV) {
        // No answer, timeout or re-send of the reading may reach what follows.
        page_.Link().CancelRequest();
        EndPvReading();
        page_.EnableExitTesting(page_.TestModeShown());
        return;
    }
    StartTool(TDiagnosticsTool::PvReading, prReadPV, pvReadTest);
}

void TDiagnosticsRun::EndPvReading()
{
    // Read before the reset below clears PendingProcess; when set, the reading was an output-test
    // read-back and the test ends too.
    const bool outputTest = ProcessRecord.PendingProcess == prOutputTest;
    page_.CancelWakeUps();
    page_.ShowStoppable(TDiagnosticsTool::PvReading, false);
    ProcessRecord = TProcessRecord{};
    page_.EnableControls(true);
    if (outputTest)
        EndOutputTest();
}

void TDiagnosticsRun::PvReadingStep()
{
    const TOutputRangeRecord& range = DiagnosticsOutputRange();
    const int firmware = Firmware();
    const bool interval = page_.Repeating(TDiagnosticsTool::PvReading);
    const bool readBack = ProcessRecord.PendingProcess == prOutputTest;

    // Steps that need no request run in this loop. Each `return` waits for an answer or a wake-up.
    for (;;) {
        const int state = ProcessRecord.State;
        // These four states consume an answer, so a failed request stops the run before its value
        // is used.
        if ((state == pvTest || state == pvPv || state == pvSignal || state == pvErrors) &&
            LinkState.ResultCode != rcApplicationOk) {
            page_.AskToRepeat(false);
            return;
        }
        switch (state) {
        case pvReadTest:
            Read(dtFloat, 220, pvTest);
            return;
        case pvTest: {
            OutputSpan = range.NominalHigh - range.NominalLow;
            // The same answer is read both as a float and as its 32-bit pattern, for the sign-bit
            // test of older firmware.
            const TTestReading test = TestReadingFromWire(RequestBlock.ValueReal, uint32_t(RequestBlock.ValueInt32),
                                                          firmware, range, ConfigRecord.OutGain,
                                                          ConfigRecord.OutOffset);
            testValue_ = test.Value;
            testRelative_ = test.Relative;
            outputTestActive_ = test.Active;
            // A read-back skips the interval wait and reads the PV at once.
            ProcessRecord.State = readBack ? pvReadPv : pvInterval;
            continue;
        }
        case pvInterval:
            if (!interval) {
                ProcessRecord.State = pvReadPv;
                continue;
            }
            page_.ShowStoppable(TDiagnosticsTool::PvReading, true);
            ProcessRecord.PendingState = pvInterval;
            ProcessRecord.State = pvWait;
            // Repeated readings start again at pvReadPv every period, while State rests at pvWait.
            page_.WakeEvery(prReadPV, pvReadPv, periodMs_[int(TDiagnosticsTool::PvReading)]);
            return;
        case pvReadPv:
            Read(dtFloat, 0, pvPv);
            return;
        case pvPv:
            pv_ = RequestBlock.ValueReal;
            // From 190, the output comes from parameter 30 instead of the PV's place in the input
            // range.
            if (firmware >= 190) {
                Read(dtFloat, 30, pvSignal);
                return;
            }
            // With RangeLow 0 and RangeHigh 100, a PV of 25 gives 0.25.
            relative_ = RelativeFromPv(pv_, ConfigRecord.RangeLow, ConfigRecord.RangeHigh);
            ProcessRecord.State = pvShow;
            continue;
        case pvSignal:
            relative_ = RelativeFromOutputSignal(RequestBlock.ValueReal, ConfigRecord.OutGain, ConfigRecord.OutOffset);
            // relativeCopy_ keeps the unclamped value for the error display in pvErrors.
            relativeCopy_ = relative_;
            ProcessRecord.State = pvShow;
            continue;
        case pvShow:
            page_.ShowPv(PvText(ToDisplayUnits(pv_), UnitName(ConfigRecord.UnitCode)));
            if (FwSaturationLimits(firmware) && !LinkState.TransmitterError)
                relative_ = std::min(std::max(relative_, ConfigRecord.OutValues[3]), ConfigRecord.OutValues[2]);
            outputValue_ = OutputFromRelative(relative_, ConfigRecord.OutGain, ConfigRecord.OutOffset, range,
                                              range.RangeEntryLow, range.RangeEntryHigh);
            // In the error state, the error signals (parameter 215) are read before any output is
            // shown.
            if (LinkState.TransmitterError) {
                Read(dtInt16, 215, pvErrors);
                return;
            }
            page_.ShowErrorSignals(false, 0);
            // In test mode, the output shown is the read-back test value, not the one computed
            // from the PV.
            if (outputTestActive_) {
                page_.ShowTestMode(true);
                page_.EnableExitTesting(!interval);
                relative_ = testRelative_;
                outputValue_ = testValue_;
            } else {
                page_.ShowTestMode(false);
                page_.EnableExitTesting(false);
            }
            ShowOutput(relative_);
            ProcessRecord.State = pvDone;
            continue;
        case pvErrors:
            // The low byte of parameter 215 gives the error signals.
            page_.ShowErrorSignals(true, uint8_t(RequestBlock.ValueInt16 & 0xFF));
            // The output stands at its error level.
            if (firmware < 190)
                relativeCopy_ = ConfigRecord.Damping >= 0 ? ConfigRecord.OutValues[0] : ConfigRecord.OutValues[1];
            // Limited to the error entry limits, which allow the error levels outside the normal
            // entry range.
            outputValue_ = OutputFromRelative(relativeCopy_, ConfigRecord.OutGain, ConfigRecord.OutOffset, range,
                                              range.ErrEntryLow, range.ErrEntryHigh);
            ShowOutput(relativeCopy_);
            ProcessRecord.State = pvDone;
            continue;
        case pvDone:
            if (readBack) {
                // The read-back confirmed the transmitter's state, so EndOutputTest need not force
                // the test-mode display.
                testModeUnconfirmed_ = false;
                ProcessRecord.Process = prOutputTest;
                // Control returns to the output test at the state it parked, normally otReadBack,
                // with the pending pair cleared.
                ProcessRecord.State = ProcessRecord.PendingState;
                ProcessRecord.PendingProcess = 0;
                ProcessRecord.PendingState = 0;
                OutputTestStep();
                return;
            }
            if (interval) {
                // The wake-up scheduled at pvInterval continues the cycle.
                ProcessRecord.PendingState = pvDone;
                ProcessRecord.State = pvWait;
                return;
            }
            EndPvReading();
            return;
        default:
            return;
        }
    }
}

// ---- Output test ----------------------------------------------------------------

void TDiagnosticsRun::TestOrStop()
{
    // The second case is an output test in its read-back phase, which runs as prReadPV.
    if (ProcessRecord.Process == prOutputTest ||
        (ProcessRecord.Process == prReadPV && ProcessRecord.PendingProcess == prOutputTest)) {
        page_.Link().CancelRequest();
        EndOutputTest();
        return;
    }
    StartTool(TDiagnosticsTool::OutputTest, prOutputTest, otStart);
}

void TDiagnosticsRun::TestValueDoubleClicked()
{
    // A double-click starts or stops a single test only when the link is idle, a configuration
    // exists and the test is not repeating.
    if (!LinkState.LinkBusy && !NoConfiguration && !page_.Repeating(TDiagnosticsTool::OutputTest))
        TestOrStop();
}

void TDiagnosticsRun::ExitTesting()
{
    const bool automatic = page_.Repeating(TDiagnosticsTool::OutputTest);
    // While a request is in progress, nothing can be sent. Only a repeating test records the
    // request to leave; it is taken up at the next otSend or otReadBack.
    if (ProcessRecord.Process != 0 && LinkState.LinkBusy) {
        const bool automaticTest = ProcessRecord.Process == prOutputTest ||
                                   ProcessRecord.PendingProcess == prOutputTest;
        if (automatic && automaticTest) {
            page_.StopRepeating(TDiagnosticsTool::OutputTest);
            page_.EnableExitTesting(false);
            exitTestingRequested_ = true;
        }
        return;
    }
    page_.StopRepeating(TDiagnosticsTool::OutputTest);
    page_.EnableExitTesting(false);
    // Leaving goes through identification and then sends the leave value from otLeave.
    StartWithIdentification(prOutputTest, otLeave);
}

void TDiagnosticsRun::EndOutputTest()
{
    page_.CancelWakeUps();
    page_.ShowStoppable(TDiagnosticsTool::OutputTest, false);
    ProcessRecord = TProcessRecord{};
    page_.EnableControls(true);
    // A test value was sent without a confirming read-back, so the transmitter may still be in
    // test mode.
    if (testModeUnconfirmed_)
        page_.ShowTestMode(true);
    testModeUnconfirmed_ = false;
    exitTestingRequested_ = false;
    page_.EnableExitTesting(page_.TestModeShown());
}

void TDiagnosticsRun::OutputTestStep()
{
    const TOutputRangeRecord& range = DiagnosticsOutputRange();
    const int firmware = Firmware();
    const bool automatic = page_.Repeating(TDiagnosticsTool::OutputTest);

    for (;;) {
        switch (ProcessRecord.State) {
        case otStart:
            // Cleared so that the first automatic send uses the chosen entry, and later sends move
            // to the next entry.
            testValueSent_ = false;
            if (!automatic) {
                ProcessRecord.State = otSend;
                continue;
            }
            page_.ShowStoppable(TDiagnosticsTool::OutputTest, true);
            page_.EnableExitTesting(true);
            ProcessRecord.PendingState = otStart;
            ProcessRecord.State = otWait;
            page_.WakeEvery(prOutputTest, otSend, periodMs_[int(TDiagnosticsTool::OutputTest)]);
            return;
        case otSend: {
            if (exitTestingRequested_) {
                exitTestingRequested_ = false;
                ProcessRecord.State = otLeave;
                continue;
            }
            // Without an adjustable output, a transmitter error ends the test before anything is
            // sent.
            if (!FwAdjustableOutput(firmware) && LinkState.TransmitterError) {
                EndOutputTest();
                return;
            }
            int chosen = page_.ChosenValue();
            if (automatic && testValueSent_) {
                // Cycles through the three entries: 0, 1, 2, 0.
                chosen = (chosen + 1) % 3;
                page_.ChooseValue(chosen);
            }
            testValueSent_ = true;
            double value = LeaveTestMode;
            // An entry that does not parse is replaced by the leave text, and the leave value is
            // sent.
            if (!TestValueFromEntry(page_.ValueEntry(chosen), range, value)) {
                value = LeaveTestMode;
                page_.SetValueEntry(chosen, LeaveTestModeText());
            }
            OutputSpan = range.NominalHigh - range.NominalLow;
            // Any value other than the leave value may switch the test mode on, until a read-back
            // shows otherwise.
            if (value != LeaveTestMode)
                testModeUnconfirmed_ = true;
            SendTestValue(TestValueToWire(value, firmware, range, ConfigRecord.OutGain, ConfigRecord.OutOffset));
            return;
        }
        case otSent:
            // A write must come back as rcAccepted; AskToRepeat(true) asks about repeating it as a
            // write.
            if (LinkState.ResultCode != rcAccepted) {
                page_.AskToRepeat(true);
                return;
            }
            // The test value is read back through the PV reading, which returns here at
            // otReadBack.
            ProcessRecord.PendingProcess = prOutputTest;
            ProcessRecord.PendingState = otReadBack;
            ProcessRecord.Process = prReadPV;
            ProcessRecord.State = pvReadTest;
            PvReadingStep();
            return;
        case otReadBack:
            if (exitTestingRequested_) {
                exitTestingRequested_ = false;
                ProcessRecord.State = otLeave;
                continue;
            }
            // A repeating test waits here; the wake-up scheduled at otStart sends the next value.
            if (automatic) {
                ProcessRecord.PendingState = otReadBack;
                ProcessRecord.State = otWait;
                return;
            }
            EndOutputTest();
            return;
        case otLeave:
            // The answer to the leave value passes through otSent and the read-back like any other
            // value.
            SendTestValue(LeaveTestMode);
            return;
        default:
            return;
        }
    }
}
