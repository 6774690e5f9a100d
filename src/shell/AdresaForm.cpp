#include "shell/AdresaForm.h"

TAdresaForm* AdresaForm = nullptr;

TAdresaForm::TAdresaForm(QWidget* parent) : QDialog(parent)
{
    setupUi(this);
}
