#pragma once

#include "ui_MonGraphForm.h"

#include <QWidget>

class TMonGraphForm : public QWidget, public Ui::TMonGraphForm {
    Q_OBJECT
public:
    explicit TMonGraphForm(QWidget* parent = nullptr);
};

extern TMonGraphForm* MonGraphForm;
