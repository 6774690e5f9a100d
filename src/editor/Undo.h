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
// Undo command, each member that holds a refused entry with its last
// accepted value: Undo never brings back what a check refused. Ignored while
// there is no configuration or no input range is selected; returns whether
// the state was saved.
bool PushUndoState(const TConfigRecord& record, bool rangeSelected);

// The check of `member` stored an entry ahead of its limit test, and the
// test refused it; `previous` is what the member held before that store.
// The first refusal keeps `previous` as the member's last accepted value; a
// further refusal keeps that value, unless the member was written otherwise
// in between.
void HoldRefusedValue(double TConfigRecord::*member, double previous);

// The check of `member` accepted its entry.
void ReleaseRefusedValue(double TConfigRecord::*member);

// The pages show ConfigRecord anew: no field holds a refused entry.
void ForgetRefusedValues();
