#pragma once
// The undo stack of the configuration: up to ten earlier states of
// ConfigRecord, newest first (ConfigUndoStack, ConfigUndoCount in Definice.h).
// The window's side (the Undo menu item) is in editor/MainForm_undo.h.

#include "model/ConfigRecord.h"

// Puts a state on top of the stack; when it is full the oldest state is lost.
void UndoStackPush(const TConfigRecord& record);

// Restores the newest state into ConfigRecord and drops it from the stack;
// nothing happens when the stack is empty.
void PopUndo();

// Saves `record` (normally ConfigRecord, as it is before a change) for the
// Undo command. Ignored while there is no configuration or no input range is
// selected; returns whether the state was saved.
bool PushUndoState(const TConfigRecord& record, bool rangeSelected);
