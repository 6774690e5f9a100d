// The main window's diagnostics and monitoring. The operations themselves are
// not built yet: ending or stopping one has nothing to undo so far.

#include "shell/MainForm.h"

void TMainForm::MonStopBtnClick(QObject*)
{
}

void TMainForm::KonecPVRead()
{
}

void TMainForm::KonecTestProud()
{
}

void TMainForm::KonecReadTempCJ()
{
}

void TMainForm::PrintMonMemo(const QString&)
{
}
