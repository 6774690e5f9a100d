#pragma once
// The options dialog: the serial port with its line settings, the PC and
// transmitter addresses, and the interface language. It works on the request
// engine it is made with (the program's, which outlives it): the port is the
// engine's port driver, and the link's settings are its TLinkSettings: the
// dialog shows them when it opens (ShowLinkSettings) and writes them there
// whenever one of its controls changes and before it applies them to the
// port. PortConnectCmBx shows the port the dialog connected (or " Not
// Connected"), and the link's port follows it; the addresses' Tags hold what
// their edits show.

#include "platform/SerialLine.h"
#include "ui_SettingsForm.h"

#include <QDialog>

class QLineEdit;
class TRequestEngine;

class TSettingsForm : public QDialog, public Ui::TSettingsForm {
    Q_OBJECT
public:
    explicit TSettingsForm(TRequestEngine& engine, QWidget* parent = nullptr);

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

    // Puts the link settings on the line settings and address controls.
    void ShowLinkSettings();
    // Takes what the address edits hold, as leaving them does.
    void TakeEditedAddresses();

    // Baud rate of a BaudRateRG index, and back (2 for a rate not listed).
    static int BaudRateOf(int index);
    static int BaudRateIndexOf(int baudRate);
    // Parity of a ParityRG index, and back.
    static TLineParity ParityOf(int index);
    static int ParityIndexOf(TLineParity parity);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShowPortStatus(const QString& text, const QString& device, const QString& hint = {});
    void StoreLinkSettings();
    void PortLost();

    TRequestEngine& engine_;
};

extern TSettingsForm* SettingsForm;
