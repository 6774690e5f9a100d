#pragma once
// The options dialog: the serial port with its line settings and the PC and
// transmitter addresses. The link's settings are the item indexes of
// PortConnectCmBx, BaudRateRG and ParityRG and the Tags of SAEdt and DAEdt;
// the dialog writes them into the request engine's TLinkSettings whenever
// one changes and before it applies them to the port.

#include "ui_SettingsForm.h"

#include <QDialog>

class QLineEdit;

class TSettingsForm : public QDialog, public Ui::TSettingsForm {
    Q_OBJECT
public:
    explicit TSettingsForm(QWidget* parent = nullptr);

    void Fill_COMPort_Combo();
    void PortConnectCmBxChange(QObject* sender);
    void DisconnectBtnClick(QObject* sender);
    void AdvComParCBxClick(QObject* sender);
    void VychParamBtnClick(QObject* sender);
    void AdrEdtExit(QLineEdit* edit);
    void BaudRateRGClick(QObject* sender);
    void ParityRGClick(QObject* sender);
    // Returns true when the key was handled (and so consumed).
    bool FormKeyPress(QObject* sender, int& key);

    // Tries COM1 to COM16 and selects the port to use in PortConnectCmBx:
    // the first whose RTS/DTR loop back to CTS/DSR, else the first that
    // opens, else " Not Connected". Leaves the port closed.
    void DetectSerialPort();

    // Baud rate of a BaudRateRG index.
    static int BaudRateOf(int index);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShowPortStatus(const QString& text, const QString& hint = {});
    void StoreLinkSettings();
    void PortLost();
};

extern TSettingsForm* SettingsForm;
