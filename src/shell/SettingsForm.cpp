/*
 * Runs the options dialog: the serial port choice, its baud rate and parity, the two addresses,
 * and the interface language. Every control change calls StoreLinkSettings, which copies what all
 * the controls hold into the request engine's TLinkSettings; ShowLinkSettings goes the other way
 * each time the dialog is shown. The port combo's index is the COM number (0 for not connected),
 * and its Tag holds the index last connected, so PortConnectCmBxChange can tell a real change from
 * a repeat before it connects or disconnects the engine. The address edits are read when they lose
 * focus, and DetectSerialPort probes every port with an RTS/DTR loop-back test.
 */
#include "shell/SettingsForm.h"
#include "comm/RequestEngine.h"
#include "model/Definice.h"
#include "platform/Clock.h"
#include "platform/CommPortDriver.h"
#include "platform/Controls.h"
#include "platform/MessageBox.h"
#include "shell/Settings.h"
#include "texts/LanguageModule.h"
#include "texts/Retezce.h"

#include <QApplication>
#include <QFileInfo>
#include <QKeyEvent>
#include <QRegularExpressionValidator>
#include <algorithm>
#include <iterator>
#include <utility>

TSettingsForm* SettingsForm = nullptr;

namespace {
// Combo items 1..PortCount are COM1..COM16 and item 0 is not connected, so a combo index is also a
// port number.
constexpr int PortCount = 16;
// The rates of BaudRateRG's items.
constexpr int kBaudRates[] = {600, 1200, 2400, 4800, 9600, 19200};

// Holds the hourglass while waiting with messages handled.
void BusyWait(int ms)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    MSecDelay(ms);
    QApplication::restoreOverrideCursor();
}

bool LoopedBack(const std::optional<unsigned>& lines)
{
    // An empty status, meaning the lines could not be read, counts as not looped back.
    return lines && (*lines & mlCTS) && (*lines & mlDSR);
}

bool BothInactive(const std::optional<unsigned>& lines)
{
    // An empty status counts as not inactive either, so the probe never takes a port whose status
    // cannot be read.
    return lines && !(*lines & mlCTS) && !(*lines & mlDSR);
}
} // namespace

TSettingsForm::TSettingsForm(TRequestEngine& engine, QWidget* parent) : QDialog(parent), engine_(engine)
{
    setupUi(this);
    // A fixed border with the system menu; its layout fixes its size.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    // These defaults apply before any settings arrive: index 2 is 2400 Bd and index 1 is odd
    // parity, as in TSerialSettings, and the address Tags start at 31 and 0.
    BaudRateRG->SetItemIndex(2);
    ParityRG->SetItemIndex(1);
    SetTag(SAEdt, 31);
    SetTag(DAEdt, 0);
    // Two characters, after the blank the program writes in front.
    for (QLineEdit* edit : {SAEdt, DAEdt}) {
        // The pattern allows one optional leading blank and at most two further non-blank
        // characters, so " 31" fits but a three-digit number cannot be typed; the number itself is
        // checked when the edit is left.
        edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("^ ?[^ ]{0,2}$")), edit));
        // The filter catches focus loss of the two edits; see eventFilter.
        edit->installEventFilter(this);
    }

    // activated fires only when the user chooses an item, not on setCurrentIndex, so the code's
    // own index changes below do not re-enter the handler.
    connect(PortConnectCmBx, &QComboBox::activated, this, [this] { PortConnectCmBxChange(PortConnectCmBx); });
    connect(DisconnectBtn, &QPushButton::clicked, this, [this] { DisconnectBtnClick(DisconnectBtn); });
    // toggled also fires on a programmatic setChecked, so connecting a port, which unchecks the
    // box, disables the expert controls as well.
    connect(AdvComParCBx, &QCheckBox::toggled, this, [this] { AdvComParCBxClick(AdvComParCBx); });
    connect(VychParamBtn, &QPushButton::clicked, this, [this] { VychParamBtnClick(VychParamBtn); });
    connect(BaudRateRG, &TRadioGroup::Click, this, [this] { BaudRateRGClick(BaudRateRG); });
    connect(ParityRG, &TRadioGroup::Click, this, [this] { ParityRGClick(ParityRG); });
    connect(LanguageCmBox, &QComboBox::activated, this, [this] { LanguageCmBoxChange(LanguageCmBox); });
    connect(CloseBtn, &QPushButton::clicked, this, &QDialog::accept);
    // If the port is lost while the dialog exists, PortLost resets the port controls.
    connect(engine_.CommPortDriver, &TCommPortDriver::Lost, this, &TSettingsForm::PortLost);
}

void TSettingsForm::Fill_COMPort_Combo()
{
    PortConnectCmBx->clear();
    // Index 0 is the not connected item, with the same leading blank as the COM items.
    PortConnectCmBx->addItem(QStringLiteral(" ") + ProgramText(txNotConnected));
    for (int n = 1; n <= PortCount; ++n)
        PortConnectCmBx->addItem(QStringLiteral(" COM%1").arg(n));
    PortConnectCmBx->setCurrentIndex(0);
    SetTag(PortConnectCmBx, 0);
}

void TSettingsForm::Check_Language_Support()
{
    LanguageCmBox->clear();
    LanguageCmBox->setEnabled(true);
    for (const TLanguage& language : KnownLanguages())
        if (QFileInfo(LanguageModuleFileName(language)).isFile())
            LanguageCmBox->addItem(QStringLiteral(" ") + LanguageName(language));
    if (LanguageCmBox->count() == 0) {
        LanguageCmBox->setCurrentIndex(-1);
        // A Tag of -1 records that the list holds no language at all.
        SetTag(LanguageCmBox, -1);
        LanguageCmBox->setEnabled(false);
    }
}

void TSettingsForm::LanguageCmBoxChange(QObject*)
{
    const QString name = LanguageCmBox->currentText().trimmed();
    if (LanguageCmBox->currentIndex() == Tag(LanguageCmBox)) {
        // The installed language again, after another was chosen: it is
        // what the next start is to use.
        if (StoredLanguageName(*SettingsFile) != name)
            StoreLanguageName(*SettingsFile, name);
        return;
    }
    ShowMessageBox(TMsgKind::Warning, ProgramText(txLanguageAfterRestart), mbOK);
    StoreLanguageName(*SettingsFile, name);
}

void TSettingsForm::PortConnectCmBxChange(QObject*)
{
    TCommPortDriver* driver = engine_.CommPortDriver;
    const int index = PortConnectCmBx->currentIndex();
    // The Tag holds the index last connected; choosing that same item again changes nothing here
    // but still reaches the bookkeeping at the end.
    if (index != Tag(PortConnectCmBx)) {
        // Index 0, or -1 when nothing is selected, disconnects the engine.
        if (index <= 0) {
            engine_.Disconnect();
            ShowPortStatus(ProgramText(txPortDisconnected).arg(driver->PortName()), driver->PortName());
            PortConnectCmBx->setCurrentIndex(0);
            AdvComParCBx->setEnabled(true);
            DisconnectBtn->hide();
        } else {
            // The link is filled from the controls first, so the engine's link names the chosen
            // port and line settings when Connect is called.
            StoreLinkSettings();
            if (engine_.Connect()) {
                ShowPortStatus(ProgramText(txPortConnected).arg(driver->PortName()), driver->PortName());
                AdvComParCBx->setChecked(false);
                // While a port is connected the line settings cannot be changed: unchecking the
                // box disables them through AdvComParCBxClick, and the box itself is disabled.
                AdvComParCBx->setEnabled(false);
                DisconnectBtn->show();
            } else {
                QString hint;
                // The hint separates a permission problem from other open errors; when neither
                // applies, it stays empty.
                if (driver->ConnectPermissionDenied())
                    hint = ProgramText(txPortNoPermission).arg(driver->PortName());
                else if (!driver->ConnectError().isEmpty())
                    hint = QStringLiteral("%1: %2").arg(driver->PortName(), driver->ConnectError());
                ShowPortStatus(ProgramText(txPortCannotConnect).arg(driver->PortName()), driver->PortName(), hint);
                // After a failure the combo falls back to not connected, so the Tag and the link's
                // port below both become 0.
                PortConnectCmBx->setCurrentIndex(0);
                AdvComParCBx->setEnabled(true);
                DisconnectBtn->hide();
                QApplication::beep();
            }
        }
    }
    // The Tag and the link's port follow the combo whichever branch ran, including when nothing
    // changed.
    SetTag(PortConnectCmBx, PortConnectCmBx->currentIndex());
    engine_.Link.Port = PortConnectCmBx->currentIndex();
}

void TSettingsForm::DisconnectBtnClick(QObject*)
{
    // With the index at 0 but the Tag still at the connected port, the change handler sees a
    // change and takes its disconnect branch.
    PortConnectCmBx->setCurrentIndex(0);
    PortConnectCmBxChange(DisconnectBtn);
}

void TSettingsForm::AdvComParCBxClick(QObject*)
{
    const bool expert = AdvComParCBx->isChecked();
    // The warning appears only when the box is checked; unchecking it disables the controls
    // without a message.
    if (expert)
        ShowMessageBox(TMsgKind::Warning, ProgramText(txCommSettingsWarning), mbOK);
    for (QWidget* control : {static_cast<QWidget*>(AdvPCComParPnl), static_cast<QWidget*>(BaudRateRG),
                             static_cast<QWidget*>(ParityRG), static_cast<QWidget*>(DABox),
                             static_cast<QWidget*>(DAEdt), static_cast<QWidget*>(SAEdt),
                             static_cast<QWidget*>(VychParamBtn)})
        control->setEnabled(expert);
}

void TSettingsForm::VychParamBtnClick(QObject*)
{
    // Restores the same defaults the constructor sets, then stores them in the link at once.
    BaudRateRG->SetItemIndex(2);
    ParityRG->SetItemIndex(1);
    SAEdt->setText(QStringLiteral(" 31"));
    SetTag(SAEdt, 31);
    DAEdt->setText(QStringLiteral(" 0"));
    SetTag(DAEdt, 0);
    StoreLinkSettings();
}

void TSettingsForm::AdrEdtExit(QLineEdit* edit)
{
    bool ok = false;
    // Example: " 5" gives 5, "40" gives 31, "-1" masks to 255 and so gives 31, and text that is
    // not a number also gives 31.
    int address = edit->text().trimmed().toInt(&ok);
    address &= 0xFF;
    if (!ok || address > 31)
        address = 31;
    // The text is rewritten with the program's leading blank, so it always matches the Tag.
    edit->setText(QStringLiteral(" %1").arg(address));
    SetTag(edit, address);
    StoreLinkSettings();
}

int TSettingsForm::BaudRateOf(int index)
{
    // Any index outside the six items gives 2400, the rate of the default index 2.
    return index >= 0 && index < 6 ? kBaudRates[index] : 2400;
}

int TSettingsForm::BaudRateIndexOf(int baudRate)
{
    const auto rate = std::find(std::begin(kBaudRates), std::end(kBaudRates), baudRate);
    // Example: 9600 gives 4, while a rate not in the list, such as 115200, gives 2.
    return rate != std::end(kBaudRates) ? int(rate - std::begin(kBaudRates)) : 2;
}

TLineParity TSettingsForm::ParityOf(int index)
{
    // Index 0 and any unknown index give no parity.
    return index == 1 ? TLineParity::Odd : index == 2 ? TLineParity::Even : TLineParity::None;
}

int TSettingsForm::ParityIndexOf(TLineParity parity)
{
    return parity == TLineParity::Odd ? 1 : parity == TLineParity::Even ? 2 : 0;
}

void TSettingsForm::BaudRateRGClick(QObject*)
{
    StoreLinkSettings();
}

void TSettingsForm::ParityRGClick(QObject*)
{
    StoreLinkSettings();
}

void TSettingsForm::StoreLinkSettings()
{
    TLinkSettings& link = engine_.Link;
    link.Port = PortConnectCmBx->currentIndex();
    link.BaudRate = BaudRateOf(BaudRateRG->ItemIndex());
    link.Parity = ParityOf(ParityRG->ItemIndex());
    // The addresses come from the Tags, not from the edit texts, so text that is still being typed
    // is not taken until AdrEdtExit or TakeEditedAddresses runs.
    link.PcAddress = uint8_t(Tag(SAEdt));
    link.TransmitterAddress = uint8_t(Tag(DAEdt));
}

void TSettingsForm::ShowLinkSettings()
{
    // A copy: each control that changes stores what every control holds.
    const TLinkSettings link = engine_.Link;
    // A rate that is not in the list shows as index 2, and the StoreLinkSettings call below then
    // writes 2400 back into the link.
    BaudRateRG->SetItemIndex(BaudRateIndexOf(link.BaudRate));
    ParityRG->SetItemIndex(ParityIndexOf(link.Parity));
    for (const auto& [edit, address] : {std::pair{SAEdt, link.PcAddress}, std::pair{DAEdt, link.TransmitterAddress}}) {
        edit->setText(QStringLiteral(" %1").arg(address));
        SetTag(edit, address);
    }
    // This call also sets the link's port from the combo.
    StoreLinkSettings();
}

void TSettingsForm::TakeEditedAddresses()
{
    AdrEdtExit(SAEdt);
    AdrEdtExit(DAEdt);
}

void TSettingsForm::showEvent(QShowEvent* event)
{
    // Runs on every showing, so the controls reflect the link as the engine holds it at that
    // moment.
    ShowLinkSettings();
    QDialog::showEvent(event);
}

bool TSettingsForm::FormKeyPress(QObject*, int& key)
{
    return RejectOnEscape(*this, key);
}

void TSettingsForm::keyPressEvent(QKeyEvent* event)
{
    int key = event->key();
    // A handled key is accepted and not passed to QDialog; any other key gets the dialog's default
    // handling.
    if (FormKeyPress(this, key)) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool TSettingsForm::eventFilter(QObject* watched, QEvent* event)
{
    // The event is still passed on afterwards, so the edit loses focus as usual.
    if (event->type() == QEvent::FocusOut && (watched == SAEdt || watched == DAEdt))
        AdrEdtExit(static_cast<QLineEdit*>(watched));
    return QDialog::eventFilter(watched, event);
}

void TSettingsForm::DetectSerialPort()
{
    TCommPortDriver* driver = engine_.CommPortDriver;
    int first = 0;
    int taken = 0;
    // The loop ends at the first port that passes the test, while first keeps the first port that
    // opened at all, as a fallback.
    for (int i = 1; i <= PortCount && !taken; ++i) {
        PortConnectCmBx->setCurrentIndex(i);
        // The link must name port i before Connect is called.
        StoreLinkSettings();
        if (!engine_.Connect())
            continue;
        if (!first)
            first = i;
        // A loop-back plug (or the transmitter's cable) wires RTS to CTS and
        // DTR to DSR: both must follow when raised and when dropped.
        driver->SetRts(true);
        driver->SetDtr(true);
        ProcessMessages();
        BusyWait(50);
        ProcessMessages();
        // Raised lines must read back as raised, and then dropped lines as dropped; a port that
        // passes only the first step is not taken.
        if (!LoopedBack(driver->ModemStatus()))
            continue;
        driver->SetRts(false);
        driver->SetDtr(false);
        ProcessMessages();
        BusyWait(50);
        ProcessMessages();
        if (BothInactive(driver->ModemStatus()))
            taken = i;
    }
    // The probe leaves the port closed whatever it found.
    if (driver->Connected())
        engine_.Disconnect();
    // Example: if COM1 opens but fails the test and COM3 passes, COM3 is selected; if none passed,
    // COM1; if none opened, not connected (0).
    PortConnectCmBx->setCurrentIndex(taken ? taken : first);
    engine_.Link.Port = PortConnectCmBx->currentIndex();
}

void TSettingsForm::ShowPortStatus(const QString& text, const QString& device, const QString& hint)
{
    SerPortStatusBar->ShowMessage(text, device, hint);
}

void TSettingsForm::PortLost()
{
    // The device went away (a USB adapter pulled out): the dialog shows the
    // port as disconnected. A request still open runs into its timeout, and
    // its re-send is refused because the port is closed.
    const QString device = engine_.CommPortDriver->PortName();
    ShowPortStatus(ProgramText(txPortDisconnected).arg(device), device);
    PortConnectCmBx->setCurrentIndex(0);
    // A Tag of 0 matches the combo, so a later choice of any port counts as a change and connects.
    SetTag(PortConnectCmBx, 0);
    engine_.Link.Port = 0;
    AdvComParCBx->setEnabled(true);
    DisconnectBtn->hide();
}
