#include "monitoring/MonParForm.h"

TMonParForm* MonParForm = nullptr;

TMonParForm::TMonParForm(QWidget* parent) : QDialog(parent)
{
    setupUi(this);
}
