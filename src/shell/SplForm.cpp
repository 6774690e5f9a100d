#include "shell/SplForm.h"

TSplForm* SplForm = nullptr;

TSplForm::TSplForm(QWidget* parent) : QDialog(parent)
{
    setupUi(this);
}
