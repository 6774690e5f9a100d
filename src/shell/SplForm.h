#pragma once

#include "ui_SplForm.h"

#include <QDialog>

// The about box.
class TSplForm : public QDialog, public Ui::TSplForm {
    Q_OBJECT
public:
    explicit TSplForm(QWidget* parent = nullptr);

    void FormKeyPress(QObject* sender, int& key);
    void MakerEmailLblClick(QObject* sender);
    void MakerWwwLblClick(QObject* sender);
    // Link colours by what the pointer is over.
    void MakerEmailLblMouseMove(QObject* sender);
    void MakerWwwLblMouseMove(QObject* sender);
    void FormMouseMove(QObject* sender);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
};

extern TSplForm* SplForm;

// The link colours: blue normally, red under the pointer.
void SetLinkColour(QLabel* label, bool hot);
// The label under the pointer (nullptr: neither) red, the other blue.
void SetLinkColours(QLabel* email, QLabel* web, const QLabel* underPointer);

struct TMakerInfo;

// Writes the maker's name, postal address and links into the six labels that
// the about box and the Information page both show; a label whose value is
// empty is hidden.
void ShowMakerInfo(const TMakerInfo& maker, QLabel* name, QLabel* street, QLabel* town, QLabel* country,
                   QLabel* email, QLabel* web);
