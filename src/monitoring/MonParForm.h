#pragma once

#include "ui_MonParForm.h"

#include <QDialog>

class TMonParForm : public QDialog, public Ui::TMonParForm {
    Q_OBJECT
public:
    explicit TMonParForm(QWidget* parent = nullptr);
};

extern TMonParForm* MonParForm;
