// Reads a whole configuration from the simulated transmitter in real time,
// with the line's wire time emulated, at 2400, 9600 and 19200 Bd with odd
// parity, and compares the time taken with what the line itself needs: every
// byte of every request and answer at 11 bits, plus the simulator's
// turnaround for each exchange.
//
//   tavro-bench-transfer [--pty] [--turnaround ms] [--profile name] [--exchanges]
//                        [--rates 2400,9600,19200] [--fault lost|damaged [--fault-at n]]
//
// --pty goes through a pseudo-terminal and the program's real serial port in
// place of the in-process line. --rates reads at the rates named only.
// --fault puts one fault on the n-th request of each read (the 30th unless
// --fault-at says otherwise; the identification's requests count): "lost",
// the transmitter does not answer it; "damaged", its answer comes with a
// wrong check byte. Only that one send is hit: a re-send of the same request
// is answered. Every question the read asks is answered Yes and counted.
// Every read's configuration but the working time is compared with the one a
// clean read without wire-time emulation gets from the same simulated
// transmitter.
//
// Each rate is read in two ways. In process: the main window is never shown
// and its Read handler is called directly. Then through the main window, as
// the program runs: the window shown (offscreen unless QT_QPA_PLATFORM says
// otherwise) and its Read button clicked. A last block splits the time over
// the bound, per exchange: from the click to the first request, from the
// last byte of an answer leaving the simulator to the next request reaching
// it (the program's own time between two exchanges), how late the simulator
// put the last byte of an answer on the line (its timers run in the
// program's event loop), and from the last answer to the end of the read,
// with the ratio the read would reach without the simulator's lateness.
// --exchanges lists every exchange of the window's reads.

#include "SimDevice.h"
#include "SimLine.h"
#include "SimPty.h"
#include "model/Definice.h"
#include "platform/Clock.h"
#include "platform/CommPortDriver.h"
#include "platform/MessageBox.h"
#include "shell/MainForm.h"
#include "shell/Program.h"
#include "shell/ProgramState.h"
#include "shell/SettingsForm.h"
#include "support/NoSerialPorts.h"
#include "support/OwnRuntimeFolder.h"
#include "texts/Retezce.h"
#include "texts/TextIds.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QPushButton>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace {

enum class TPath { InProcess, Window };
enum class TFault { None, Lost, Damaged };

struct TBenchOptions {
    int turnaroundMs = 5;
    TSimProfile profile;
    bool pty = false;
    bool wireTime = true;
    TFault fault = TFault::None;
    int faultAt = 30; // the request of the read the fault hits, from 1
};

// One request and its answer, in ms since the read started.
struct TExchange {
    double requestAt = 0;    // the request reached the simulator
    double lastByteAt = -1;  // the last byte of its answer left the simulator
    double lastByteDue = 0;  // when it would have left on an ideal line
    int requestBytes = 0;
    int answerBytes = 0;
};

struct TRun {
    int baud = 0;
    int exchanges = 0;
    qint64 bytes = 0;
    double elapsedMs = 0;
    double limitMs = 0;
    QStringList boxes;        // every one answered Yes where Yes was offered
    bool faulty = false;      // a fault was to hit one request
    QString faultOn;          // the request the fault hit, empty when none did
    bool complete = false;
    QByteArray config;        // the configuration read but its working time, when the read ended
    std::vector<TExchange> log;
};

// What the time over the bound is made of, in ms.
struct TSplit {
    double start = 0; // from the click to the first request
    double gaps = 0;  // from an answer's last byte to the next request, all of them
    double late = 0;  // the answers' last bytes behind their due times, all of them
    double end = 0;   // from the last answer's last byte to the end of the read
};

TSplit SplitOf(const TRun& run)
{
    TSplit split;
    if (run.log.empty())
        return split;
    split.start = run.log.front().requestAt;
    double answeredAt = -1; // the last byte of the latest answer
    for (const TExchange& e : run.log) {
        if (answeredAt >= 0)
            split.gaps += e.requestAt - answeredAt;
        answeredAt = -1;
        if (e.lastByteAt >= 0) { // a request the simulator did not answer has no share
            split.late += e.lastByteAt - e.lastByteDue;
            answeredAt = e.lastByteAt;
        }
    }
    if (answeredAt >= 0)
        split.end = run.elapsedMs - answeredAt;
    return split;
}

TRun ReadAt(int baud, const TBenchOptions& options, TPath path)
{
    TRun run;
    run.baud = baud;
    run.faulty = options.fault != TFault::None;
    const int turnaroundMs = options.turnaroundMs;

    TSimDevice device(options.profile, 0);
    device.SetWireTime(options.wireTime);
    device.SetTurnaround(turnaroundMs);
    TSimPty simPty(&device);
    if (options.pty) {
        QString error;
        if (!simPty.Open(error)) {
            std::fprintf(stderr, "no pseudo-terminal: %s\n", qPrintable(error));
            return run;
        }
        qputenv("TAVRO02_COM1", simPty.SlavePath().toLocal8Bit());
    }
    device.SetLine(baud, TLineParity::Odd);

    ResetProgramState();
    CreateForms();
    StartUp();
    if (path == TPath::Window) {
        // As the program starts: the window is shown once it has started up;
        // it settles (shows and paints) before the read.
        MainForm->show();
        MSecDelay(300);
    }
    // The program's own serial port finds the pseudo-terminal as COM1 at
    // start-up; the in-process line takes its place otherwise.
    if (!options.pty)
        MainForm->RequestEngine->CommPortDriver->SetLine(new TSimLine(&device));
    const int baudIndex = baud == 2400 ? 2 : baud == 9600 ? 4 : 5;
    SettingsForm->BaudRateRG->SetItemIndex(baudIndex);
    SettingsForm->ParityRG->SetItemIndex(1);
    // Connecting anew applies the chosen baud rate and parity.
    for (int index : {0, 1}) {
        SettingsForm->PortConnectCmBx->setCurrentIndex(index);
        SettingsForm->PortConnectCmBxChange(SettingsForm->PortConnectCmBx);
    }
    if (!MainForm->RequestEngine->CommPortDriver->Connected()) {
        std::fprintf(stderr, "the port does not connect: %s %s\n",
                     qPrintable(SettingsForm->SerPortStatusBar->currentMessage()),
                     qPrintable(MainForm->RequestEngine->CommPortDriver->ConnectError()));
        DestroyForms();
        return run;
    }
    // On a pseudo-terminal the line settings of the port do not reach the
    // simulator; it keeps the ones given here.
    device.SetLine(baud, TLineParity::Odd);

    QElapsedTimer clock;
    const auto sinceStart = [&clock] { return double(clock.nsecsElapsed()) / 1e6; };
    const double charMs = device.CharacterMs();
    // The simulator takes a fault for the requests that come after it is
    // added: it is added once the request before the chosen one is handled.
    const auto armFault = [&] {
        if (options.fault == TFault::None || int(run.log.size()) != options.faultAt - 1)
            return;
        device.AddFault(options.fault == TFault::Lost ? TSimFault::Silent(1) : TSimFault::WrongCheckByte());
    };
    QObject::connect(&device, &TSimDevice::RequestDecoded, [&](const TSimRequest& request) {
        TExchange e;
        e.requestAt = sinceStart();
        e.requestBytes = int(request.Frame.size());
        run.log.push_back(e);
        if (options.fault != TFault::None && int(run.log.size()) == options.faultAt)
            run.faultOn = request.Text();
        armFault();
    });
    QObject::connect(&device, &TSimDevice::BytesToPc, [&](const QByteArray& b) {
        run.bytes += b.size();
        if (run.log.empty())
            return;
        TExchange& e = run.log.back();
        e.answerBytes += int(b.size());
        if (!device.Sending()) {
            e.lastByteAt = sinceStart();
            e.lastByteDue = e.requestAt + (e.requestBytes + e.answerBytes) * charMs + turnaroundMs;
        }
    });
    SetMessageBoxHandler([&run](const TMessageBoxRequest& box) {
        run.boxes << box.text;
        return (box.buttons & mbYes) ? int(mrYes) : int(mrOk);
    });

    armFault();
    clock.start();
    if (path == TPath::Window)
        MainForm->PrevodnikLoadBtn->click();
    else
        MainForm->PrevodnikLoadBtnClick(MainForm->PrevodnikLoadBtn);
    // Sleeps until the next event: the main window's own timers wake it at
    // least every 200 ms.
    while (ProcessRecord.Process != 0 && clock.elapsed() < 120000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    run.elapsedMs = double(clock.nsecsElapsed()) / 1e6;
    // A read with a fault may ask whether to repeat, and nothing else.
    const bool asked = std::all_of(run.boxes.begin(), run.boxes.end(), [&](const QString& box) {
        return options.fault != TFault::None && box == ProgramText(txReadErrorRepeat);
    });
    run.complete = ProcessRecord.Process == 0 && ConfigSource == csTransmitter && asked
                && run.faulty == !run.faultOn.isEmpty();
    if (ProcessRecord.Process == 0 && ConfigSource == csTransmitter) {
        // The transmitter's working time counts on while a read runs.
        TConfigRecord read = ConfigRecord;
        read.WorkingTime = 0;
        const auto bytes = read.ToBytes();
        run.config = QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
    }

    run.exchanges = int(device.Log().size());
    for (const TSimRequest& r : device.Log())
        run.bytes += r.Frame.size();
    run.limitMs = double(run.bytes) * 11.0 * 1000.0 / baud + double(run.exchanges) * turnaroundMs;

    SetMessageBoxHandler({});
    DestroyForms();
    return run;
}

void PrintHeader()
{
    std::printf("%8s %10s %8s %12s %12s %7s %6s %7s\n", "baud", "exchanges", "bytes", "taken ms", "limit ms", "ratio",
                "boxes", "config");
}

// `reference` is the configuration of a clean read.
void PrintRun(const TRun& run, const QByteArray& reference)
{
    const char* config = run.config.isEmpty() ? "none" : run.config == reference ? "same" : "DIFFERS";
    std::printf("%8d %10d %8lld %12.1f %12.1f %7.3f %6d %7s%s\n", run.baud, run.exchanges, run.bytes,
                run.elapsedMs, run.limitMs, run.limitMs > 0 ? run.elapsedMs / run.limitMs : 0.0,
                int(run.boxes.size()), config, run.complete ? "" : "  (read did not complete)");
    if (run.faulty)
        std::printf("         fault on: %s\n", run.faultOn.isEmpty() ? "no request (the read is shorter)"
                                                                       : qPrintable(run.faultOn));
    for (const QString& box : run.boxes)
        std::printf("         box: %s\n", qPrintable(box));
    std::fflush(stdout);
}

void PrintSplit(const char* path, const TRun& run)
{
    const TSplit split = SplitOf(run);
    const double n = run.log.empty() ? 1.0 : double(run.log.size());
    const double over = run.elapsedMs - run.limitMs;
    // The ratio the read would reach if the simulator put every answer on
    // the line exactly on time: the program's own share of the time over.
    const double own = run.limitMs > 0 ? (run.elapsedMs - split.late) / run.limitMs : 0.0;
    std::printf("%-12s %6d %10.1f %8.2f %8.3f %8.3f %8.2f %9.3f\n", path, run.baud, over, split.start,
                run.log.size() > 1 ? split.gaps / double(run.log.size() - 1) : 0.0, split.late / n, split.end, own);
}

void PrintExchanges(const TRun& run)
{
    std::printf("Exchanges through the main window at %d Bd (ms since the click)\n", run.baud);
    std::printf("%4s %10s %6s %6s %10s %8s %8s\n", "n", "request", "bytes", "answer", "last byte", "late",
                "to next");
    for (size_t i = 0; i < run.log.size(); ++i) {
        const TExchange& e = run.log[i];
        if (e.lastByteAt < 0) {
            std::printf("%4zu %10.3f %6d   (no answer)\n", i + 1, e.requestAt, e.requestBytes);
            continue;
        }
        const double toNext = i + 1 < run.log.size() ? run.log[i + 1].requestAt - e.lastByteAt
                                                     : run.elapsedMs - e.lastByteAt;
        std::printf("%4zu %10.3f %6d %6d %10.3f %8.3f %8.3f\n", i + 1, e.requestAt, e.requestBytes, e.answerBytes,
                    e.lastByteAt, e.lastByteAt - e.lastByteDue, toNext);
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    UseNoSerialPorts(); // no real port of the machine is probed or opened
    UseOwnRuntimeFolder(TAVRO02_TEST_RUNTIME_DIR);

    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription("Whole-configuration read against the simulator in real time.");
    parser.addHelpOption();
    QCommandLineOption pty("pty", "Go through a pseudo-terminal and the real serial port.");
    QCommandLineOption turnaround({"t", "turnaround"}, "Simulator turnaround per answer, ms (default 5).", "ms", "5");
    QCommandLineOption profile({"p", "profile"}, "Simulator profile (default fw191).", "name", "fw191");
    QCommandLineOption exchanges("exchanges", "List every exchange of the reads through the main window.");
    QCommandLineOption ratesOption("rates", "Baud rates to read at (default 2400,9600,19200).", "list",
                                   "2400,9600,19200");
    QCommandLineOption fault("fault", "One fault in each read: lost (no answer) or damaged (wrong check byte).",
                             "lost|damaged");
    QCommandLineOption faultAt("fault-at", "The request of the read the fault hits (default 30).", "n", "30");
    parser.addOptions({pty, turnaround, profile, exchanges, ratesOption, fault, faultAt});
    parser.process(app);

    TBenchOptions options;
    const std::optional<TSimProfile> chosen = SimProfileByName(parser.value(profile));
    if (!chosen) {
        std::fprintf(stderr, "unknown profile; known: %s\n", qPrintable(SimProfileNames().join(", ")));
        return 2;
    }
    options.profile = *chosen;
    options.turnaroundMs = parser.value(turnaround).toInt();
    options.pty = parser.isSet(pty);
    QList<int> rates;
    for (const QString& rate : parser.value(ratesOption).split(',', Qt::SkipEmptyParts)) {
        if (!QList<int>{2400, 9600, 19200}.contains(rate.toInt())) {
            std::fprintf(stderr, "unknown rate %s; known: 2400, 9600, 19200\n", qPrintable(rate));
            return 2;
        }
        rates << rate.toInt();
    }
    if (parser.isSet(fault)) {
        const QString kind = parser.value(fault);
        if (kind != "lost" && kind != "damaged") {
            std::fprintf(stderr, "unknown fault %s; known: lost, damaged\n", qPrintable(kind));
            return 2;
        }
        options.fault = kind == "lost" ? TFault::Lost : TFault::Damaged;
    }
    options.faultAt = parser.value(faultAt).toInt();
    if (options.faultAt < 1) {
        std::fprintf(stderr, "--fault-at counts from 1\n");
        return 2;
    }

    // What the simulated transmitter holds, as a clean read without the
    // line's wire time gets it: quick, and the same for every rate.
    TBenchOptions clean = options;
    clean.pty = false;
    clean.wireTime = false;
    clean.turnaroundMs = 0;
    clean.fault = TFault::None;
    const TRun reference = ReadAt(rates.isEmpty() ? 2400 : rates.front(), clean, TPath::InProcess);
    if (reference.config.isEmpty()) {
        std::fprintf(stderr, "the clean read without wire time did not end\n");
        return 1;
    }

    std::printf("Whole-configuration read, profile %s, odd parity, turnaround %d ms, through %s\n",
                qPrintable(chosen->Name), options.turnaroundMs,
                options.pty ? "a pseudo-terminal" : "the in-process line");
    if (options.fault != TFault::None)
        std::printf("One %s answer: request %d of each read; every question answered Yes\n",
                    options.fault == TFault::Lost ? "lost" : "damaged", options.faultAt);
    std::printf("boxes: questions answered; config: against a clean read without wire time, but the working time\n");
    PrintHeader();
    bool allComplete = true;
    std::vector<TRun> inProcess;
    for (int baud : rates) {
        inProcess.push_back(ReadAt(baud, options, TPath::InProcess));
        PrintRun(inProcess.back(), reference.config);
        allComplete = allComplete && inProcess.back().complete && inProcess.back().config == reference.config;
    }

    std::printf("\nThe same through the main window: shown, its Read button clicked\n");
    PrintHeader();
    std::vector<TRun> window;
    for (int baud : rates) {
        window.push_back(ReadAt(baud, options, TPath::Window));
        PrintRun(window.back(), reference.config);
        allComplete = allComplete && window.back().complete && window.back().config == reference.config;
    }

    std::printf("\nTime over the bound, ms: to the first request, from an answer to the next request and the\n"
                "answer's last byte behind its due time (means per exchange), after the last answer; the\n"
                "ratio without the simulator's lateness\n");
    std::printf("%-12s %6s %10s %8s %8s %8s %8s %9s\n", "path", "baud", "over", "start", "gap", "late", "end",
                "own ratio");
    for (const TRun& run : inProcess)
        PrintSplit("in process", run);
    for (const TRun& run : window)
        PrintSplit("window", run);

    if (parser.isSet(exchanges))
        for (const TRun& run : window) {
            std::printf("\n");
            PrintExchanges(run);
        }
    return allComplete ? 0 : 1;
}
