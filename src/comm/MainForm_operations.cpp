// The machinery every transmitter operation shares: the dispatcher that
// continues the running operation, the error question after a failed step,
// the deferred and periodic requests, the busy state of the main window, the
// end of an operation and the progress window.

#include "comm/Frames.h"
#include "comm/Transfer.h"
#include "model/Definice.h"
#include "monitoring/MonitorRecords.h"
#include "platform/Controls.h"
#include "platform/MessageBox.h"
#include "shell/MainForm.h"
#include "shell/PrubehForm.h"
#include "shell/SettingsForm.h"
#include "texts/Retezce.h"

#include <QApplication>
#include <cstdlib>

namespace {
// A larger difference between the tick count and a due time is taken as a
// jump of the counter, not as a wait.
constexpr qint64 TickJumpMs = 6000000;
} // namespace

void TMainForm::VyberProces()
{
    const bool showErrors = Zalozka->currentWidget() == TabSheet8 && LinkState.TransmitterError;
    SignChybyLbl->setVisible(!showErrors);
    SignChybyCB->setVisible(showErrors);

    if (HoldDispatch) {
        HeldAnswer = 1;
        return;
    }
    HeldAnswer = 0;
    const auto routine = StepRoutines.find(ProcessRecord.Process);
    if (routine != StepRoutines.end() && routine->second)
        routine->second();
}

int TMainForm::AskDuringOperation(TMsgKind kind, const QString& text, unsigned buttons, int goOn,
                                  TAfterQuestion after)
{
    const bool progressVisible = PrubehForm && PrubehForm->isVisible();
    HoldDispatch = 1;
    if (PrubehForm)
        PrubehForm->hide();
    const int answer = ShowMessageBox(kind, text, buttons);
    if (answer != goOn)
        return answer;
    const bool held = HeldAnswer;
    DropHeldAnswers();
    if (PrubehForm)
        PrubehForm->setVisible(progressVisible);
    if (held && after == TAfterQuestion::DispatchHeld)
        VyberProces();
    return answer;
}

void TMainForm::DropHeldAnswers()
{
    HoldDispatch = 0;
    HeldAnswer = 0;
}

void TMainForm::ErrorRWP52(bool writing)
{
    // Once a write has cleared its mark the configuration is in the
    // transmitter: what fails after that is only read back.
    const bool written = ProcessRecord.Process == prWriteConfig && Transfer->Written();
    QString text = ProgramText(writing ? txWriteErrorRepeat : txReadErrorRepeat);
    if (ProcessRecord.Process == prReadConfig || written)
        text = ProgramText(txReadErrorRepeat);
    else if (ProcessRecord.Process == prWriteConfig)
        text = ProgramText(LinkState.ResultCode == rcBadParameters ? txBadParametersRepeat : txWriteErrorRepeat);
    if (LinkState.ResultCode == rcNotConnected)
        text = ProgramText(txNoPortConnect);

    // Yes repeats the request; on a closed port it ends the operation and
    // offers the options dialog instead.
    const bool portClosed = LinkState.ResultCode == rcNotConnected;
    const bool repeat = AskDuringOperation(TMsgKind::Error, text, mbYes | mbNo, portClosed ? mrNone : mrYes,
                                           TAfterQuestion::DropHeld) == mrYes;

    if (repeat && portClosed) {
        // The read is given up as with No: the record goes back to what the
        // pages show.
        if (ProcessRecord.Process == prReadConfig)
            ConfigRecord = ConfigBackup;
        if (ProcessRecord.PendingProcess == prMonitoring) {
            PrintMonMemo(MonPortNotConnectedLines());
            CancelRequest();
            LinkState.LinkBusy = 0;
            DropHeldAnswers();
            MonStopBtnClick(this);
        }
        EndOperation();
        SettingsForm->exec();
        return;
    }
    if (repeat) {
        LinkState.AttemptsLeft = 3;
        SestavPrikaz();
        return;
    }

    if (written) {
        // Declining to read back a complete write: it ends as complete, and
        // says so, so the operator knows that the configuration took.
        EndWrittenTransfer(true);
        return;
    }
    if (ProcessRecord.Process == prReadConfig)
        ConfigRecord = ConfigBackup;
    if (ProcessRecord.Process == prWriteConfig)
        ShowMessageBox(TMsgKind::Warning, ProgramText(txWriteUnfinished), mbOK);
    if (ProcessRecord.PendingProcess == prMonitoring) {
        PrintMonMemo(MonNoCommunicationLines(RequestEngine->Link.TransmitterAddress));
        CancelRequest();
        LinkState.LinkBusy = 0;
        DropHeldAnswers();
        RestorePagesModel();
        MonStopBtnClick(this);
        return;
    }
    EndOperation();
}

uint8_t TMainForm::Req4TmrReqRec(int kind, int process, int state, int delayMs, int waitMs)
{
    if (waitMs > 0 && TmrReqRec.Kind > 0) {
        const int limit = std::min(waitMs, 5000);
        for (int waited = 0; waited < limit && TmrReqRec.Kind > 0; waited += 200)
            MSecDelay(200);
        if (TmrReqRec.Kind > 0)
            return 1;
    }
    TmrReqRec.Process = process;
    TmrReqRec.State = state;
    TmrReqRec.Due = TickCount() + std::max(delayMs, 200);
    if (kind == 2 || kind == 4)
        TmrReqRec.Period = std::max(delayMs, 200);
    TmrReqRec.Kind = kind;
    return 0;
}

void TMainForm::NastTmrTimer()
{
    const qint64 now = TickCount();
    if (std::llabs(now - TmrReqRec.Due) > TickJumpMs)
        TmrReqRec.Due = now;
    if (TmrReqRec.Kind <= 0) {
        TmrReqRec = TTmrReqRec{};
        return;
    }
    if (now < TmrReqRec.Due)
        return;

    // Continues a waiting operation (step 1) from the record's copy, so that
    // the step may register the next deferred request itself.
    auto continueOperation = [this](const TTmrReqRec& request) {
        if (ProcessRecord.State != 1)
            return;
        if (request.Process > 0)
            ProcessRecord.Process = request.Process;
        if (request.State > 0)
            ProcessRecord.State = request.State;
        VyberProces();
    };

    switch (TmrReqRec.Kind) {
    case 1:
        TmrReqRec = TTmrReqRec{};
        if (!LinkState.LinkBusy)
            SestavPrikaz();
        break;
    case 2:
        TmrReqRec.Due += TmrReqRec.Period;
        if (!LinkState.LinkBusy)
            SestavPrikaz();
        break;
    case 3: {
        const TTmrReqRec request = TmrReqRec;
        TmrReqRec = TTmrReqRec{};
        continueOperation(request);
        break;
    }
    case 4:
        TmrReqRec.Due += TmrReqRec.Period;
        continueOperation(TmrReqRec);
        break;
    default:
        TmrReqRec = TTmrReqRec{};
        break;
    }
}

void TMainForm::MSecDelay(int ms)
{
    const qint64 start = TickCount();
    while (!closing_) {
        const qint64 now = TickCount();
        if (now - start >= ms || std::llabs(now - start) > TickJumpMs)
            break;
        ::MSecDelay(int(std::min<qint64>(ms - (now - start), 50)));
    }
}

void TMainForm::EnableControls(bool enable)
{
    ControlsUnlocked = enable;
    // The hourglass is a state, not a nesting: one lock shows it, one unlock
    // takes it away.
    if (enable) {
        while (QApplication::overrideCursor())
            QApplication::restoreOverrideCursor();
    } else if (!QApplication::overrideCursor()) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
    }

    UpravyMnu->setEnabled(enable);
    if (!MonitorActive)
        PrevodnikMnu->setEnabled(enable);
    SouborMnu->setEnabled(enable);
    ZobrazitMnu->setEnabled(enable);
    SettingsMnu->setEnabled(enable);
    PrevodnikLoadBtn->setEnabled(enable);
    DiskLoadBtn->setEnabled(enable);
    PrinterSetBtn->setEnabled(enable);

    const bool withConfiguration = enable && !NoConfiguration;
    for (QAction* item : {SaveConfMnu, PrintMnu, WriteConfMnu, ZaklKonfigMnu, ReadProCasMnu, ReadPVMnu,
                          ReadTemperCJMnu, ConfigRetMnu})
        item->setEnabled(withConfiguration);
    for (QWidget* control : std::initializer_list<QWidget*>{
             PrevodnikSaveBtn, DiskSaveBtn, PrinterPrintBtn, ProCasBtn, PVReadBtn, TPrGoBtn, ZjistiTmpCJBtn,
             TabSheet6, TabSheet7})
        control->setEnabled(withConfiguration);

    LinearBtn->setEnabled(enable && Tag(LinearBtn) == 1);
    // Older firmware has no default output parameters to set.
    NPDefaultBtn->setEnabled(withConfiguration && Tag(NPDefaultBtn) == 1);
    for (QWidget* control : std::initializer_list<QWidget*>{AdresaBtn, LogoPnl, VstTimerEnCBx, VstPeriodaEdt})
        control->setEnabled(enable);

    QPalette palette = TstProudGB->palette();
    palette.setColor(QPalette::WindowText, QColor(Qt::darkBlue));
    TstProudGB->setPalette(palette);
    for (QWidget* control : std::initializer_list<QWidget*>{TPrHodn1RBtn, TPrHodn2RBtn, TPrHodn3RBtn, TPrHodn1Edt,
                                                            TPrHodn2Edt, TPrHodn3Edt, TPrTimerEnCBx, TPrPeriodaEdt})
        control->setEnabled(enable);

    ReadConfMnu->setEnabled(MonitorActive ? enable : true);
}

void TMainForm::EndOperation()
{
    // A write broken off after it cleared its mark is in the transmitter:
    // it ends as a written one.
    if (ProcessRecord.Process == prWriteConfig && Transfer->Written()) {
        EndWrittenTransfer(false);
        return;
    }
    // An outcome held while the operation's question was open ends with it.
    DropHeldAnswers();
    // A read broken off keeps nothing of what it read: the record stays the
    // configuration the pages show.
    if (ProcessRecord.Process == prReadConfig) {
        ConfigRecord = ConfigBackup;
        ShowInfoPage(); // the labels a read fills as it goes
    }
    Transfer->ForgetUnstartedWrite();
    RestorePagesModel();
    // No late answer, timeout or re-send of this operation may reach the next.
    CancelRequest();
    // Monitoring ends with its stop, also while it identifies its
    // transmitter (operation 5200); the operator has answered already.
    if (MonitorActive) {
        MonStopBtnClick(this);
        return;
    }
    switch (ProcessRecord.Process) {
    case prReadPV:
        KonecPVRead();
        return;
    case prOutputTest:
        KonecTestProud();
        return;
    case prColdJunction:
        KonecReadTempCJ();
        return;
    default:
        ClearOperation();
        LinkState.LinkBusy = 0;
        return;
    }
}

void TMainForm::ClearOperation()
{
    ProcessRecord = TProcessRecord{};
    ShowProgress(false, false, 0, QString());
    EnableControls(true);
}

void TMainForm::ShowProgress(bool show, bool warn, int maximum, const QString& caption)
{
    if (!show) {
        PrubehForm->hide();
        return;
    }
    PrubehForm->HlaskaLbl->setVisible(warn);
    PrubehForm->setWindowTitle(caption);
    PrubehForm->PrubehG->setRange(0, maximum);
    PrubehForm->SetGauge(0);
    PrubehForm->show();
    PrubehForm->raise();
}

void TMainForm::Clear_TmrReqRec()
{
    TmrReqRec.Kind = 0;
    TmrReqRec.Process = 0;
}
