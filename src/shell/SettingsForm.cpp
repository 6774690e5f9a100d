#include "shell/SettingsForm.h"

TSettingsForm* SettingsForm = nullptr;

TSettingsForm::TSettingsForm(QWidget* parent) : QDialog(parent)
{
    setupUi(this);
}
