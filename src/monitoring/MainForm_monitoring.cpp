// The main window's diagnostics and monitoring. The operations themselves are
// not built yet: ending or stopping one does the plain ending, so that the
// window is never left locked.

#include "shell/MainForm.h"

void TMainForm::MonStopBtnClick(QObject*)
{
    ClearOperation();
}

void TMainForm::KonecPVRead()
{
    ClearOperation();
}

void TMainForm::KonecTestProud()
{
    ClearOperation();
}

void TMainForm::PrintMonMemo(const QString&)
{
}
