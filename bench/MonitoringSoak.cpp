// Monitoring for a simulated week: a 1 s poll against the in-process
// simulator on virtual time, with the log in a temporary folder. Prints per
// simulated day the cycles, the records written, the lines in the log, the
// lines in the record window, the graph points and the resident memory.
//
//   tavro-bench-monitoring [--days n] [--profile name]
//
// Passes (exit 0) when the resident memory after the last day is within
// 4 MiB of that after day 1 and the log holds exactly the records written
// (besides the lines that frame the run).

#include "SimDevice.h"
#include "SimLine.h"
#include "model/Definice.h"
#include "monitoring/MonitorParams.h"
#include "monitoring/MonitoringCycle.h"
#include "platform/Clock.h"
#include "platform/CommPortDriver.h"
#include "platform/MessageBox.h"
#include "platform/ProgramPath.h"
#include "shell/MainForm.h"
#include "shell/Program.h"
#include "shell/ProgramState.h"
#include "shell/SettingsForm.h"
#include "support/NoSerialPorts.h"
#include "support/OwnRuntimeFolder.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// Resident memory of this process, KiB (0 where /proc is missing).
long ResidentKiB()
{
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return 0;
}

// Counts the lines of a growing file, reading only what was added.
class TLineCounter {
public:
    explicit TLineCounter(const QString& fileName) : file_(fileName) {}
    qint64 Count()
    {
        if (!file_.isOpen() && !file_.open(QIODevice::ReadOnly))
            return lines_;
        const QByteArray added = file_.readAll();
        lines_ += added.count("\r\n");
        return lines_;
    }

private:
    QFile file_;
    qint64 lines_ = 0;
};

} // namespace

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    UseNoSerialPorts(); // no real port of the machine is probed or opened
    UseOwnRuntimeFolder(TAVRO02_TEST_RUNTIME_DIR);

    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription("A simulated week of monitoring at a 1 s poll.");
    parser.addHelpOption();
    QCommandLineOption daysOption("days", "Simulated days (default 7).", "n", "7");
    QCommandLineOption profile({"p", "profile"}, "Simulator profile (default fw191).", "name", "fw191");
    parser.addOptions({daysOption, profile});
    parser.process(app);
    const std::optional<TSimProfile> chosen = SimProfileByName(parser.value(profile));
    if (!chosen) {
        std::fprintf(stderr, "unknown profile; known: %s\n", qPrintable(SimProfileNames().join(", ")));
        return 2;
    }
    const int days = std::max(1, parser.value(daysOption).toInt());

    QTemporaryDir folder;
    SetDataPath(folder.path());
    ResetProgramState();
    VirtualTime::Enable(0);
    CreateForms();
    StartUp();
    TSimDevice device(*chosen, 0);
    // A PV that ramps over the day, so that the graph's axis keeps moving.
    device.Transmitter().SetPvRamp(20.0, 80.0, 3600.0);
    MainForm->RequestEngine->CommPortDriver->SetLine(new TSimLine(&device));
    SettingsForm->PortConnectCmBx->setCurrentIndex(1);
    SettingsForm->PortConnectCmBxChange(SettingsForm->PortConnectCmBx);
    QStringList boxes;
    SetMessageBoxHandler([&boxes](const TMessageBoxRequest& box) {
        boxes << box.text;
        return (box.buttons & mbYes) ? int(mrYes) : int(mrOk);
    });

    qint64 cycles = 0;
    QObject::connect(&device, &TSimDevice::RequestDecoded, [&cycles](const TSimRequest& r) {
        if (r.Param == 215)
            ++cycles;
    });

    MonitorParams.PollIntervalMs = 1000;
    MonitorParams.LogAppend = false;
    MainForm->MonStartBtn->click();
    for (int i = 0; i < 1000 && !(ProcessRecord.State == 220 && MainForm->MonitoringCycle->Run().PvReadPrepared); ++i)
        VirtualTime::Advance(10);
    // What the start writes before the first record: the start lines, the
    // address line, the range line, the header and its rules.
    const int frameLines = MainForm->MonMemoLineCount();
    TLineCounter log(MonitorParams.LogFileName);
    const qint64 firstCycle = cycles;

    std::printf("Monitoring soak, profile %s, poll 1 s, %d simulated days; log %s\n", qPrintable(chosen->Name), days,
                qPrintable(MonitorParams.LogFileName));
    std::printf("%4s %10s %10s %10s %8s %8s %10s %9s\n", "day", "cycles", "records", "log lines", "window", "points",
                "RSS KiB", "real s");
    std::fflush(stdout);

    QElapsedTimer clock;
    clock.start();
    qint64 records = 0;
    int windowLines = frameLines;
    long rssDay1 = 0, rssLast = 0;
    bool logMatches = true;
    for (int day = 1; day <= days; ++day) {
        for (int second = 0; second < 86400; ++second) {
            VirtualTime::Advance(1000);
            // The simulator keeps every request it decoded; that is the
            // bench's memory, not the program's.
            device.ClearLog();
            // Lines added to the window since the last second; a wipe leaves
            // only the lines written after it.
            const int now = MainForm->MonMemoLineCount();
            records += now >= windowLines ? now - windowLines : now;
            windowLines = now;
        }
        const qint64 logLines = log.Count() - frameLines;
        logMatches = logLines == records;
        const long rss = ResidentKiB();
        if (day == 1)
            rssDay1 = rss;
        rssLast = rss;
        std::printf("%4d %10lld %10lld %10lld %8d %8lld %10ld %9.1f\n", day, cycles - firstCycle, records, logLines,
                    windowLines, qint64(MainForm->MonitoringCycle->Series().Points().size()), rss,
                    clock.elapsed() / 1000.0);
        std::fflush(stdout);
    }

    MainForm->MonStopBtn->click();
    const bool memoryFlat = rssLast - rssDay1 <= 4 * 1024;
    std::printf("resident memory day %d - day 1: %ld KiB (limit 4096): %s\n", days, rssLast - rssDay1,
                memoryFlat ? "ok" : "FAILED");
    std::printf("log lines equal records written: %s\n", logMatches ? "ok" : "FAILED");
    for (const QString& box : boxes)
        std::printf("box: %s\n", qPrintable(box));
    SetMessageBoxHandler({});
    DestroyForms();
    VirtualTime::Disable();
    return memoryFlat && logMatches ? 0 : 1;
}
