#pragma once

#include "ui_GraphForm.h"

#include <QDialog>

class TGraphForm : public QDialog, public Ui::TGraphForm {
    Q_OBJECT
public:
    explicit TGraphForm(QWidget* parent = nullptr);
};

extern TGraphForm* GraphForm;
