#pragma once
// The options dialog: the serial port with its line settings, the PC and
// transmitter addresses, and the interface language. The link's settings are the item indexes of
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

    // The language list: one item per language whose module lies in the
    // program's folder; empty and disabled when there is none.
    void Check_Language_Support();
    // The operator chose a language: it is stored at once and applies from
    // the next start (the installed one is kept in the list's Tag).
    void LanguageCmBoxChange(QObject* sender);

    // Baud rate of a BaudRateRG index.
    static int BaudRateOf(int index);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShowPortStatus(const QString& text, const QString& device, const QString& hint = {});
    void StoreLinkSettings();
    void PortLost();
};

extern TSettingsForm* SettingsForm;
