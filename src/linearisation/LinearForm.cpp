#include "linearisation/LinearForm.h"

TLinearForm* LinearForm = nullptr;

TLinearForm::TLinearForm(QWidget* parent) : QDialog(parent)
{
    setupUi(this);
}
