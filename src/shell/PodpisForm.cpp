#include "shell/PodpisForm.h"

TPodpisForm* PodpisForm = nullptr;

TPodpisForm::TPodpisForm(QWidget* parent) : QDialog(parent)
{
    setupUi(this);
}
