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
    TConfigRecord accepted = record;
    // `record` may be a copy taken while a refused entry was held (the
    // record before a read or a load): it holds the refused value as well.
    for (const TRefusedValue& held : RefusedValues)
        if (accepted.*held.Member == held.Refused)
            accepted.*held.Member = held.Accepted;
    UndoStackPush(accepted);
    return true;
}

void HoldRefusedValue(double TConfigRecord::*member, double previous)
{
    const double refused = ConfigRecord.*member;
    for (TRefusedValue& held : RefusedValues)
        if (held.Member == member) {
            // The member was written otherwise since the last refusal (the
            // held value is gone): what it held is the accepted value.
            if (previous != held.Refused)
                held.Accepted = previous;
            held.Refused = refused;
            return;
        }
    RefusedValues.push_back({member, refused, previous});
}

void ReleaseRefusedValue(double TConfigRecord::*member)
{
    std::erase_if(RefusedValues, [member](const TRefusedValue& held) { return held.Member == member; });
}

void ForgetRefusedValues()
{
    RefusedValues.clear();
}
