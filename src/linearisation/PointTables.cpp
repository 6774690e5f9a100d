#include "linearisation/PointTables.h"

#include "model/Definice.h"

void EmptyPoleLnTb()
{
    PoleLnTb.Count = 0;
}

void EmptyPoleKPoln()
{
    PoleKPoln.Count = 0;
}
