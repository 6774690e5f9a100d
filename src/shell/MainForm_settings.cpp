// The settings file on the windows: placement, directories, monitoring
// parameters and the serial port, read at start-up and written at close.
// Positions are those of the window with its frame (pos(), move()), sizes
// those of its inside (size(), resize()): what is written is what is read
// back, so a window does not creep from one run to the next.

#include "linearisation/GraphForm.h"
#include "linearisation/LinearForm.h"
#include "model/Definice.h"
#include "monitoring/MonGraphForm.h"
#include "monitoring/MonitorParams.h"
#include "platform/Controls.h"
#include "platform/MessageBox.h"
#include "platform/NumberFormat.h"
#include "platform/ProgramPath.h"
#include "platform/RadioGroup.h"
#include "shell/MainForm.h"
#include "shell/Settings.h"
#include "shell/SettingsForm.h"
#include "texts/Retezce.h"

#include <QGuiApplication>
#include <QScreen>

namespace {
// The whole primary screen, the frame of reference of every stored position.
QSize ScreenSize()
{
    return QGuiApplication::primaryScreen()->geometry().size();
}

void PlaceWindow(QWidget* window, const char* keyX, const char* keyY, int divisor)
{
    window->move(ReadWindowPosition(*SettingsFile, keyX, keyY, divisor, ScreenSize(), window->size()));
}

// The size first: the default position is computed with the size applied.
void SizeAndPlaceWindow(QWidget* window, const char* keyWidth, const char* keyHeight, QSize defaultSize,
                        const char* keyX, const char* keyY, int divisor)
{
    window->resize(ReadWindowSize(*SettingsFile, keyWidth, keyHeight, defaultSize, ScreenSize()));
    PlaceWindow(window, keyX, keyY, divisor);
}
} // namespace

void TMainForm::CreateSettingsFile()
{
    SettingsFile = OpenSettingsFile();
}

void TMainForm::ReInitPlacement()
{
    using namespace SettingsKeys;
    PlaceWindow(this, MainX, MainY, 2);
}

void TMainForm::ReInitDirectories()
{
    ConfigFileDir = ReadConfigFileDir(*SettingsFile);
    LinFileDir = ReadLinFileDir(*SettingsFile);
}

void TMainForm::PlaceLinearisationWindow()
{
    using namespace SettingsKeys;
    PlaceWindow(LinearForm, UserLinX, UserLinY, 3);
}

void TMainForm::PlaceGraphWindow()
{
    using namespace SettingsKeys;
    const QSize screen = ScreenSize();
    SizeAndPlaceWindow(GraphForm, LinGraphWidth, LinGraphHeight, {screen.width() / 3 * 2, screen.height() / 3 * 2},
                       LinGraphX, LinGraphY, 2);
}

void TMainForm::PlaceMonitoringGraph()
{
    using namespace SettingsKeys;
    const QSize screen = ScreenSize();
    SizeAndPlaceWindow(MonGraphForm, MonGraphWidth, MonGraphHeight, {screen.width() / 3 * 2, screen.height() / 2},
                       MonGraphX, MonGraphY, 5);
}

void TMainForm::ReadMonitorParams()
{
    MonitorParams = ReadMonitorSettings(*SettingsFile);
}

void TMainForm::ReInitSerialPort()
{
    TSettingsForm* options = SettingsForm;
    options->Fill_COMPort_Combo();
    const TSerialSettings stored = ReadSerialSettings(*SettingsFile);
    if (stored.Port < 0)
        options->DetectSerialPort();
    else
        options->PortConnectCmBx->setCurrentIndex(stored.Port);
    TLinkSettings& link = RequestEngine->Link;
    link.BaudRate = TSettingsForm::BaudRateOf(stored.BaudRateIndex);
    link.Parity = TSettingsForm::ParityOf(stored.ParityIndex);
    link.PcAddress = uint8_t(stored.MasterAddress);
    link.TransmitterAddress = uint8_t(stored.SlaveAddress);
    options->ShowLinkSettings();
    SetTag(options->PortConnectCmBx, 0);
    options->PortConnectCmBxChange(options->PortConnectCmBx);
}

void TMainForm::WriteSettings()
{
    if (!SettingsFile)
        return;
    TIniFile& settings = *SettingsFile;
    // The writes wait for the flush, which replaces the file once with all of
    // them: the file never holds part of the settings.
    settings.SetDeferredWrites(true);
    // An address typed and not yet left counts, as it does when the dialog
    // closes.
    SettingsForm->TakeEditedAddresses();
    const TLinkSettings& link = RequestEngine->Link;
    // With " Not Connected" the section keeps the port last connected, which
    // the next start takes again (or detects one when there is none).
    if (link.Port > 0)
        WriteSerialSettings(settings, link.Port, TSettingsForm::BaudRateIndexOf(link.BaudRate),
                            TSettingsForm::ParityIndexOf(link.Parity), FormatC(" %d", link.PcAddress),
                            FormatC(" %d", link.TransmitterAddress));
    WriteMonitorSettings(settings, MonitorParams);
    WriteDirectories(settings, ConfigFileDir, LinFileDir);
    using namespace SettingsKeys;
    WriteWindowPosition(settings, MainX, MainY, pos());
    WriteWindowPosition(settings, UserLinX, UserLinY, LinearForm->pos());
    WriteWindowPosition(settings, LinGraphX, LinGraphY, GraphForm->pos());
    WriteWindowSize(settings, LinGraphWidth, LinGraphHeight, GraphForm->size());
    WriteWindowPosition(settings, MonGraphX, MonGraphY, MonGraphForm->pos());
    WriteWindowSize(settings, MonGraphWidth, MonGraphHeight, MonGraphForm->size());
    // Should the file not be saved, the operator hears of it once, and the
    // program closes all the same.
    if (!settings.Flush())
        ShowMessageBox(TMsgKind::Warning,
                       ProgramText(txSettingsNotSaved).arg(settings.FileName(), settings.ErrorString()), mbOK);
    SettingsFile.reset();
}
