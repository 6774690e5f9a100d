#pragma once

#include "ui_PodpisForm.h"

#include <QDialog>

// Asks, before a configuration protocol is printed, who configured the
// transmitter and for a note; the texts stay for the next printout.
class TPodpisForm : public QDialog, public Ui::TPodpisForm {
    Q_OBJECT
public:
    explicit TPodpisForm(QWidget* parent = nullptr);
    void FormShow(QObject* sender);

protected:
    void showEvent(QShowEvent* event) override;
};

extern TPodpisForm* PodpisForm;
