#include "monitoring/MonGraphForm.h"

TMonGraphForm* MonGraphForm = nullptr;

TMonGraphForm::TMonGraphForm(QWidget* parent) : QWidget(parent)
{
    setupUi(this);
}
