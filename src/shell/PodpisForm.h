#pragma once

#include "ui_PodpisForm.h"

#include <QDialog>

class TPodpisForm : public QDialog, public Ui::TPodpisForm {
    Q_OBJECT
public:
    explicit TPodpisForm(QWidget* parent = nullptr);
};

extern TPodpisForm* PodpisForm;
