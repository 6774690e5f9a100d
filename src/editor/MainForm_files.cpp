// Loading a configuration file onto the pages and saving the pages into one:
// the Load and Save buttons, their menu items, and the load of the files
// named on the command line.

#include "editor/MainForm_undo.h"
#include "editor/MemberChecks.h"
#include "linearisation/LinearForm.h"
#include "model/ConfigFile.h"
#include "model/ConfigLoad.h"
#include "model/Definice.h"
#include "platform/MessageBox.h"
#include "shell/MainForm.h"
#include "texts/Retezce.h"

void TMainForm::InitFiles()
{
    connect(DiskLoadBtn, &QAbstractButton::clicked, this, [this] { DiskLoadBtnClick(DiskLoadBtn); });
    connect(DiskSaveBtn, &QAbstractButton::clicked, this, [this] { DiskSaveBtnClick(DiskSaveBtn); });
    connect(LoadConfMnu, &QAction::triggered, this, [this] { LoadConfMnuClick(LoadConfMnu); });
    connect(SaveConfMnu, &QAction::triggered, this, [this] { SaveConfMnuClick(SaveConfMnu); });
}

void TMainForm::DiskLoadBtnClick(QObject*)
{
    if (Zalozka->currentWidget() != TabSheet6 && Zalozka->currentWidget() != TabSheet7)
        Zalozka->ShowPage(TabSheet6);
    if (UnsavedChanges && !NoConfiguration &&
        ShowMessageBox(TMsgKind::Confirmation, ProgramText(txChangesNotSaved), mbYes | mbNo) != mrYes)
        return;
    // The points of the linearisation window belong to the configuration
    // they were taken for; a load that is not accepted leaves them.
    if (DiskLoadPom(QString(), false)) {
        LinearForm->ClearBodyLinMnuClick(nullptr);
        LinearForm->ClearBodyKPolnMnuClick(nullptr);
    }
}

void TMainForm::LoadConfMnuClick(QObject*)
{
    DiskLoadBtnClick(nullptr);
}

bool TMainForm::DiskLoadPom(const QString& fileName, bool quiet)
{
    EnableControls(false);
    ConfigBackup = ConfigRecord;
    bool accepted = false;
    QString name = fileName;
    if (LoadConfigFile(name)) {
        ConfigRecord = ConfigBackup;
        ShowMessageBox(TMsgKind::Error, name, mbOK);
    } else {
        TakeFileIdentification();
        if (Fill_RVCPomVar(false)) {
            ConfigRecord = ConfigBackup;
            RVCVar2RVCPomVar();
            ShowMessageBox(TMsgKind::Error, ProgramText(txDamagedOrWrongType), mbOK);
        } else {
            accepted = true;
            NoConfiguration = 0;
            RVCPomVar2RVCVar();
            if (!quiet)
                PushUndo(ConfigBackup);
            ApplyModelCapabilities(RVCVar.TypeIndex, RVCVar.FirmwareIndex);
            ConfigLoading = 1;
            // The display fills them again from the loaded record.
            for (QLabel* label : {Info11Lbl, Info12Lbl, Info13Lbl, VyrCislo11Lbl, HodDatZmenLbl, ProCas2Lbl})
                label->clear();
            FixUpOlderOutputValues(RVCVar.TypeIndex, RVCVar.FirmwareIndex);
            // A record the display finds corrupt is replaced by the default
            // configuration, which is then what the pages hold.
            const bool corrupt = ShowConfigOnForm();
            if (!corrupt && !quiet)
                ShowMessageBox(TMsgKind::Information, ProgramText(txReadWithoutErrors), mbOK);
            UnsavedChanges = 0;
            if (!corrupt)
                ConfigSource = csFile;
        }
    }
    ProcessRecord.Process = 0;
    ProcessRecord.State = 0;
    EnableControls(true);
    ConfigLoading = 0;
    return accepted;
}

void TMainForm::DiskSaveBtnClick(QObject*)
{
    if (Zalozka->currentWidget() != TabSheet6 && Zalozka->currentWidget() != TabSheet7)
        Zalozka->ShowPage(TabSheet6);
    if (ZaklRozsahCB->currentIndex() < 0) {
        ShowMessageBox(TMsgKind::Plain, ProgramText(txNoConfiguration), mbOK);
        return;
    }
    EnableControls(false);
    ConfigLoading = 1;
    if (CollectConfigFromForm() == 0) {
        QString error;
        const bool failed = SaveConfigFile(error);
        if (ShowSaveOutcome(failed, error, ProgramText(txSavedWithoutErrors)))
            UnsavedChanges = 0;
    }
    EnableControls(true);
    ProcessRecord.Process = 0;
    ProcessRecord.State = 0;
    ShowProgress(false, false, 0, QString());
    ConfigLoading = 0;
}

void TMainForm::SaveConfMnuClick(QObject*)
{
    DiskSaveBtnClick(nullptr);
}
