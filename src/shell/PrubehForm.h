#pragma once

#include "ui_PrubehForm.h"

#include <QDialog>

// The progress window of long transmitter operations.
class TPrubehForm : public QDialog, public Ui::TPrubehForm {
    Q_OBJECT
public:
    explicit TPrubehForm(QWidget* parent = nullptr);

    void FormKeyPress(QObject* sender, int& key);
    void FormKeyDown(QObject* sender, int& key, Qt::KeyboardModifiers shift);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
};

extern TPrubehForm* PrubehForm;

// Centres a window on its screen; the dialogs are centred each time they show.
void CentreOnScreen(QWidget* window);
