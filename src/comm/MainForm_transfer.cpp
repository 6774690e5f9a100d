// Reading the whole configuration from the transmitter (operation 5000) and
// writing it (5001): the Read and Write commands and the step machine that
// walks the parameters of comm/Transfer.

#include "comm/Frames.h"
#include "comm/Transfer.h"
#include "editor/MainForm_undo.h"
#include "editor/MemberChecks.h"
#include "linearisation/LinearForm.h"
#include "model/Definice.h"
#include "model/Konverze.h"
#include "model/ModelTables.h"
#include "platform/MessageBox.h"
#include "shell/MainForm.h"
#include "shell/PrubehForm.h"
#include "texts/Retezce.h"

void TMainForm::InitTransfer()
{
    StepRoutines[prReadConfig] = [this] { ReadWritePrev(); };
    StepRoutines[prWriteConfig] = [this] { ReadWritePrev(); };
    connect(PrevodnikLoadBtn, &QAbstractButton::clicked, this, [this] { PrevodnikLoadBtnClick(PrevodnikLoadBtn); });
    connect(PrevodnikSaveBtn, &QAbstractButton::clicked, this, [this] { PrevodnikSaveBtnClick(PrevodnikSaveBtn); });
    connect(ReadConfMnu, &QAction::triggered, this, [this] { ReadConfMnuClick(ReadConfMnu); });
    connect(WriteConfMnu, &QAction::triggered, this, [this] { WriteConfMnuClick(WriteConfMnu); });
}

void TMainForm::PrevodnikLoadBtnClick(QObject*)
{
    Zalozka->ShowPage(TabSheet6);
    if (!NoConfiguration && UnsavedChanges &&
        ShowMessageBox(TMsgKind::Confirmation, ProgramText(txChangesNotSaved), mbYes | mbNo) != mrYes)
        return;
    ConfigBackup = ConfigRecord;
    EnableControls(false);
    ProcessRecord.PendingProcess = prReadConfig;
    ProcessRecord.PendingState = 10;
    ReadVyrCislo();
}

void TMainForm::PrevodnikSaveBtnClick(QObject*)
{
    Zalozka->ShowPage(TabSheet6);
    if (ZaklRozsahCB->currentIndex() < 0) {
        ShowMessageBox(TMsgKind::Plain, ProgramText(txNoConfiguration), mbOK);
        return;
    }
    ConfigLoading = 1;
    if (CollectConfigFromForm() != 0) {
        ProcessRecord.Process = 0;
        ProcessRecord.State = 0;
        ShowProgress(false, false, 0, QString());
        EnableControls(true);
    } else {
        EnableControls(false);
        // The change date is the write's; it is taken back when the write
        // never starts.
        Transfer->StampChangeDate(NowAsDateTime());
        ProcessRecord.PendingProcess = prWriteConfig;
        ProcessRecord.PendingState = 10;
        ReadVyrCislo();
    }
    ConfigLoading = 0;
}

void TMainForm::ReadConfMnuClick(QObject*)
{
    PrevodnikLoadBtnClick(PrevodnikLoadBtn);
}

void TMainForm::WriteConfMnuClick(QObject*)
{
    PrevodnikSaveBtnClick(PrevodnikSaveBtn);
}

void TMainForm::ReadWritePrev()
{
    const int process = ProcessRecord.Process;
    if (process != prReadConfig && process != prWriteConfig)
        return;
    if (ProcessRecord.State == 10)
        Transfer->Start(process == prWriteConfig); // the first entry, from the identification's hand-over

    while (const TTransferStep* current = Transfer->Current()) {
        const TTransferStep& step = *current;
        ExpectedResult = step.Expected;

        if (step.Kind != 0 && ProcessRecord.State == step.AnswerStep) {
            if (LinkState.ResultCode != ExpectedResult) {
                ErrorRWP52(step.Kind == rkWrite);
                return;
            }
            Transfer->TakeAnswer();
            ShowTransferredValue(step);
            PrubehForm->SetGauge(step.Gauge);
        } else if (step.Kind == 0) {
            if (step.Item == TTransferItem::End) {
                EndTransfer(true);
                return;
            }
            RunTransferAction(step, Transfer->Target());
            if (step.Gauge > 0)
                PrubehForm->SetGauge(step.Gauge);
        } else {
            RequestEngine->PrepareRequest(step.Kind, step.DataType, step.Param);
            PrepareTransferRequest(step, Transfer->Target());
            ProcessRecord.State = step.AnswerStep;
            SestavPrikaz();
            return;
        }
        if (const int next = Transfer->Advance())
            ProcessRecord.State = next;
    }
}

void TMainForm::ShowTransferredValue(const TTransferStep& step)
{
    switch (step.Item) {
    case TTransferItem::ChangeDate:
        // Earlier dates mean that no change was ever written.
        HodDatZmenLbl->setText(ConfigRecord.ChangeDate < 36220.0 ? QString()
                                                                 : DateTimeText(true, ConfigRecord.ChangeDate));
        break;
    case TTransferItem::SerialNumber:
        VyrCislo11Lbl->setText(QString::asprintf("%.*d", 8, ConfigRecord.SerialNumber));
        break;
    case TTransferItem::WorkingTime:
        ProCas2Lbl->setText(FormatWorkingTime(ConfigRecord.WorkingTime));
        break;
    default:
        break;
    }
}

void TMainForm::EndTransfer(bool complete)
{
    const bool writing = ProcessRecord.Process == prWriteConfig;
    bool replaced = false; // the display put the default in place of the record read
    DropHeldAnswers();
    ShowProgress(false, false, 0, QString());
    // The transmitter holds the range just written, not the one the
    // identification found before the write.
    if (writing)
        RVCPomVar.RangeIndex = InputRangeIndexByCode(ConfigRecord.RangeCode);
    RVCPomVar2RVCVar();
    ShowInfoPage();
    if (!writing) {
        NoConfiguration = 0;
        LinearForm->ClearBodyLinMnuClick(nullptr);
        LinearForm->ClearBodyKPolnMnuClick(nullptr);
        PushUndo(ConfigBackup);
        ConfigLoading = 1;
        replaced = ShowConfigOnForm();
        ConfigLoading = 0;
    } else if (complete) {
        ShowMessageBox(TMsgKind::Information, ProgramText(txWrittenWithoutErrors), mbOK);
    }
    ProcessRecord.Process = 0;
    ProcessRecord.State = 0;
    EnableControls(true);
    // A record the display refused gave way to the default configuration:
    // the pages hold that default, not what the transmitter holds.
    UnsavedChanges = replaced ? 1 : 0;
    if (!replaced)
        ConfigSource = csTransmitter;
}

void TMainForm::EndWrittenTransfer(bool announce)
{
    // The whole configuration is in the transmitter and its mark is cleared;
    // only the serial number, working time or texts are missing.
    CancelRequest();
    LinkState.LinkBusy = 0;
    EndTransfer(announce);
}
