#pragma once
// The undo push as the edit handlers call it: the main window's input-range
// list tells whether a range is selected, and the Undo menu item is enabled
// by the first saved state.

#include "model/ConfigRecord.h"

// Saves `record` (normally ConfigRecord, as it is before a change) for the
// Undo command and enables the command. Ignored while there is no
// configuration or no input range is selected.
void PushUndo(const TConfigRecord& record);
