#pragma once

#include "ui_AdresaForm.h"

#include <QDialog>

class TAdresaForm : public QDialog, public Ui::TAdresaForm {
    Q_OBJECT
public:
    explicit TAdresaForm(QWidget* parent = nullptr);
};

extern TAdresaForm* AdresaForm;
