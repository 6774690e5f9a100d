#pragma once

#include "ui_PrubehForm.h"

#include <QDialog>

class TPrubehForm : public QDialog, public Ui::TPrubehForm {
    Q_OBJECT
public:
    explicit TPrubehForm(QWidget* parent = nullptr);
};

extern TPrubehForm* PrubehForm;
