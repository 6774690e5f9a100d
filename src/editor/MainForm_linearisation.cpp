// The Input page's "Linearization" button: the linearisation window on a
// working copy of the record's linearisation, and the copy taken back on OK.

#include "editor/EntryChecks.h"
#include "editor/LinHandOver.h"
#include "editor/MainForm_undo.h"
#include "editor/ProgramChange.h"
#include "linearisation/LinearForm.h"
#include "model/Definice.h"
#include "model/Konverze.h"
#include "platform/Controls.h"
#include "platform/MessageBox.h"
#include "shell/MainForm.h"
#include "texts/Retezce.h"
#include "texts/TextIds.h"

void TMainForm::InitLinearisation()
{
    connect(LinearBtn, &QPushButton::clicked, this, [this] { LinearBtnClick(LinearBtn); });
}

void TMainForm::LinearBtnClick(QObject*)
{
    TLinearForm* w = LinearForm;
    const uint8_t code = TLinearForm::SelectedRangeCode();
    if (!w || code == 0)
        return;

    ConfigToLinPom(ConfigRecord, code, LinPom);
    w->LinearPageCtrl->setTabVisible(w->LinearPageCtrl->indexOf(w->KompenzTab), LinPom.CjOffered != 0);
    w->LinearPageCtrl->setTabVisible(w->LinearPageCtrl->indexOf(w->RkoefTab), LinPom.RtdOffered != 0);
    w->ZacXEdt->setEnabled(false);
    w->KonXEdt->setEnabled(false);
    SetTag(w->LnTStrGrd, 0);
    SetTag(w->KPStrGrd, 0);
    w->LinPom2LnTTab(false);
    w->LinPom2KPTab(false);
    w->LinPom2RtdCoeff();
    w->LinearPageCtrl->ShowPage(w->LinearTab);
    w->LinearPageCtrlChange();
    LinChanged = LinFromFile = LinTableEdited = CjTableEdited = RtdConstEdited = 0;
    // Once before the loop: after a No to the erase question the operator
    // goes on where the window was left.
    w->GoToFirstCells();

    bool accepted = false;
    for (;;) {
        accepted = w->exec() == QDialog::Accepted;
        if (accepted || !LinChanged ||
            ShowMessageBox(TMsgKind::Confirmation, ProgramText(txEraseLinParameters), mbYes | mbNo) == mrYes)
            break;
        // No: the typing goes on in the grid, not on the Cancel button that
        // a click left the keyboard on.
        w->KeyboardToShownGrid();
    }
    if (!accepted) {
        w->ClearBodyLinMnuClick(nullptr);
        w->ClearBodyKPolnMnuClick(nullptr);
        return;
    }

    TConfigRecord& r = ConfigRecord;
    const TConfigRecord before = r;
    if (LinChanged || LinPomDiffers(r, LinPom))
        UnsavedChanges = 1;
    TakeBackLinPom(r, LinPom);
    ShowPvUnits();
    FitComparatorsToTable();
    UpdateComparatorControls(r.CompFlags, r.Comp1Level, r.Comp1Hyst, r.Comp2Level, r.Comp2Hyst, true);
    const TLinCorrections reset = FitRangeToTable(MinY_Lin(), MaxY_Lin());
    auto refill = [](QLineEdit* edit, double value) {
        ProgramChange({edit}, [&] { edit->setText(EntryTextG(ToDisplayUnits(value), 5)); });
    };
    if (reset.RangeLow)
        refill(LOEdt, r.RangeLow);
    if (reset.RangeHigh)
        refill(HIEdt, r.RangeHigh);
    if (reset.CorrLow)
        refill(LOEEdt, r.CorrLow);
    if (reset.CorrHigh)
        refill(HIEEdt, r.CorrHigh);
    // One step back undoes the whole hand-over, and only it.
    if (!(before == r))
        PushUndo(before);
}
