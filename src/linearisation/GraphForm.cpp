#include "linearisation/GraphForm.h"

TGraphForm* GraphForm = nullptr;

TGraphForm::TGraphForm(QWidget* parent) : QDialog(parent)
{
    setupUi(this);
}
