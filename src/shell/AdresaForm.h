#pragma once
// The transmitter communication parameters dialog: the address, parity and
// baud rate the transmitter itself will use, edited on a working copy of its
// two configuration bytes (the address/parity byte and the baud code).

#include "ui_AdresaForm.h"

#include <QDialog>
#include <cstdint>

class TAdresaForm : public QDialog, public Ui::TAdresaForm {
    Q_OBJECT
public:
    explicit TAdresaForm(QWidget* parent = nullptr);

    // The working copy: shown when the dialog opens, written by OK only.
    uint8_t AddrParity = 192;
    uint8_t BaudCode = 15;

    void FormShow(QObject* sender);
    void ZpetBtnClick(QObject* sender);
    void DefaultParmsBtnClick(QObject* sender);
    void OrizniEdit(QObject* sender);
    bool AdrEdtExit(QObject* sender);
    // Returns true when the key was handled (and so consumed).
    bool FormKeyPress(QObject* sender, int& key);
    void FormMouseUp(QObject* sender);

protected:
    void showEvent(QShowEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};

extern TAdresaForm* AdresaForm;

// Shows the dialog modally on the two bytes, which change only when the
// operator closes it with OK; returns mrOk or mrCancel.
int RunAdresaForm(uint8_t& addrParity, uint8_t& baudCode);
