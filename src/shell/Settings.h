#pragma once
// What the settings file holds, without widgets: every key with its default
// and the corrections applied when it is read. The main window reads them at
// start-up and writes them at close (shell/MainForm_settings.cpp).
//
// Sections: [Language] LangID; [Window] positions and sizes of the main
// window, the linearisation window and the two graph windows; [Directory]
// the folders of the file dialogs; [Monitor] the monitoring parameters;
// [SerialPort] the port, its line settings and the two addresses.

#include "monitoring/MonitorParams.h"
#include "platform/IniFile.h"

#include <QPoint>
#include <QSize>
#include <QString>
#include <memory>

// ---- The files -----------------------------------------------------------------
// Both are UTF-8 with LF line ends.
// The file the settings are kept in (SettingsFileName). When that is not the
// file beside the program (its folder takes no files), each key of the five
// sections below that it lacks takes its value from the file beside the
// program: the settings a distributor put there are the start values, which
// the kept file holds from its next save on, and the user's own values win.
// Opening writes nothing.
std::unique_ptr<TIniFile> OpenSettingsFile();
// The file beside the program (ProgramSettingsFileName) as it is on disk:
// the maker's section comes from it alone.
TIniFile ReadProgramSettingsFile();

// ---- [Language] --------------------------------------------------------------
// The name of the chosen interface language, trimmed; empty when none was
// chosen.
QString StoredLanguageName(const TIniFile& settings);
// Stores the chosen name (trimmed) on disk at once; true when it is there.
bool StoreLanguageName(TIniFile& settings, const QString& name);

// ---- [Window] ------------------------------------------------------------------
// A window's position from its two keys; the default of each is the free
// space of the screen divided by `divisor` ((W - w) div divisor). A position
// left of or above the screen, or beyond its right or bottom edge, takes the
// default instead (one beyond the edge by less than the window's size stays).
QPoint ReadWindowPosition(const TIniFile& settings, const QString& keyX, const QString& keyY, int divisor, QSize screen,
                          QSize window);
// A window's size from its two keys, no wider or higher than the screen.
QSize ReadWindowSize(const TIniFile& settings, const QString& keyWidth, const QString& keyHeight, QSize defaultSize,
                     QSize screen);
void WriteWindowPosition(TIniFile& settings, const QString& keyX, const QString& keyY, QPoint position);
void WriteWindowSize(TIniFile& settings, const QString& keyWidth, const QString& keyHeight, QSize size);

// The windows' keys, in the order they are written.
namespace SettingsKeys {
inline constexpr const char* MainX = "Main_X_Position";
inline constexpr const char* MainY = "Main_Y_Position";
inline constexpr const char* UserLinX = "UserLin_X_Position";
inline constexpr const char* UserLinY = "UserLin_Y_Position";
inline constexpr const char* LinGraphX = "LinGraph_X_Position";
inline constexpr const char* LinGraphY = "LinGraph_Y_Position";
inline constexpr const char* LinGraphWidth = "LinGraph_X_Size";
inline constexpr const char* LinGraphHeight = "LinGraph_Y_Size";
inline constexpr const char* MonGraphX = "MonGraph_X_Position";
inline constexpr const char* MonGraphY = "MonGraph_Y_Position";
inline constexpr const char* MonGraphWidth = "MonGraph_X_Size";
inline constexpr const char* MonGraphHeight = "MonGraph_Y_Size";
} // namespace SettingsKeys

// ---- [Directory] -----------------------------------------------------------------
// The folders of the configuration files (QDFileDir) and of the linearisation
// files (LinFileDir), ending with "/". A missing key means the "Data/"
// folder of the data folder; a folder that does not exist, or an empty value,
// gives the data folder itself.
QString ReadConfigFileDir(const TIniFile& settings);
QString ReadLinFileDir(const TIniFile& settings);
void WriteDirectories(TIniFile& settings, const QString& configFileDir, const QString& linFileDir);

// ---- [Monitor] ---------------------------------------------------------------------
// The monitoring parameters, each value passed through the check of its
// edit in the parameters dialog. A list index outside its list gives the
// key's default, and "Write when:" without any criterion becomes "Write all
// Records", as the dialog's close makes it.
TMonitorParams ReadMonitorSettings(const TIniFile& settings);
void WriteMonitorSettings(TIniFile& settings, const TMonitorParams& params);

// ---- [SerialPort] --------------------------------------------------------------------
struct TSerialSettings {
    int Port = -100;       // negative: detect one; 0 " Not Connected"; 1..16 COM1..COM16
    int BaudRateIndex = 2; // 600 .. 19200 Bd
    int ParityIndex = 1;   // none, odd, even
    int MasterAddress = 31;
    int SlaveAddress = 0;
};
// A port number above 16 means " Not Connected"; a line-setting index above
// its last item takes the last, a negative one the default; the addresses
// keep their low five bits.
TSerialSettings ReadSerialSettings(const TIniFile& settings);
// The section, written only while a port is chosen. An address text that is
// not an integer writes 31 and 0 for the two addresses; else each keeps the
// low 8 bits of its integer.
void WriteSerialSettings(TIniFile& settings, int port, int baudRateIndex, int parityIndex,
                         const QString& masterAddressText, const QString& slaveAddressText);
