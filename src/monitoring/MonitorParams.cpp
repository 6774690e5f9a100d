#include "monitoring/MonitorParams.h"

#include "platform/ProgramPath.h"

TMonitorParams DefaultMonitorParams()
{
    TMonitorParams params;
    params.LogFileName = DataPath() + QStringLiteral("default.log");
    return params;
}
