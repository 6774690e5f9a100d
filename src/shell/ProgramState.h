#pragma once
// The program's reset, composed above the subsystems: each keeps its own
// program-wide state and its own reset, and this is the one place that calls
// them all.

// Puts every program-wide variable back to the value it has when the program
// starts, before the start-up stages run: the model's (model/Definice.h) and
// the monitoring's (monitoring/MonitorParams.h).
void ResetProgramState();
