/*
 * Reads and writes the program's settings file section by section, turning each stored value into
 * one the program can use. Each reader takes a TIniFile and falls back to a key's default, or
 * clamps the value, when the key is missing or out of range; each writer stores the matching keys
 * back. OpenSettingsFile comes first: it opens the kept file and fills in any key of the five
 * sections that the file beside the program has and the kept file lacks. The helpers in the
 * unnamed namespace hold the section names and the index, number and folder checks that the
 * readers share.
 */
#include "shell/Settings.h"

#include "platform/NumberFormat.h"
#include "platform/ProgramPath.h"

#include <QFileInfo>
#include <algorithm>

namespace {
// OpenSettingsFile copies from these five sections only, so a key that the file beside the program
// keeps in any other section is not taken over.
const QString kLanguage = QStringLiteral("Language");
const QString kWindow = QStringLiteral("Window");
const QString kDirectory = QStringLiteral("Directory");
const QString kMonitor = QStringLiteral("Monitor");
const QString kSerialPort = QStringLiteral("SerialPort");

// An index into a list of `count` items; any other value gives the default.
int ListIndex(const TIniFile& settings, const QString& section, const QString& key, int defaultIndex, int count)
{
    const int index = settings.ReadInteger(section, key, defaultIndex);
    // Example: Format holding 7 with a count of 4 gives the default 0, and so does -1, since
    // anything outside 0..count-1 falls back.
    return index >= 0 && index < count ? index : defaultIndex;
}

// An index into a radio group of `count` buttons: a larger one selects the
// last button, a negative one the default.
int RadioIndex(const TIniFile& settings, const QString& section, const QString& key, int defaultIndex, int count)
{
    const int index = settings.ReadInteger(section, key, defaultIndex);
    // Unlike ListIndex, a value that is too large is clamped: BaudRate 9 with a count of 6 gives
    // 5, while BaudRate -3 gives the default 2.
    return index < 0 ? defaultIndex : std::min(index, count - 1);
}

// A whole number as the dialog shows it (" %d") and takes it back.
int32_t CheckedSetting(const TIniFile& settings, const QString& key, int defaultValue, const TWholeNumberLimits& limits)
{
    // The stored integer is first turned into the text the edit would show, for example 200 into "
    // 200", so the same check that the dialog applies to typed text decides the value.
    return CheckedWholeNumber(FormatC(" %d", settings.ReadInteger(kMonitor, key, defaultValue)), limits);
}

QString ReadDirectory(const TIniFile& settings, const QString& key)
{
    // The data folder is both the base of the default and the result for every stored value that
    // cannot be used.
    const QString fallback = DataPath();
    // Trimming first means that a value made only of blanks counts as empty.
    QString folder = settings.ReadString(kDirectory, key, fallback + QStringLiteral("Data/")).trimmed();
    if (folder.isEmpty())
        return fallback;
    // Example: "/home/u/cfg" becomes "/home/u/cfg/", so a stored folder always comes back ending
    // in a slash.
    if (!folder.endsWith(QChar('/')))
        folder += QChar('/');
    // The check runs on the path with its slash added; a file of that name, or a folder that is
    // gone, gives the data folder.
    return QFileInfo(folder).isDir() ? folder : fallback;
}

TIniFile SettingsFileNamed(const QString& fileName)
{
    return TIniFile(fileName, TIniEncoding::Utf8, TIniLineEnd::Lf);
}
} // namespace

std::unique_ptr<TIniFile> OpenSettingsFile()
{
    auto settings = std::make_unique<TIniFile>(SettingsFileNamed(SettingsFileName()));
    // When the kept file is the file beside the program, there is nothing to merge, and it is
    // returned as it is.
    if (settings->FileName() == ProgramSettingsFileName())
        return settings;
    const TIniFile distributed = ReadProgramSettingsFile();
    settings->SetDeferredWrites(true); // in memory until the settings are next saved
    // Only keys that the kept file lacks are written, so a value the user saved is never replaced
    // by the distributed one.
    for (const QString& section : {kLanguage, kWindow, kDirectory, kMonitor, kSerialPort})
        for (const auto& [key, value] : distributed.ReadSectionValues(section))
            if (!settings->ValueExists(section, key))
                settings->WriteString(section, key, value);
    // Deferral is switched off again before the file is returned; only the merged values were
    // written while it was on.
    settings->SetDeferredWrites(false);
    return settings;
}

TIniFile ReadProgramSettingsFile()
{
    return SettingsFileNamed(ProgramSettingsFileName());
}

QString StoredLanguageName(const TIniFile& settings)
{
    // A missing key reads as an empty string, and trimming makes a value of blanks read the same
    // way.
    return settings.ReadString(kLanguage, QStringLiteral("LangID"), QString()).trimmed();
}

bool StoreLanguageName(TIniFile& settings, const QString& name)
{
    return settings.WriteString(kLanguage, QStringLiteral("LangID"), name.trimmed());
}

QPoint ReadWindowPosition(const TIniFile& settings, const QString& keyX, const QString& keyY, int divisor, QSize screen,
                          QSize window)
{
    // Integer division rounds toward zero, as the placement always did.
    const int defaultX = (screen.width() - window.width()) / divisor;
    // Example: a 1920×1080 screen, a 600×400 window and a divisor of 2 give the default position
    // 660, 340.
    const int defaultY = (screen.height() - window.height()) / divisor;
    int x = settings.ReadInteger(kWindow, keyX, defaultX);
    int y = settings.ReadInteger(kWindow, keyY, defaultY);
    // The test is against the screen, not the window: x = 1900 on a 1920-wide screen is kept, even
    // though 580 of a 600-wide window then lie off the screen.
    if (x < 0 || x > screen.width())
        x = defaultX;
    if (y < 0 || y > screen.height())
        y = defaultY;
    return {x, y};
}

QSize ReadWindowSize(const TIniFile& settings, const QString& keyWidth, const QString& keyHeight, QSize defaultSize,
                     QSize screen)
{
    const int width = settings.ReadInteger(kWindow, keyWidth, defaultSize.width());
    const int height = settings.ReadInteger(kWindow, keyHeight, defaultSize.height());
    // Only an upper bound is applied: a stored width of 3000 on a 1920-wide screen gives 1920,
    // while a zero or negative stored size is returned unchanged.
    return {std::min(width, screen.width()), std::min(height, screen.height())};
}

void WriteWindowPosition(TIniFile& settings, const QString& keyX, const QString& keyY, QPoint position)
{
    settings.WriteInteger(kWindow, keyX, position.x());
    settings.WriteInteger(kWindow, keyY, position.y());
}

void WriteWindowSize(TIniFile& settings, const QString& keyWidth, const QString& keyHeight, QSize size)
{
    settings.WriteInteger(kWindow, keyWidth, size.width());
    settings.WriteInteger(kWindow, keyHeight, size.height());
}

QString ReadConfigFileDir(const TIniFile& settings)
{
    return ReadDirectory(settings, QStringLiteral("QDFileDir"));
}

QString ReadLinFileDir(const TIniFile& settings)
{
    return ReadDirectory(settings, QStringLiteral("LinFileDir"));
}

void WriteDirectories(TIniFile& settings, const QString& configFileDir, const QString& linFileDir)
{
    settings.WriteString(kDirectory, QStringLiteral("QDFileDir"), configFileDir);
    settings.WriteString(kDirectory, QStringLiteral("LinFileDir"), linFileDir);
}

TMonitorParams ReadMonitorSettings(const TIniFile& settings)
{
    TMonitorParams p;
    // Interval goes through the poll interval's own text form and check rather than through
    // CheckedSetting, so it follows that edit's format and limits.
    p.PollIntervalMs = CheckedPollInterval(PollIntervalText(settings.ReadInteger(kMonitor, "Interval", 2000)));
    p.GraphPointCount = CheckedSetting(settings, "GrafPointCount", 200, GraphPointCountLimits);
    p.GraphPointSymbol = ListIndex(settings, kMonitor, "GrafPointSymbol", 2, 6);
    p.Layout = ListIndex(settings, kMonitor, "Format", 0, 4);
    p.DecSeparator = ListIndex(settings, kMonitor, "DecSeparator", 0, 2);
    p.PvDigits = CheckedSetting(settings, "PrecisionPV", 10, PvDigitsLimits);
    // WriteMonitorSettings stores Mode as 1 or 2; any stored value other than 2, including a
    // missing key, means write every record.
    p.WriteAll = settings.ReadInteger(kMonitor, "Mode", 1) != 2;
    p.OnPvChange = settings.ReadBool(kMonitor, "OnChangePV", false);
    p.PvChangePercent = CheckedSetting(settings, "ChangePV", 10, PvChangeLimits);
    p.OnTransmitterError = settings.ReadBool(kMonitor, "OnTransmitterError", true);
    p.OnCommError = settings.ReadBool(kMonitor, "OnCommError", true);
    p.OnPeriod = settings.ReadBool(kMonitor, "OnConstPeriod", false);
    // ConstPeriod is stored in seconds and kept here in milliseconds: the default 300 becomes
    // 300000. WriteMonitorSettings divides by 1000 again and drops any remainder.
    p.RecordPeriodMs = CheckedSetting(settings, "ConstPeriod", 300, RecordPeriodSecondsLimits) * 1000;
    p.LogEnabled = settings.ReadBool(kMonitor, "LogFileEnable", true);
    p.LogFileName = settings.ReadString(kMonitor, "LogFileName", DataPath() + QStringLiteral("default.log"));
    p.LogAppend = settings.ReadBool(kMonitor, "LogFileAppend", true);
    // Any address outside 0..31 reads as 0, so the cast to uint8_t never truncates.
    p.Address = uint8_t(ListIndex(settings, kMonitor, "Address", 0, 32));
    // With Mode 2 and every criterion false, no record would qualify, so write-all is forced.
    if (!p.WriteAll && !p.OnPvChange && !p.OnTransmitterError && !p.OnCommError && !p.OnPeriod)
        p.WriteAll = true;
    return p;
}

void WriteMonitorSettings(TIniFile& settings, const TMonitorParams& p)
{
    settings.WriteInteger(kMonitor, "Interval", p.PollIntervalMs);
    settings.WriteInteger(kMonitor, "GrafPointCount", p.GraphPointCount);
    settings.WriteInteger(kMonitor, "GrafPointSymbol", p.GraphPointSymbol);
    settings.WriteInteger(kMonitor, "Format", p.Layout);
    settings.WriteInteger(kMonitor, "DecSeparator", p.DecSeparator);
    settings.WriteInteger(kMonitor, "PrecisionPV", p.PvDigits);
    settings.WriteInteger(kMonitor, "Mode", p.WriteAll ? 1 : 2);
    settings.WriteBool(kMonitor, "OnChangePV", p.OnPvChange);
    settings.WriteInteger(kMonitor, "ChangePV", p.PvChangePercent);
    settings.WriteBool(kMonitor, "OnTransmitterError", p.OnTransmitterError);
    settings.WriteBool(kMonitor, "OnCommError", p.OnCommError);
    settings.WriteBool(kMonitor, "OnConstPeriod", p.OnPeriod);
    settings.WriteInteger(kMonitor, "ConstPeriod", p.RecordPeriodMs / 1000);
    settings.WriteInteger(kMonitor, "Address", p.Address);
    settings.WriteBool(kMonitor, "LogFileEnable", p.LogEnabled);
    settings.WriteString(kMonitor, "LogFileName", p.LogFileName.trimmed());
    settings.WriteBool(kMonitor, "LogFileAppend", p.LogAppend);
}

TSerialSettings ReadSerialSettings(const TIniFile& settings)
{
    TSerialSettings s;
    // The default -100 is negative, which TSerialSettings takes as a request to detect a port; a
    // stored negative value means the same.
    s.Port = settings.ReadInteger(kSerialPort, "COM", -100);
    // Example: COM 20 gives 0, that is Not Connected; values from 0 to 16 and any negative value
    // pass through unchanged.
    if (s.Port > 16)
        s.Port = 0;
    s.BaudRateIndex = RadioIndex(settings, kSerialPort, "BaudRate", 2, 6);
    s.ParityIndex = RadioIndex(settings, kSerialPort, "Parity", 1, 3);
    // Masking keeps the low five bits without any range check: 33 reads as 1 and 40 as 8.
    s.MasterAddress = settings.ReadInteger(kSerialPort, "MasterAddress", 31) & 31;
    s.SlaveAddress = settings.ReadInteger(kSerialPort, "SlaveAddress", 0) & 31;
    return s;
}

void WriteSerialSettings(TIniFile& settings, int port, int baudRateIndex, int parityIndex,
                         const QString& masterAddressText, const QString& slaveAddressText)
{
    bool masterOk = false;
    bool slaveOk = false;
    int master = masterAddressText.trimmed().toInt(&masterOk);
    int slave = slaveAddressText.trimmed().toInt(&slaveOk);
    // If either text is not an integer, both addresses go back to the defaults 31 and 0, even the
    // one that parsed.
    if (!masterOk || !slaveOk) {
        master = 31;
        slave = 0;
    }
    settings.WriteInteger(kSerialPort, "COM", port);
    settings.WriteInteger(kSerialPort, "BaudRate", baudRateIndex);
    settings.WriteInteger(kSerialPort, "Parity", parityIndex);
    // Here the low 8 bits are kept, so 300 writes 44; ReadSerialSettings then keeps only five of
    // those bits, so 44 reads back as 12.
    settings.WriteInteger(kSerialPort, "MasterAddress", master & 0xFF);
    settings.WriteInteger(kSerialPort, "SlaveAddress", slave & 0xFF);
}
