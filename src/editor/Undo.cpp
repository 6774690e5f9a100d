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

bool PushUndoState(const TConfigRecord& record, bool rangeSelected)
{
    if (NoConfiguration || !rangeSelected)
        return false;
    UndoStackPush(record);
    return true;
}
