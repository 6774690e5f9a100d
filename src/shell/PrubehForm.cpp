#include "shell/PrubehForm.h"

TPrubehForm* PrubehForm = nullptr;

TPrubehForm::TPrubehForm(QWidget* parent) : QDialog(parent)
{
    setupUi(this);
}
