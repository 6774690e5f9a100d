// The Tools page's PV reading and output test and the Information page's
// working time: three operations that start with the identification and
// then read (and, for the test, write) a few parameters of the transmitter.
// The arithmetic is in monitoring/Diagnostics.

#include "comm/Frames.h"
#include "editor/EntryFilter.h"
#include "model/Definice.h"
#include "model/Konverze.h"
#include "model/ModelTables.h"
#include "monitoring/Diagnostics.h"
#include "platform/Controls.h"
#include "shell/MainForm.h"
#include "texts/Retezce.h"

#include <QEvent>
#include <algorithm>
#include <functional>
#include <utility>

namespace {

// Steps of the PV reading.
enum : int {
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
    return FirmwareVersionNumber(RVCVar.FirmwareIndex);
}

// The output range of the transmitter type on the pages (the identified one
// while an operation runs).
const TOutputRangeRecord& OutputRange()
{
    static const TOutputRangeRecord none{};
    const TOutputRangeRecord* range = OutputRangeOfType(RVCVar.TypeIndex);
    return range ? *range : none;
}

// Radio buttons have no double-click signal of their own.
class TDoubleClickFilter : public QObject {
public:
    TDoubleClickFilter(QObject* parent, std::function<void(QObject*)> onDoubleClick)
        : QObject(parent), onDoubleClick_(std::move(onDoubleClick))
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::MouseButtonDblClick)
            onDoubleClick_(watched);
        return false;
    }

private:
    std::function<void(QObject*)> onDoubleClick_;
};

// Locks the window and starts the identification, which hands over to the
// operation at its first step.
void StartWithIdentification(TMainForm& form, int process, int state)
{
    form.EnableControls(false);
    ProcessRecord.PendingProcess = process;
    ProcessRecord.PendingState = state;
    form.ReadVyrCislo();
}

} // namespace

void TMainForm::InitDiagnostics()
{
    StepRoutines[prWorkingTime] = [this] { ProCasUpdate(); };
    StepRoutines[prReadPV] = [this] { ReadPV(); };
    StepRoutines[prOutputTest] = [this] { TestProud(); };

    connect(ProCasBtn, &QAbstractButton::clicked, this, [this] { ProCasBtnClick(ProCasBtn); });
    connect(ReadProCasMnu, &QAction::triggered, this, [this] { ReadProCasMnuClick(ReadProCasMnu); });
    connect(PVReadBtn, &QAbstractButton::clicked, this, [this] { PVReadBtnClick(PVReadBtn); });
    connect(ReadPVMnu, &QAction::triggered, this, [this] { ReadPVMnuClick(ReadPVMnu); });
    connect(TPrGoBtn, &QAbstractButton::clicked, this, [this] { TPrGoBtnClick(TPrGoBtn); });
    connect(ZrusTPrBtn, &QAbstractButton::clicked, this, [this] { ZrusTPrBtnClick(ZrusTPrBtn); });
    auto* doubleClicks = new TDoubleClickFilter(this, [this](QObject* button) { TPrHodn1RBtnDblClick(button); });
    for (QRadioButton* button : {TPrHodn1RBtn, TPrHodn2RBtn, TPrHodn3RBtn})
        button->installEventFilter(doubleClicks);

    // Entering trims the text; leaving it or pressing Enter runs the check.
    TEntryFilter& filter = TEntryFilter::Instance();
    for (QLineEdit* edit : {VstPeriodaEdt, TPrPeriodaEdt})
        filter.Register(
            edit, [this, edit] { OrizniEdit(edit); }, [this, edit] { return VstPeriodaEdtExit(edit); });
    for (QLineEdit* edit : {TPrHodn1Edt, TPrHodn2Edt, TPrHodn3Edt})
        filter.Register(
            edit, [this, edit] { OrizniEdit(edit); }, [this, edit] { return TPrHodn1EdtExit(edit); });
}

// ---- Working time -------------------------------------------------------------

void TMainForm::ProCasBtnClick(QObject*)
{
    if (LinkState.LinkBusy || ProcessRecord.Process != 0)
        return;
    StartWithIdentification(*this, prWorkingTime, wtRead);
}

void TMainForm::ReadProCasMnuClick(QObject*)
{
    // The page stays shown when the command refuses to start.
    Zalozka->ShowPage(TabSheet7);
    ProCasBtnClick(ProCasBtn);
}

void TMainForm::ProCasUpdate()
{
    if (ProcessRecord.Process != prWorkingTime) {
        EnableControls(true);
        return;
    }
    switch (ProcessRecord.State) {
    case wtRead:
        RequestEngine->PrepareRequest(rkRead, dtInt32, 200);
        ProcessRecord.State = wtValue;
        SestavPrikaz();
        return;
    case wtValue:
        if (LinkState.ResultCode != rcApplicationOk) {
            ErrorRWP52(false);
            return;
        }
        ConfigRecord.WorkingTime = WorkingTimeSeconds(RequestBlock.ValueInt32, Firmware());
        ProCas2Lbl->setText(FormatWorkingTime(ConfigRecord.WorkingTime));
        ProcessRecord.Process = 0;
        ProcessRecord.State = 0;
        EnableControls(true);
        return;
    default:
        return;
    }
}

// ---- PV reading -----------------------------------------------------------------

void TMainForm::PVReadBtnClick(QObject*)
{
    if (ProcessRecord.Process == prReadPV) {
        // No answer, timeout or re-send of the reading may reach what follows.
        CancelRequest();
        KonecPVRead();
        ZrusTPrBtn->setEnabled(!RezTPrLbl->isHidden());
        return;
    }
    if (LinkState.LinkBusy || ProcessRecord.Process != 0)
        return;
    VstPeriodaEdtExit(VstPeriodaEdt);
    ZrusTPrBtn->setEnabled(false);
    Clear_TmrReqRec();
    StartWithIdentification(*this, prReadPV, pvReadTest);
}

void TMainForm::ReadPVMnuClick(QObject*)
{
    Zalozka->ShowPage(TabSheet8);
    PVReadBtnClick(PVReadBtn);
}

void TMainForm::KonecPVRead()
{
    // Broken off during an output test's read-back: the test ends with it.
    const bool outputTest = ProcessRecord.PendingProcess == prOutputTest;
    Clear_TmrReqRec();
    PVReadBtn->setText(ProgramText(txReadCaption));
    ProcessRecord = TProcessRecord{};
    EnableControls(true);
    if (outputTest)
        KonecTestProud();
}

void TMainForm::ReadPV()
{
    TDiagnosticsRun& run = Diagnostics;
    const TOutputRangeRecord& range = OutputRange();
    const int firmware = Firmware();
    const bool interval = VstTimerEnCBx->isChecked();
    const bool readBack = ProcessRecord.PendingProcess == prOutputTest;
    auto read = [this](uint8_t dataType, int param, int next) {
        RequestEngine->PrepareRequest(rkRead, dataType, param);
        ProcessRecord.State = next;
        SestavPrikaz();
    };
    auto showOutput = [&](double relative) {
        VProudLbl->setText(OutputText(run.OutputValue, range, UnitName(range.UnitCode)));
        VystProudGg->setValue(GaugePercent(relative));
    };

    for (;;) {
        const int state = ProcessRecord.State;
        if ((state == pvTest || state == pvPv || state == pvSignal || state == pvErrors) &&
            LinkState.ResultCode != rcApplicationOk) {
            ErrorRWP52(false);
            return;
        }
        switch (state) {
        case pvReadTest:
            read(dtFloat, 220, pvTest);
            return;
        case pvTest: {
            OutputSpan = range.NominalHigh - range.NominalLow;
            const TTestReading test = TestReadingFromWire(RequestBlock.ValueReal, uint32_t(RequestBlock.ValueInt32),
                                                          firmware, range, ConfigRecord.OutGain,
                                                          ConfigRecord.OutOffset);
            run.TestValue = test.Value;
            run.TestRelative = test.Relative;
            run.OutputTestActive = test.Active;
            ProcessRecord.State = readBack ? pvReadPv : pvInterval;
            continue;
        }
        case pvInterval:
            if (!interval) {
                ProcessRecord.State = pvReadPv;
                continue;
            }
            PVReadBtn->setText(ProgramText(txStopCaption));
            PVReadBtn->setEnabled(true);
            // Unticking the box ends the reading after its cycle in progress.
            VstTimerEnCBx->setEnabled(true);
            ProcessRecord.PendingState = pvInterval;
            ProcessRecord.State = pvWait;
            Req4TmrReqRec(4, prReadPV, pvReadPv, Tag(VstPeriodaEdt), 0);
            return;
        case pvReadPv:
            read(dtFloat, 0, pvPv);
            return;
        case pvPv:
            run.Pv = RequestBlock.ValueReal;
            if (firmware >= 190) {
                read(dtFloat, 30, pvSignal);
                return;
            }
            run.Relative = RelativeFromPv(run.Pv, ConfigRecord.RangeLow, ConfigRecord.RangeHigh);
            ProcessRecord.State = pvShow;
            continue;
        case pvSignal:
            run.Relative = RelativeFromOutputSignal(RequestBlock.ValueReal, ConfigRecord.OutGain,
                                                    ConfigRecord.OutOffset);
            run.RelativeCopy = run.Relative;
            ProcessRecord.State = pvShow;
            continue;
        case pvShow: {
            PVLbl->setText(PvText(ToDisplayUnits(run.Pv), UnitName(ConfigRecord.UnitCode)));
            if (FwSaturationLimits(firmware) && !LinkState.TransmitterError)
                run.Relative = std::min(std::max(run.Relative, ConfigRecord.OutValues[3]), ConfigRecord.OutValues[2]);
            run.OutputValue = OutputFromRelative(run.Relative, ConfigRecord.OutGain, ConfigRecord.OutOffset, range,
                                                 range.RangeEntryLow, range.RangeEntryHigh);
            if (LinkState.TransmitterError) {
                read(dtInt16, 215, pvErrors);
                return;
            }
            SignChybyLbl->show();
            SignChybyCB->hide();
            if (run.OutputTestActive) {
                RezTPrLbl->show();
                ZrusTPrBtn->setEnabled(!interval);
                run.Relative = run.TestRelative;
                run.OutputValue = run.TestValue;
            } else {
                RezTPrLbl->hide();
                ZrusTPrBtn->setEnabled(false);
            }
            showOutput(run.Relative);
            ProcessRecord.State = pvDone;
            continue;
        }
        case pvErrors: {
            FillErrorSignalList(uint8_t(RequestBlock.ValueInt16 & 0xFF));
            SignChybyCB->show();
            SignChybyLbl->hide();
            // The output stands at its error level.
            if (firmware < 190)
                run.RelativeCopy = ConfigRecord.Damping >= 0 ? ConfigRecord.OutValues[0] : ConfigRecord.OutValues[1];
            run.OutputValue = OutputFromRelative(run.RelativeCopy, ConfigRecord.OutGain, ConfigRecord.OutOffset, range,
                                                 range.ErrEntryLow, range.ErrEntryHigh);
            showOutput(run.RelativeCopy);
            ProcessRecord.State = pvDone;
            continue;
        }
        case pvDone:
            if (readBack) {
                run.TestModeUnconfirmed = false;
                ProcessRecord.Process = prOutputTest;
                ProcessRecord.State = ProcessRecord.PendingState;
                ProcessRecord.PendingProcess = 0;
                ProcessRecord.PendingState = 0;
                TestProud();
                return;
            }
            if (interval) {
                ProcessRecord.PendingState = pvDone;
                ProcessRecord.State = pvWait;
                return;
            }
            KonecPVRead();
            return;
        default:
            return;
        }
    }
}

bool TMainForm::VstPeriodaEdtExit(QObject* sender)
{
    auto* edit = static_cast<QLineEdit*>(sender);
    const TPeriodEntry period = PeriodFromEntry(edit->text());
    edit->setText(period.Text);
    SetTag(edit, period.Ms);
    return true;
}

// ---- Output test ----------------------------------------------------------------

bool TMainForm::TPrHodn1EdtExit(QObject* sender)
{
    auto* edit = static_cast<QLineEdit*>(sender);
    edit->setText(TestValueEntryText(edit->text(), OutputRange()));
    return true;
}

void TMainForm::TPrGoBtnClick(QObject*)
{
    // "Stop" ends the automatic test also while it reads its value back.
    if (ProcessRecord.Process == prOutputTest ||
        (ProcessRecord.Process == prReadPV && ProcessRecord.PendingProcess == prOutputTest)) {
        CancelRequest();
        KonecTestProud();
        return;
    }
    if (LinkState.LinkBusy || ProcessRecord.Process != 0)
        return;
    VstPeriodaEdtExit(TPrPeriodaEdt);
    ZrusTPrBtn->setEnabled(false);
    Clear_TmrReqRec();
    StartWithIdentification(*this, prOutputTest, otStart);
}

void TMainForm::TPrHodn1RBtnDblClick(QObject* sender)
{
    if (!LinkState.LinkBusy && !NoConfiguration && !TPrTimerEnCBx->isChecked())
        TPrGoBtnClick(sender);
}

void TMainForm::ZrusTPrBtnClick(QObject*)
{
    const bool automatic = TPrTimerEnCBx->isChecked();
    if (ProcessRecord.Process != 0 && LinkState.LinkBusy) {
        // The automatic test is waiting for an answer: it leaves the test
        // mode itself once that has come.
        const bool automaticTest = ProcessRecord.Process == prOutputTest ||
                                   ProcessRecord.PendingProcess == prOutputTest;
        if (automatic && automaticTest) {
            TPrTimerEnCBx->setChecked(false);
            ZrusTPrBtn->setEnabled(false);
            Diagnostics.ExitTestingRequested = true;
        }
        return;
    }
    TPrTimerEnCBx->setChecked(false);
    ZrusTPrBtn->setEnabled(false);
    StartWithIdentification(*this, prOutputTest, otLeave);
}

void TMainForm::KonecTestProud()
{
    Clear_TmrReqRec();
    TPrGoBtn->setText(ProgramText(txUseCaption));
    ProcessRecord = TProcessRecord{};
    EnableControls(true);
    // A test value may have reached the transmitter: the page does not say
    // the test mode is off before a read-back showed it.
    if (Diagnostics.TestModeUnconfirmed)
        RezTPrLbl->show();
    Diagnostics.TestModeUnconfirmed = false;
    Diagnostics.ExitTestingRequested = false;
    ZrusTPrBtn->setEnabled(!RezTPrLbl->isHidden());
}

void TMainForm::TestProud()
{
    TDiagnosticsRun& run = Diagnostics;
    const TOutputRangeRecord& range = OutputRange();
    const int firmware = Firmware();
    const bool automatic = TPrTimerEnCBx->isChecked();
    auto write = [this](double value) {
        RequestEngine->PrepareRequest(rkWrite, dtFloat, 220);
        RequestBlock.ValueReal = value;
        ProcessRecord.State = otSent;
        SestavPrikaz();
    };

    for (;;) {
        switch (ProcessRecord.State) {
        case otStart:
            SetTag(TPrTimerEnCBx, 0);
            if (!automatic) {
                ProcessRecord.State = otSend;
                continue;
            }
            TPrGoBtn->setText(ProgramText(txStopCaption));
            TPrGoBtn->setEnabled(true);
            ZrusTPrBtn->setEnabled(true);
            ProcessRecord.PendingState = otStart;
            ProcessRecord.State = otWait;
            Req4TmrReqRec(4, prOutputTest, otSend, Tag(TPrPeriodaEdt), 0);
            return;
        case otSend: {
            if (run.ExitTestingRequested) {
                run.ExitTestingRequested = false;
                ProcessRecord.State = otLeave;
                continue;
            }
            if (!FwAdjustableOutput(firmware) && LinkState.TransmitterError) {
                KonecTestProud();
                return;
            }
            QRadioButton* const buttons[] = {TPrHodn1RBtn, TPrHodn2RBtn, TPrHodn3RBtn};
            QLineEdit* const edits[] = {TPrHodn1Edt, TPrHodn2Edt, TPrHodn3Edt};
            int chosen = 0;
            while (chosen < 2 && !buttons[chosen]->isChecked())
                ++chosen;
            if (automatic && Tag(TPrTimerEnCBx) != 0) {
                chosen = (chosen + 1) % 3;
                buttons[chosen]->setChecked(true);
            }
            SetTag(TPrTimerEnCBx, 1);
            double value = LeaveTestMode;
            if (!TestValueFromEntry(edits[chosen]->text(), range, value)) {
                value = LeaveTestMode;
                edits[chosen]->setText(LeaveTestModeText());
            }
            OutputSpan = range.NominalHigh - range.NominalLow;
            if (value != LeaveTestMode)
                run.TestModeUnconfirmed = true;
            write(TestValueToWire(value, firmware, range, ConfigRecord.OutGain, ConfigRecord.OutOffset));
            return;
        }
        case otSent:
            if (LinkState.ResultCode != rcAccepted) {
                ErrorRWP52(true);
                return;
            }
            ProcessRecord.PendingProcess = prOutputTest;
            ProcessRecord.PendingState = otReadBack;
            ProcessRecord.Process = prReadPV;
            ProcessRecord.State = pvReadTest;
            ReadPV();
            return;
        case otReadBack:
            if (run.ExitTestingRequested) {
                run.ExitTestingRequested = false;
                ProcessRecord.State = otLeave;
                continue;
            }
            if (automatic) {
                ProcessRecord.PendingState = otReadBack;
                ProcessRecord.State = otWait;
                return;
            }
            KonecTestProud();
            return;
        case otLeave:
            write(LeaveTestMode);
            return;
        default:
            return;
        }
    }
}
