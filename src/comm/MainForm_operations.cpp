// The dispatcher that continues the running operation, and the busy state of
// the main window.

#include "model/Definice.h"
#include "shell/MainForm.h"
#include "shell/PrubehForm.h"

#include <QApplication>

void TMainForm::VyberProces()
{
    if (HoldDispatch) {
        HeldAnswer = 1;
        return;
    }
    HeldAnswer = 0;
    const auto routine = StepRoutines.find(ProcessRecord.Process);
    if (routine != StepRoutines.end() && routine->second)
        routine->second();
}

void TMainForm::EnableControls(bool enable)
{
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
    for (QWidget* control : {static_cast<QWidget*>(PrevodnikSaveBtn), static_cast<QWidget*>(DiskSaveBtn),
                             static_cast<QWidget*>(PrinterPrintBtn), static_cast<QWidget*>(TabSheet6),
                             static_cast<QWidget*>(TabSheet7)})
        control->setEnabled(withConfiguration);
    LogoPnl->setEnabled(enable);
    ReadConfMnu->setEnabled(MonitorActive ? enable : true);
}

void TMainForm::EndOperation()
{
    HoldDispatch = 0;
    ProcessRecord = TProcessRecord{};
    if (PrubehForm)
        PrubehForm->hide();
    EnableControls(true);
    LinkState.LinkBusy = 0;
}

void TMainForm::Clear_TmrReqRec()
{
    TmrReqRec.Kind = 0;
    TmrReqRec.Process = 0;
}
