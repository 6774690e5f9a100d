// The part of the undo stack that looks at the main window.

#include "editor/Undo.h"
#include "model/Definice.h"
#include "shell/MainForm.h"

void PushUndo(const TConfigRecord& record)
{
    const TConfigRecord copy = record; // the caller may be about to change it
    if (NoConfiguration || !MainForm || MainForm->ZaklRozsahCB->currentIndex() < 0)
        return;
    MainForm->ZpetMnu->setEnabled(true);
    UndoStackPush(copy);
}
