#include "shell/ProgramState.h"
#include "model/Definice.h"
#include "monitoring/MonitorParams.h"

// Resets the model's state first, then the monitoring's.
void ResetProgramState()
{
    ResetModelState();
    ResetMonitoringState();
}
