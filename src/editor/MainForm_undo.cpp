// The part of the undo stack that looks at the main window.

#include "editor/MainForm_undo.h"
#include "editor/Undo.h"
#include "shell/MainForm.h"

void PushUndo(const TConfigRecord& record)
{
    const bool rangeSelected = MainForm && MainForm->ZaklRozsahCB->currentIndex() >= 0;
    if (PushUndoState(record, rangeSelected))
        MainForm->ZpetMnu->setEnabled(true);
}
