// The linearisation window's File menu: the linearisation parameters saved
// to and loaded from a ".lin" file, with the progress window while it runs.

#include "linearisation/LinFile.h"
#include "linearisation/LinearForm.h"
#include "model/ConfigFile.h"
#include "model/Definice.h"
#include "platform/Controls.h"
#include "platform/FileDialogs.h"
#include "platform/MessageBox.h"
#include "shell/MainForm.h"
#include "shell/PrubehForm.h"
#include "texts/Retezce.h"
#include "texts/TextIds.h"

#include <QFileInfo>
#include <QProgressBar>

namespace {

// Asks for the file when `name` is empty; false when the operator cancelled.
bool ChooseLinFile(bool save, QString& name)
{
    if (!name.isEmpty())
        return true;
    TFileDialogRequest request;
    request.save = save;
    request.filter = ConfigDialogFilter;
    request.filterIndex = 3;
    request.defaultExt = QStringLiteral("lin");
    request.fileName = QStringLiteral("Default.lin");
    request.initialDir = LinFileDir;
    const std::optional<QString> chosen = RunFileDialog(request);
    if (!chosen) {
        name = ProgramText(save ? txLinSaveCancelled : txLinLoadCancelled);
        return false;
    }
    name = *chosen;
    LinFileDir = FolderWithSeparator(name);
    return true;
}

void CloseProgress()
{
    if (MainForm)
        MainForm->ShowProgress(false, false, 0, QString());
}

// The progress window with `caption`, its gauge driven by the file routine.
TLinFileProgress ProgressWindow(int caption)
{
    TLinFileProgress progress;
    progress.Begin = [caption](int maximum) {
        if (MainForm)
            MainForm->ShowProgress(true, false, maximum, ProgramText(caption));
    };
    progress.Step = [] {
        if (PrubehForm)
            PrubehForm->SetGauge(PrubehForm->PrubehG->value() + 1);
    };
    return progress;
}

void LeaveOperationIdle()
{
    ProcessRecord.Process = 0;
    ProcessRecord.State = 0;
}

} // namespace

bool TLinearForm::File2Lin(QString& name)
{
    if (!ChooseLinFile(false, name))
        return true;
    QStringList unitItems;
    for (int k = 0; k < KPJednCB->count(); ++k)
        unitItems << KPJednCB->itemText(k);
    const TLinReadResult read =
        ReadLinFileNamed(name, LinPom, SelectedRangeIndex(), unitItems, ProgressWindow(txLinLoadingCaption));
    CloseProgress();
    if (read.Failed) {
        name = read.Message;
        return true;
    }
    LinPom = read.LinPom;
    PoleLnTb = read.PoleLnTb;
    PoleKPoln = read.PoleKPoln;
    // Both tables now hold the file's points: what either grid held unparsed
    // (a row refused earlier among it) is gone, and the grids show the file.
    SetTag(LnTStrGrd, 0);
    SetTag(KPStrGrd, 0);
    LinPom2LnTTab(false);
    if (LinPom.CjOffered)
        LinPom2KPTab(false);
    if (LinPom.RtdOffered)
        LinPom2RtdCoeff();
    ShowPage(LinearTab);
    return false;
}

bool TLinearForm::Lin2File(QString& name)
{
    if (QTableWidget* refused = ParseEditedGrids()) {
        name = ProgramText(refused == LnTStrGrd ? txLinSaveLinTableWrong : txLinSaveCjTableWrong);
        return true;
    }
    if (LinPom.RtdOffered && RtdCoeff2LinPom()) {
        name = ProgramText(txLinSaveRtdWrong);
        return true;
    }
    if (!ChooseLinFile(true, name))
        return true;
    // The old file is replaced only once the new one is complete, so a
    // failed save leaves it as it was.
    if (QFileInfo::exists(name) &&
        ShowMessageBox(TMsgKind::Confirmation, ProgramText(txOverwrite).arg(name), mbYes | mbNo) != mrYes) {
        name = ProgramText(txLinSaveCancelled);
        return true;
    }
    QString message;
    const bool failed = WriteLinFile(name, LinPom, PoleLnTb, PoleKPoln, SelectedRangeIndex(), KPJednCB->currentText(),
                                     message, ProgressWindow(txLinSavingCaption));
    CloseProgress();
    if (failed)
        name = message;
    return failed;
}

void TLinearForm::LoadLnMnuClick()
{
    QString name;
    if (File2Lin(name)) {
        CloseProgress();
        ShowMessageBox(TMsgKind::Error, name, mbOK);
    } else {
        LinChanged = 0;
        RtdConstEdited = 0;
        LinFromFile = 1;
        LinTableEdited = PoleLnTb.Count > 0 ? 1 : 0;
        CjTableEdited = PoleKPoln.Count > 0 ? 1 : 0;
    }
    LeaveOperationIdle();
}

void TLinearForm::SaveLnMnuClick()
{
    if (ApproximatePending())
        return;
    QString error;
    const bool failed = Lin2File(error);
    if (ShowSaveOutcome(failed, error, ProgramText(txLinSaved)))
        LinChanged = 0;
    LeaveOperationIdle();
}
