#pragma once

#include "ui_LinearForm.h"

#include <QDialog>

class TLinearForm : public QDialog, public Ui::TLinearForm {
    Q_OBJECT
public:
    explicit TLinearForm(QWidget* parent = nullptr);
};

extern TLinearForm* LinearForm;
