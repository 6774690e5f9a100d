// The settings file through the program's start-up and close, on a screen of
// 1280 x 1024 pixels.

#include "linearisation/GraphForm.h"
#include "linearisation/LinearForm.h"
#include "model/Definice.h"
#include "monitoring/MonGraphForm.h"
#include "monitoring/MonitorParams.h"
#include "platform/CommPortDriver.h"
#include "platform/Controls.h"
#include "platform/Cp1250.h"
#include "platform/ProgramPath.h"
#include "platform/RadioGroup.h"
#include "shell/MainForm.h"
#include "shell/Program.h"
#include "shell/ProgramState.h"
#include "shell/Settings.h"
#include "shell/SettingsForm.h"
#include "support/MessageBoxScript.h"
#include "support/NoSerialPorts.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QTemporaryDir>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <ostream>
#include <sys/inotify.h>
#include <unistd.h>

// Readable failures.
inline void PrintTo(const QRect& r, std::ostream* out)
{
    *out << "(" << r.x() << ", " << r.y() << ") " << r.width() << " x " << r.height();
}
inline void PrintTo(const QPoint& p, std::ostream* out)
{
    *out << "(" << p.x() << ", " << p.y() << ")";
}
// QString values are printed in quotes so that leading blanks, as in the dialog's " 31", show up
// in failure messages.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace {

// The offscreen platform's own screen is 800 x 800; this one is chosen before
// the test program's main makes the application.
const bool screenChosen = [] {
    // The configfile part names a screen description given by the build, and the third argument 1
    // overwrites any value the caller's environment already holds, so the screen is 1280 x 1024
    // whatever shell runs the tests.
    setenv("QT_QPA_PLATFORM", "offscreen:configfile=" TAVRO02_TEST_SCREEN_CONFIG, 1);
    // The value only exists so that the lambda can initialise a namespace-scope constant, which
    // runs during static initialisation and so before any QGuiApplication is made.
    return true;
}();

// Ports whose devices are listed open; every attempt is counted.
class TPortLine : public TSerialLine {
public:
    // Only the device paths in `devices` open; any other path fails as a missing file.
    explicit TPortLine(QStringList devices) : devices_(std::move(devices)) {}
    // Counts every Open call of this line, failed or not; a start that detects a port tries COM1
    // to COM16 once each, while a start with a stored port opens that one device once, which is
    // how the tests tell the two apart.
    int opens = 0;

    bool Open(const QString& device, QString& error, bool& permissionDenied) override
    {
        // The count comes before the device check so that failed tries are counted too.
        ++opens;
        permissionDenied = false;
        open_ = devices_.contains(device);
        if (!open_)
            error = "No such file or directory";
        return open_;
    }
    void Close() override { open_ = false; }
    bool IsOpen() const override { return open_; }
    // The remaining operations succeed without effect: modem lines cannot be read (nullopt),
    // writes report every byte as written and reads return nothing.
    bool SetLine(int, TLineParity) override { return true; }
    bool SetRts(bool) override { return false; }
    bool SetDtr(bool) override { return false; }
    std::optional<unsigned> ModemLines() const override { return std::nullopt; }
    void Purge() override {}
    qint64 Write(const QByteArray& bytes) override { return bytes.size(); }
    QByteArray ReadAll() override { return {}; }

private:
    QStringList devices_;
    bool open_ = false;
};

// Counts the times a file of the folder is made or replaced (a save makes a
// new file and puts it in the old one's place) from now on.
class TFileReplaces {
public:
    // The watch starts at construction, so events from before, such as those of a start that ran
    // earlier, are not counted.
    TFileReplaces(const QString& folder, QString name)
        : name_(std::move(name)), fd_(inotify_init1(IN_NONBLOCK))
    {
        // IN_CREATE counts a file appearing under the name and IN_MOVED_TO a file renamed onto it;
        // a save through a temporary file gives one IN_MOVED_TO for the name, while the temporary
        // file's own create event carries another name and is skipped.
        inotify_add_watch(fd_, QFile::encodeName(folder).constData(), IN_CREATE | IN_MOVED_TO);
    }
    ~TFileReplaces() { close(fd_); }
    // inotify_init1 returns -1 when it fails, and then no events can be read.
    bool Active() const { return fd_ >= 0; }
    // Drains the queued events; because the descriptor is non-blocking, read returns -1 once the
    // queue is empty, which ends the loop, so a second call counts only events that came after the
    // first.
    int Count() const
    {
        int count = 0;
        // The alignment lets the cast below read event headers from the buffer; 64 KiB holds many
        // events per read.
        alignas(inotify_event) char buffer[64 * 1024];
        for (ssize_t size; (size = read(fd_, buffer, sizeof buffer)) > 0;) {
            for (const char* p = buffer; p < buffer + size;) {
                const auto* event = reinterpret_cast<const inotify_event*>(p);
                // Events with len 0 concern the watched folder itself and carry no name; the name
                // is NUL-padded, so decoding stops at its end.
                if (event->len > 0 && QFile::decodeName(event->name) == name_)
                    ++count;
                // Each record is a header followed by len bytes of name and padding, so this steps
                // to the next record.
                p += sizeof(inotify_event) + event->len;
            }
        }
        return count;
    }

private:
    QString name_;
    int fd_;
};

// Gives the device path the test program's start assigns to COM `com`, so that a line's list of
// openable devices can name ports by number.
QString Device(int com)
{
    return NoSerialPortDevice(com); // as the test program's start maps them
}

// Each test gets a fresh temporary folder that serves as both program and data folder; the
// settings file is Tavro02.INI in it.
class SettingsFileTest : public ::testing::Test {
protected:
    // Starts the program (again) in its folder; `ini`, when given, becomes
    // the settings file first. The COM ports listed can be opened.
    void Start(std::optional<QByteArray> ini = std::nullopt, QStringList openablePorts = {})
    {
        // A second Start in the same test first destroys the previous start's forms, which lets a
        // test close, start again and see what the close wrote.
        if (MainForm)
            DestroyForms();
        // Written before the forms exist, so the start-up below reads it.
        if (ini)
            WriteIni(*ini);
        // Resetting the program state keeps values of an earlier start, such as the monitoring
        // parameters, from passing for values read from the file.
        ResetProgramState();
        SetProgramPath(folder_.path());
        SetDataPath(folder_.path());
        CreateForms();
        // A new counting line for every start, so `opens` holds only this start's tries; it is
        // handed to the driver before StartUp so that detection and connection both go through it.
        line = new TPortLine(std::move(openablePorts));
        MainForm->RequestEngine->CommPortDriver->SetLine(line);
        StartUp();
    }
    void TearDown() override
    {
        if (MainForm)
            DestroyForms();
        // Path overrides are cleared so later tests in the same program see the default paths.
        SetProgramPath(std::nullopt);
        SetDataPath(std::nullopt);
        SetProgramFolderWritable(std::nullopt);
    }

    // Yes to the close question; no other box.
    void Close()
    {
        // Exactly one box may appear, the close question; a warning about a save that failed would
        // make two and fail the check.
        MessageBoxScript boxes;
        boxes.Answer(mrYes);
        // An ASSERT in a void helper leaves only this function; the calling test then goes on.
        ASSERT_TRUE(MainForm->ApplClose());
        EXPECT_EQ(boxes.ShownBoxes().size(), 1u);
    }

    QString IniPath() const { return folder_.filePath("Tavro02.INI"); }
    void WriteIni(const QByteArray& text) const
    {
        QFile file(IniPath());
        // Truncate keeps the tail of an earlier, longer text out of the new file.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
    }
    QByteArray IniText() const
    {
        QFile file(IniPath());
        // A missing file reads as "<missing>", so comparisons fail with a readable text rather
        // than matching an empty expectation.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }
    // Ends with a separator because the directory settings are compared in that form.
    QString Folder() const { return folder_.path() + "/"; }

    // Joins position and size in one rectangle, so one comparison checks both and PrintTo shows
    // both on a failure.
    static QRect Placement(const QWidget* window) { return {window->pos(), window->size()}; }

    QTemporaryDir folder_;
    // Set by each Start to the line of that start.
    TPortLine* line = nullptr;
};

TEST_F(SettingsFileTest, AStartWithoutSettingsCentresTheWindowsAndDetectsAPort)
{
    // Every position below assumes this screen; if the offscreen configuration was not applied,
    // the other checks would be meaningless.
    ASSERT_EQ(QGuiApplication::primaryScreen()->geometry(), QRect(0, 0, 1280, 1024));
    Start();
    const QSize main = MainForm->size();
    // The main window is centred: for a width w, x is (1280 - w) / 2.
    EXPECT_EQ(MainForm->pos(), QPoint((1280 - main.width()) / 2, (1024 - main.height()) / 2));
    const QSize lin = LinearForm->size();
    // The linearisation window takes a third of the free space on each axis, not a half.
    EXPECT_EQ(LinearForm->pos(), QPoint((1280 - lin.width()) / 3, (1024 - lin.height()) / 3));
    // Centred: (1280 - 852) / 2 = 214 and (1024 - 682) / 2 = 171.
    EXPECT_EQ(Placement(GraphForm), QRect(214, 171, 852, 682));
    // The numbers are a fifth of the free space, truncated: (1280 - 852) / 5 = 85.6 and (1024 -
    // 512) / 5 = 102.4.
    EXPECT_EQ(Placement(MonGraphForm), QRect(85, 102, 852, 512));

    EXPECT_EQ(ConfigFileDir, Folder()) << "no Data folder";
    EXPECT_EQ(LinFileDir, Folder());
    // The monitoring defaults when the file is missing.
    EXPECT_EQ(MonitorParams.PollIntervalMs, 2000);
    EXPECT_EQ(MonitorParams.GraphPointSymbol, 2);
    EXPECT_EQ(MonitorParams.PvDigits, 10);
    EXPECT_EQ(MonitorParams.RecordPeriodMs, 300000);
    // The default log lies in the program folder.
    EXPECT_EQ(MonitorParams.LogFileName, Folder() + "default.log");
    EXPECT_EQ(line->opens, 16) << "COM1 to COM16 tried";
    // No listed device opened, so no port was found and the list stays on its first item.
    EXPECT_EQ(SettingsForm->PortConnectCmBx->currentIndex(), 0);
    // A start with no file reads defaults and creates no file.
    EXPECT_FALSE(QFile::exists(IniPath())) << "reading writes nothing";
}

TEST_F(SettingsFileTest, StoredPlacementsOffTheScreenGiveWayToTheDefaults)
{
    using TExpected = std::function<QRect(QSize size)>;
    // The window is fetched through a function because each Start makes new forms, so the pointer
    // is only valid after the start; the expectation takes the size because the default position
    // depends on it.
    struct Case {
        const char* ini;
        QWidget* (*window)();
        TExpected expected;
    };
    auto main = [] { return static_cast<QWidget*>(MainForm); };
    auto lin = [] { return static_cast<QWidget*>(LinearForm); };
    auto graph = [] { return static_cast<QWidget*>(GraphForm); };
    auto monGraph = [] { return static_cast<QWidget*>(MonGraphForm); };
    // For the graph windows: a width of 5000 is cut to the screen's 1280 and then centred to x 0,
    // keeping the default y 171 and height 682; a 400 x 300 graph at x 1279 keeps its x and is
    // centred vertically at (1024 - 300) / 2 = 362; a height of 2000 becomes 1024 at y 0, and the
    // non-numeric x falls back to the default 85.
    const Case cases[] = {
        {"Main_X_Position=5000\nMain_Y_Position=40", main,
         [](QSize s) {
             // X 5000 lies beyond the screen and is replaced by the centred x, while the valid y
             // 40 is kept on its own.
             return QRect({(1280 - s.width()) / 2, 40}, s);
         }},
        {"Main_X_Position=1200\nMain_Y_Position=1024", main,
         [](QSize s) {
             // A position equal to the screen's width or height still counts as on the screen, so
             // 1024 is kept.
             return QRect({1200, 1024}, s);
         }},
        {"Main_X_Position=1280\nMain_Y_Position=1025", main,
         [](QSize s) {
             // X 1280 is kept, while y 1025 is one past the height and gives the centred y.
             return QRect({1280, (1024 - s.height()) / 2}, s);
         }},
        {"Main_X_Position=-1\nMain_Y_Position=0x10", main,
         [](QSize s) {
             // -1 is rejected, and "0x10" is read as hexadecimal 16.
             return QRect({(1280 - s.width()) / 2, 16}, s);
         }},
        {"UserLin_X_Position=7\nUserLin_Y_Position=-5", lin,
         [](QSize s) {
             // For the linearisation window the rejected y becomes a third of the free height.
             return QRect({7, (1024 - s.height()) / 3}, s);
         }},
        {"LinGraph_X_Size=5000", graph, [](QSize) { return QRect(0, 171, 1280, 682); }},
        {"LinGraph_X_Size=400\nLinGraph_Y_Size=300\nLinGraph_X_Position=1279", graph,
         [](QSize) { return QRect(1279, 362, 400, 300); }},
        {"MonGraph_Y_Size=2000\nMonGraph_X_Position=abc", monGraph, [](QSize) { return QRect(85, 0, 852, 1024); }},
    };
    for (const Case& c : cases) {
        // Each case starts afresh with only its own keys; the others take their defaults.
        Start(QByteArray("[Window]\n") + c.ini + "\n");
        QWidget* window = c.window();
        EXPECT_EQ(Placement(window), c.expected(window->size())) << c.ini;
    }
    // Names match whatever their case, and blanks around "=" do not count.
    Start("[window]\n  userlin_x_position = 9\nUSERLIN_Y_POSITION=11\n");
    EXPECT_EQ(LinearForm->pos(), QPoint(9, 11));
}

TEST_F(SettingsFileTest, DirectoriesEndWithASeparatorAndFallBackToTheDataFolder)
{
    // A Data subfolder is what a start with no directory keys takes.
    ASSERT_TRUE(QDir(folder_.path()).mkpath("Data"));
    ASSERT_TRUE(QDir(folder_.path()).mkpath("runs/2024"));
    const QString runs = folder_.filePath("runs/2024");
    struct Case {
        QString ini;
        QString configDir;
        QString linDir;
    };
    // Blanks around a value are dropped and the separator is added only when missing; a folder
    // that does not exist, a Windows-style path, an empty value and quoted blanks all give the
    // program folder, not the Data folder.
    const Case cases[] = {
        {"", Folder() + "Data/", Folder() + "Data/"},
        {"QDFileDir=  " + runs + "  \nLinFileDir=" + runs + "/", runs + "/", runs + "/"},
        {"QDFileDir=" + folder_.filePath("gone") + "\nLinFileDir=C:\\Data\\", Folder(), Folder()},
        {"QDFileDir=\nLinFileDir=\"  \"", Folder(), Folder()},
    };
    for (const Case& c : cases) {
        Start(("[Directory]\n" + c.ini + "\n").toUtf8());
        EXPECT_EQ(ConfigFileDir, c.configDir) << c.ini.toStdString();
        EXPECT_EQ(LinFileDir, c.linDir) << c.ini.toStdString();
    }
    // What the file dialogs chose last is what the next start uses.
    ConfigFileDir = runs + "/";
    Close();
    Start();
    EXPECT_EQ(ConfigFileDir, runs + "/");
    // The last case stored the program folder for LinFileDir and the close wrote it, so the
    // existing Data folder is not taken.
    EXPECT_EQ(LinFileDir, Folder());
}

TEST_F(SettingsFileTest, MonitorKeysPassTheDialogsChecksAndAreWrittenAsChecked)
{
    struct Case {
        const char* ini;
        std::function<int()> actual;
        int expected;
        const char* written; // the key's line after the close
    };
    // Read through functions because the monitoring parameters are reset and read anew by each
    // start.
    auto interval = [] { return MonitorParams.PollIntervalMs; };
    auto period = [] { return MonitorParams.RecordPeriodMs; };
    auto writeAll = [] { return int(MonitorParams.WriteAll); };
    // Interval is kept between 1000 and 1200000 ms and 1234 becomes 1200; ConstPeriod is seconds
    // in the file and milliseconds in the parameters, at least 20 s (10 gives 20000 ms, written as
    // 20); GrafPointCount is at least 20, PrecisionPV at most 25 and ChangePV at least 1;
    // out-of-range Address, Format, DecSeparator and GrafPointSymbol values give 0, 0, 0 and 2;
    // Mode=2 writes only on errors while both error keys stay at 1, and with both at 0 it becomes
    // 1, as 7 does; "yes" is no number and gives 0.
    const Case cases[] = {
        {"Interval=500", interval, 1000, "Interval=1000"},
        {"Interval=1234", interval, 1200, "Interval=1200"},
        {"Interval=0x7D0", interval, 2000, "Interval=2000"},
        {"Interval=99999999", interval, 1200000, "Interval=1200000"},
        {"ConstPeriod=10", period, 20000, "ConstPeriod=20"},
        {"ConstPeriod=600", period, 600000, "ConstPeriod=600"},
        {"GrafPointCount=5", [] { return MonitorParams.GraphPointCount; }, 20, "GrafPointCount=20"},
        {"PrecisionPV=99", [] { return MonitorParams.PvDigits; }, 25, "PrecisionPV=25"},
        {"ChangePV=0", [] { return MonitorParams.PvChangePercent; }, 1, "ChangePV=1"},
        {"Address=40", [] { return int(MonitorParams.Address); }, 0, "Address=0"},
        {"Address=7", [] { return int(MonitorParams.Address); }, 7, "Address=7"},
        {"Format=4", [] { return MonitorParams.Layout; }, 0, "Format=0"},
        {"Format=3", [] { return MonitorParams.Layout; }, 3, "Format=3"},
        {"DecSeparator=-1", [] { return MonitorParams.DecSeparator; }, 0, "DecSeparator=0"},
        {"GrafPointSymbol=6", [] { return MonitorParams.GraphPointSymbol; }, 2, "GrafPointSymbol=2"},
        {"GrafPointSymbol=5", [] { return MonitorParams.GraphPointSymbol; }, 5, "GrafPointSymbol=5"},
        {"Mode=2", writeAll, 0, "Mode=2"},
        {"Mode=2\nOnTransmitterError=0\nOnCommError=0", writeAll, 1, "Mode=1"},
        {"Mode=7", writeAll, 1, "Mode=1"},
        {"OnChangePV=yes", [] { return int(MonitorParams.OnPvChange); }, 0, "OnChangePV=0"},
        {"LogFileAppend=0", [] { return int(MonitorParams.LogAppend); }, 0, "LogFileAppend=0"},
    };
    for (const Case& c : cases) {
        Start(QByteArray("[Monitor]\n") + c.ini + "\n");
        EXPECT_EQ(c.actual(), c.expected) << c.ini;
        // The close writes the checked value back, not the text that was read.
        Close();
        // Compared line by line, so the key's place and the other keys do not matter.
        EXPECT_TRUE(IniText().split('\n').contains(c.written)) << c.ini << "\n" << IniText().toStdString();
    }
    // Section and key names in any case, blanks around them, and a file name trimmed of its
    // blanks.
    Start("[monitor]\n interval = 3000 \nLogFileName=  /var/log/runs.log  \n");
    EXPECT_EQ(MonitorParams.PollIntervalMs, 3000);
    EXPECT_EQ(MonitorParams.LogFileName, "/var/log/runs.log");
}

TEST_F(SettingsFileTest, TheStoredPortIsTakenWithoutDetectionAndOutOfRangeIndexesAreCorrected)
{
    struct Case {
        const char* ini;
        int opens; // device opens during the start-up: detection, then the connection
        int port;
        int baudRate;
        int parity;
        const char* pcAddress;
        const char* transmitterAddress;
    };
    // COM=0 does not connect and runs no detection; COM=17 is out of range, gives 0 and runs no
    // detection either, while COM=-1 detects: 16 tries, COM3 found, then one open to connect, 17
    // in all; a baud index of 9 becomes 5 and -2 becomes 2; a parity of 7 becomes 2 and -1 becomes
    // 1; for the addresses, 40 shows as 8, -1 as 31, 0x1F as 31 and "x" as 0.
    const Case cases[] = {
        {"COM=0", 0, 0, 2, 1, " 31", " 0"},
        {"COM=17\nBaudRate=9\nParity=-1", 0, 0, 5, 1, " 31", " 0"},
        {"COM=3\nBaudRate=-2\nParity=7\nMasterAddress=40\nSlaveAddress=-1", 1, 3, 2, 2, " 8", " 31"},
        {"COM=-1\nBaudRate=4\nParity=0\nMasterAddress=0x1F\nSlaveAddress=x", 17, 3, 4, 0, " 31", " 0"},
    };
    for (const Case& c : cases) {
        // Only COM3's device opens.
        Start(QByteArray("[SerialPort]\n") + c.ini + "\n", {Device(3)});
        const TSettingsForm* options = SettingsForm;
        EXPECT_EQ(line->opens, c.opens) << c.ini;
        EXPECT_EQ(options->PortConnectCmBx->currentIndex(), c.port) << c.ini;
        // Connected exactly when a port was taken.
        EXPECT_EQ(MainForm->RequestEngine->CommPortDriver->Connected(), c.port > 0) << c.ini;
        EXPECT_EQ(options->BaudRateRG->ItemIndex(), c.baudRate) << c.ini;
        EXPECT_EQ(options->ParityRG->ItemIndex(), c.parity) << c.ini;
        EXPECT_EQ(options->SAEdt->text(), c.pcAddress) << c.ini;
        EXPECT_EQ(options->DAEdt->text(), c.transmitterAddress) << c.ini;
        if (c.port == 0) {
            // A start that leaves the port unconnected shows no message.
            EXPECT_EQ(options->SerPortStatusBar->currentMessage(), "") << c.ini;
        }
    }
}

TEST_F(SettingsFileTest, TheCloseWritesEverySectionInItsOrderAndKeepsWhatItDoesNotOwn)
{
    // A comment line, a section the program does not own and a [SerialPort] section whose COM=17
    // is out of range; all of it must survive the close unchanged.
    const QByteArray kept = "; written by the distributor\n[Maker]\nName=Someone\n\n[SerialPort]\nCOM=17\nBaudRate=4\n";
    Start(kept);
    // Moved before the close, so the written position shows that the close takes the window's
    // current place.
    MainForm->move(100, 50);
    Close();
    // The close releases the settings file.
    EXPECT_EQ(SettingsFile, nullptr);
    const QSize lin = LinearForm->size();
    // The kept text stays first and verbatim, followed by the owned sections in the order Monitor,
    // Directory, Window; the linearisation position is the default third and the graph windows
    // keep their defaults.
    const QString expected = QString::fromUtf8(kept) +
                             "[Monitor]\nInterval=2000\nGrafPointCount=200\nGrafPointSymbol=2\nFormat=0\n"
                             "DecSeparator=0\nPrecisionPV=10\nMode=1\nOnChangePV=0\nChangePV=10\n"
                             "OnTransmitterError=1\nOnCommError=1\nOnConstPeriod=0\nConstPeriod=300\nAddress=0\n"
                             "LogFileEnable=1\nLogFileName=" +
                             Folder() + "default.log\nLogFileAppend=1\n[Directory]\nQDFileDir=" + Folder() +
                             "\nLinFileDir=" + Folder() + "\n[Window]\nMain_X_Position=100\nMain_Y_Position=50\n" +
                             QStringLiteral("UserLin_X_Position=%1\nUserLin_Y_Position=%2\n")
                                 .arg((1280 - lin.width()) / 3)
                                 .arg((1024 - lin.height()) / 3) +
                             "LinGraph_X_Position=214\nLinGraph_Y_Position=171\nLinGraph_X_Size=852\n"
                             "LinGraph_Y_Size=682\nMonGraph_X_Position=85\nMonGraph_Y_Position=102\n"
                             "MonGraph_X_Size=852\nMonGraph_Y_Size=512\n";
    EXPECT_EQ(QString::fromUtf8(IniText()), expected) << "\" Not Connected\": [SerialPort] as it was";
}

TEST_F(SettingsFileTest, AfterARestartEverythingIsAsItWasLeft)
{
    // Only COM2's device opens, so detection takes it.
    Start(std::nullopt, {Device(2)});
    ASSERT_EQ(SettingsForm->PortConnectCmBx->currentIndex(), 2) << "detected: the first port that opens";
    // Shown so that moves and resizes act on real windows and the recorded placements are what the
    // platform applied.
    for (QWidget* window : {static_cast<QWidget*>(MainForm), static_cast<QWidget*>(LinearForm),
                            static_cast<QWidget*>(GraphForm), static_cast<QWidget*>(MonGraphForm)})
        window->show();
    MainForm->move(40, 30);
    LinearForm->move(300, 200);
    GraphForm->resize(500, 400);
    GraphForm->move(600, 500);
    MonGraphForm->resize(700, 300);
    MonGraphForm->move(10, 700);
    // Recorded after the changes, since the platform may adjust what was asked.
    const QRect placements[] = {Placement(MainForm), Placement(LinearForm), Placement(GraphForm),
                                Placement(MonGraphForm)};
    SettingsForm->BaudRateRG->SetItemIndex(4);
    SettingsForm->ParityRG->SetItemIndex(2);
    SettingsForm->SAEdt->setText(" 5");
    SettingsForm->DAEdt->setText(" 9");
    MonitorParams.PollIntervalMs = 5000;
    MonitorParams.WriteAll = false;
    MonitorParams.OnTransmitterError = false;
    MonitorParams.OnPeriod = true;
    MonitorParams.RecordPeriodMs = 60000;
    MonitorParams.Address = 12;
    MonitorParams.GraphPointSymbol = 4;
    // The leading blank is dropped when the name is read again.
    MonitorParams.LogFileName = " /tmp/run log.txt";
    Close();

    // The second run reads the file written by the first run's close, so a start and a close in a
    // row must change nothing.
    for (int run = 1; run <= 2; ++run) {
        Start(std::nullopt, {Device(2)});
        // The stored COM2 is opened directly.
        EXPECT_EQ(line->opens, 1) << "the stored port, not detected";
        for (QWidget* window : {static_cast<QWidget*>(MainForm), static_cast<QWidget*>(LinearForm),
                                static_cast<QWidget*>(GraphForm), static_cast<QWidget*>(MonGraphForm)})
            window->show();
        EXPECT_EQ(Placement(MainForm), placements[0]) << "run " << run;
        EXPECT_EQ(Placement(LinearForm), placements[1]) << "run " << run;
        EXPECT_EQ(Placement(GraphForm), placements[2]) << "run " << run;
        EXPECT_EQ(Placement(MonGraphForm), placements[3]) << "run " << run;
        EXPECT_EQ(SettingsForm->PortConnectCmBx->currentIndex(), 2);
        EXPECT_TRUE(MainForm->RequestEngine->CommPortDriver->Connected());
        EXPECT_EQ(SettingsForm->BaudRateRG->ItemIndex(), 4);
        EXPECT_EQ(SettingsForm->ParityRG->ItemIndex(), 2);
        // Tag holds an edit's numeric value.
        EXPECT_EQ(Tag(SettingsForm->SAEdt), 5);
        EXPECT_EQ(Tag(SettingsForm->DAEdt), 9);
        EXPECT_EQ(MonitorParams.PollIntervalMs, 5000);
        EXPECT_FALSE(MonitorParams.WriteAll);
        EXPECT_FALSE(MonitorParams.OnTransmitterError);
        EXPECT_TRUE(MonitorParams.OnPeriod);
        EXPECT_EQ(MonitorParams.RecordPeriodMs, 60000);
        EXPECT_EQ(MonitorParams.Address, 12);
        EXPECT_EQ(MonitorParams.GraphPointSymbol, 4);
        EXPECT_EQ(MonitorParams.LogFileName, "/tmp/run log.txt");
        Close();
    }
}

TEST_F(SettingsFileTest, AFileThatCannotBeWrittenAtCloseIsReportedOnceAndTheProgramCloses)
{
    // A folder where the file should be: no save can replace it, whoever runs the test.
    ASSERT_TRUE(QDir(folder_.path()).mkdir("Tavro02.INI"));
    // The start reads no file, since a folder cannot be read as one.
    Start();
    MessageBoxScript boxes;
    // Yes to the close question, then OK to the warning.
    boxes.Answer(mrYes).Answer(mrOk);
    // The close goes ahead although the save failed.
    EXPECT_TRUE(MainForm->ApplClose());
    ASSERT_EQ(boxes.ShownBoxes().size(), 2u);
    EXPECT_EQ(boxes.ShownBoxes()[1].kind, TMsgKind::Warning);
    // The message names the path and then, in parentheses, the reason.
    EXPECT_TRUE(boxes.ShownBoxes()[1].text.startsWith("The settings cannot be saved in the file '" + IniPath() + "' ("))
        << boxes.ShownBoxes()[1].text.toStdString();
    // The settings file is released even after a failed save.
    EXPECT_EQ(SettingsFile, nullptr);
}

TEST_F(SettingsFileTest, TheLanguageNameIsOnDiskAsSoonAsItIsChosen)
{
    // The blanks around the stored name are dropped.
    Start("[Language]\nLangID=  Deutsch \n");
    EXPECT_EQ(StoredLanguageName(*SettingsFile), "Deutsch");
    ASSERT_TRUE(StoreLanguageName(*SettingsFile, " Česky "));
    // Only the language section is on disk: the other sections are written at the close, so this
    // is the language store's own immediate write, trimmed and in UTF-8.
    EXPECT_EQ(IniText(), QString("[Language]\nLangID=Česky\n").toUtf8());
}

// A folder name may hold a line break. Written as it stands it would give
// the file a line "[Maker]" and keys of its own.
TEST_F(SettingsFileTest, AFolderWithALineBreakInItsNameIsNotStoredAndTheFolderBeforeItStays)
{
    ASSERT_TRUE(QDir(folder_.path()).mkpath("runs"));
    // A real folder whose name holds line breaks and a section header.
    const QString forged = "new\n[Maker]\nName=Forged";
    ASSERT_TRUE(QDir(folder_.path()).mkpath(forged));
    // A folder stored before, which must stay the stored value.
    Start(("[Directory]\nQDFileDir=" + Folder() + "runs/\n").toUtf8());
    ConfigFileDir = Folder() + forged + "/";
    LinFileDir = Folder() + forged + "/";
    // A moved window shows later whether the keys written after the directory section are still
    // read.
    LinearForm->move(7, 9);
    Close();
    // Neither folder's name reached the file, so no [Maker] section was written.
    EXPECT_FALSE(IniText().contains("Forged")) << IniText().toStdString();

    Start();
    EXPECT_EQ(ConfigFileDir, Folder() + "runs/");
    // LinFileDir was never stored, so the next start falls back to the program folder.
    EXPECT_EQ(LinFileDir, Folder()) << "no folder stored before: the default";
    EXPECT_EQ(MainForm->Maker.Name, "");
    EXPECT_EQ(LinearForm->pos(), QPoint(7, 9)) << "the keys after it are read";
}

TEST_F(SettingsFileTest, AnOlderSettingsFileInWindows1250KeepsItsLetters)
{
    ASSERT_TRUE(QDir(folder_.path()).mkpath(QString::fromUtf8("Měření")));
    const QString measured = Folder() + QString::fromUtf8("Měření/");
    // The whole file is in Windows-1250 with CR LF line ends.
    Start(EncodeCp1250("[Language]\r\nLangID=" + QString::fromUtf8("Česky") + "\r\n[Directory]\r\nQDFileDir=" +
                       measured + "\r\n"));
    EXPECT_EQ(StoredLanguageName(*SettingsFile), QString::fromUtf8("Česky"));
    EXPECT_EQ(ConfigFileDir, measured);
    Close();
    // Split on LF alone, so the exact matches below also require LF line ends in the written file,
    // since a CR would stay on each line.
    const QStringList lines = QString::fromUtf8(IniText()).split('\n');
    EXPECT_TRUE(lines.contains(QString::fromUtf8("LangID=Česky"))) << IniText().toStdString();
    EXPECT_TRUE(lines.contains("QDFileDir=" + measured)) << IniText().toStdString();
}

// A UTF-8 settings file with one line in Windows-1250 (written by an older
// version or an editor): each line is read in its own encoding, so the
// UTF-8 letters stay letters, also those Windows-1250 lacks, and both
// folders are found, and the close writes every line back in UTF-8.
TEST_F(SettingsFileTest, AUtf8SettingsFileWithOneWindows1250LineKeepsTheLettersOfEveryLine)
{
    const QString measured = Folder() + QString::fromUtf8("Měření/Søren à Évora/");
    const QString records = Folder() + QString::fromUtf8("Zápis/");
    // The paths are absolute, so a QDir without a path can make them.
    ASSERT_TRUE(QDir().mkpath(measured));
    ASSERT_TRUE(QDir().mkpath(records));
    // Every line is UTF-8 but the LinFileDir line, which is Windows-1250.
    Start("[Language]\nLangID=" + QString::fromUtf8("Česky").toUtf8() + "\n[Directory]\nQDFileDir=" +
          measured.toUtf8() + "\n" + EncodeCp1250("LinFileDir=" + records) + "\n");
    EXPECT_EQ(StoredLanguageName(*SettingsFile), QString::fromUtf8("Česky"));
    EXPECT_EQ(ConfigFileDir, measured);
    EXPECT_EQ(LinFileDir, records);
    Close();
    const QByteArray written = IniText();
    // The written file is UTF-8 as a whole.
    EXPECT_TRUE(written.isValidUtf8());
    const QStringList lines = QString::fromUtf8(written).split('\n');
    EXPECT_TRUE(lines.contains(QString::fromUtf8("LangID=Česky"))) << written.toStdString();
    EXPECT_TRUE(lines.contains("QDFileDir=" + measured)) << written.toStdString();
    EXPECT_TRUE(lines.contains("LinFileDir=" + records)) << written.toStdString();
}

// Every key written at once replaced the whole file dozens of times, each
// time with a file that held only part of the settings.
TEST_F(SettingsFileTest, TheCloseReplacesTheFileOnce)
{
    Start("[Maker]\nName=Someone\n", {Device(2)});
    // Made after the start, so only the close's replacements are counted.
    const TFileReplaces replaces(folder_.path(), "Tavro02.INI");
    ASSERT_TRUE(replaces.Active());
    Close();
    // A single replacement for every section.
    EXPECT_EQ(replaces.Count(), 1);
    // The connected port is written.
    EXPECT_TRUE(IniText().contains("\nCOM=2\n"));
    // The file ends with the last key of the last section, so the single replacement held every
    // setting.
    EXPECT_TRUE(IniText().endsWith("\nMonGraph_Y_Size=512\n"));
}

// An installed program's folder takes no files: the settings are kept in the
// user's folder. A distributor may still put a settings file beside the
// program: the maker's section comes from there alone, and its settings are
// the start values of every key the user's file does not hold.
TEST_F(SettingsFileTest, BesideAReadOnlyProgramTheDistributorsFileGivesTheMakerAndTheStartValues)
{
    const QTemporaryDir userConfig;
    struct TUserConfig {
        // Captured by its initialiser before the constructor body replaces the variable; the
        // destructor puts it back.
        const QByteArray previous = qgetenv("XDG_CONFIG_HOME");
        explicit TUserConfig(const QString& folder) { qputenv("XDG_CONFIG_HOME", folder.toLocal8Bit()); }
        ~TUserConfig() { qputenv("XDG_CONFIG_HOME", previous); }
    } userConfigHome(userConfig.path());
    // The program folder is treated as not writable, so the settings go to the user's folder under
    // XDG_CONFIG_HOME.
    SetProgramFolderWritable(false);
    QFile user(userConfig.path() + "/tavro02/Tavro02.INI");
    // Leaves `user` open after reading, so it must be closed before it is opened again.
    auto userText = [&user] {
        return user.open(QIODevice::ReadOnly) ? QString::fromUtf8(user.readAll()) : QString("<missing>");
    };

    const QByteArray distributed = "[Maker]\nName=Example Instruments Ltd.\n"
                                   "[Window]\nUserLin_X_Position=9\nUserLin_Y_Position=11\n"
                                   "[Monitor]\nInterval=5000\n[SerialPort]\nCOM=3\n";
    // The distributor's file is the one in the program folder.
    Start(distributed, {Device(3)});
    EXPECT_EQ(MainForm->MakerNameLbl->text(), "Example Instruments Ltd.");
    EXPECT_EQ(LinearForm->pos(), QPoint(9, 11));
    EXPECT_EQ(MonitorParams.PollIntervalMs, 5000);
    EXPECT_EQ(SettingsForm->PortConnectCmBx->currentIndex(), 3);
    // The distributor's COM3 is opened directly.
    EXPECT_EQ(line->opens, 1) << "the distributor's port, not detected";
    LinearForm->move(30, 40);
    Close();
    // The program's folder is not written.
    EXPECT_EQ(IniText(), distributed) << "the program's folder is not written";
    QString text = userText();
    // QFile refuses to open a file that is already open, so this close lets the write below
    // succeed.
    user.close();
    for (const char* line : {"UserLin_X_Position=30", "UserLin_Y_Position=40", "Interval=5000", "COM=3"})
        EXPECT_TRUE(text.split('\n').contains(line)) << line << "\n" << text.toStdString();
    // The maker's section never comes from, nor goes to, the user's file.
    EXPECT_FALSE(text.contains("Maker")) << text.toStdString();

    // A user's file of an older run holds a [Maker] and no monitoring keys.
    ASSERT_TRUE(user.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // A user file with a [Maker] of its own and no monitoring keys.
    user.write("[Maker]\nName=Someone Else\n[Window]\nUserLin_X_Position=50\nUserLin_Y_Position=60\n");
    user.close();
    Start(std::nullopt, {Device(3)});
    // The maker still comes from the distributor's file.
    EXPECT_EQ(MainForm->MakerNameLbl->text(), "Example Instruments Ltd.");
    EXPECT_EQ(LinearForm->pos(), QPoint(50, 60)) << "the user's values win";
    // A key the user's file lacks takes the distributor's value.
    EXPECT_EQ(MonitorParams.PollIntervalMs, 5000) << "the distributor's start value";
    Close();

    // Without the distributor's file there is no maker, whatever the user's file holds.
    ASSERT_TRUE(QFile::remove(IniPath()));
    Start(std::nullopt, {Device(3)});
    // No maker, although the user's file holds one.
    EXPECT_EQ(MainForm->Maker.Name, "");
    EXPECT_EQ(LinearForm->pos(), QPoint(50, 60));
    // COM3 was written to the user's file by the close above.
    EXPECT_EQ(line->opens, 1) << "the port kept in the user's file";
}

} // namespace
