#include "editor/Undo.h"

#include "model/Definice.h"

void UndoStackPush(const TConfigRecord& record)
{
    const TConfigRecord copy = record; // `record` may be a slot that moves below
    if (ConfigUndoCount < ConfigUndoDepth)
        ++ConfigUndoCount;
    for (int slot = ConfigUndoDepth - 1; slot > 0; --slot)
        ConfigUndoStack[slot] = ConfigUndoStack[slot - 1];
    ConfigUndoStack[0] = copy;
}

void PopUndo()
{
    if (ConfigUndoCount <= 0)
        return;
    ConfigRecord = ConfigUndoStack[0];
    --ConfigUndoCount;
    // The last slot keeps its state, which is no longer counted.
    for (int slot = 0; slot < ConfigUndoDepth - 1; ++slot)
        ConfigUndoStack[slot] = ConfigUndoStack[slot + 1];
}

bool PushUndoState(const TConfigRecord& record, bool rangeSelected)
{
    if (NoConfiguration || !rangeSelected)
        return false;
    UndoStackPush(record);
    return true;
}
