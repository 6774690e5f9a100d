#pragma once

#include "ui_PrubehForm.h"

#include <QDialog>

// The progress window of long transmitter operations.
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
};

extern TPrubehForm* PrubehForm;

// The gauge's width when the caption is short, as the form has it.
constexpr int kGaugeMinimumWidth = 340;
// Room a title bar takes beside its caption: the window icon, the buttons
// and their spacing.
constexpr int kTitleBarAllowance = 130;
// The width the progress window needs to show `caption` uncut in a title bar.
int ProgressWidthForCaption(const QString& caption);

// Centres a window on its screen; the dialogs are centred each time they show.
void CentreOnScreen(QWidget* window);
