#pragma once

#include "ui_SplForm.h"

#include <QDialog>

class TSplForm : public QDialog, public Ui::TSplForm {
    Q_OBJECT
public:
    explicit TSplForm(QWidget* parent = nullptr);
};

extern TSplForm* SplForm;
