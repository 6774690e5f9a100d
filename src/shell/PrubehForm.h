#pragma once

#include "ui_PrubehForm.h"

#include <QDialog>

// The progress window of long transmitter operations: a tool window without
// border icons, always on top. No window manager's title bar is sure to
// leave out the buttons (some put minimise, maximise and close on every
// titled window), so the window has none: it shows its caption in its own
// strip, CaptionLbl, which moves the window as a title bar would, inside a
// border of its own.
class TPrubehForm : public QDialog, public Ui::TPrubehForm {
    Q_OBJECT
public:
    explicit TPrubehForm(QWidget* parent = nullptr);

    // Moves the gauge to `value` and leaves its paint to the event loop.
    void SetGauge(int value);

    void FormKeyPress(QObject* sender, int& key);
    void FormKeyDown(QObject* sender, int& key, Qt::KeyboardModifiers shift);

protected:
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
};

extern TPrubehForm* PrubehForm;

// Centres a window on its screen; the dialogs are centred each time they show.
void CentreOnScreen(QWidget* window);
