#pragma once

#include "ui_SettingsForm.h"

#include <QDialog>

class TSettingsForm : public QDialog, public Ui::TSettingsForm {
    Q_OBJECT
public:
    explicit TSettingsForm(QWidget* parent = nullptr);
};

extern TSettingsForm* SettingsForm;
