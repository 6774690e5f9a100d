// Reads a whole configuration from the simulated transmitter in real time,
// with the line's wire time emulated, at 2400, 9600 and 19200 Bd with odd
// parity, and compares the time taken with what the line itself needs: every
// byte of every request and answer at 11 bits, plus the simulator's
// turnaround for each exchange.
//
//   tavro-bench-transfer [--pty] [--turnaround ms] [--profile name]
//
// --pty goes through a pseudo-terminal and the program's real serial port in
// place of the in-process line.

#include "SimDevice.h"
#include "SimLine.h"
#include "SimPty.h"
#include "model/Definice.h"
#include "platform/Clock.h"
#include "platform/CommPortDriver.h"
#include "platform/MessageBox.h"
#include "shell/MainForm.h"
#include "shell/Program.h"
#include "shell/SettingsForm.h"
#include "support/NoSerialPorts.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

struct TRun {
    int baud = 0;
    int exchanges = 0;
    qint64 bytes = 0;
    double elapsedMs = 0;
    double limitMs = 0;
    QStringList boxes;
    bool complete = false;
};

TRun ReadAt(int baud, int turnaroundMs, const TSimProfile& profile, bool pty)
{
    TRun run;
    run.baud = baud;

    TSimDevice device(profile, 0);
    device.SetWireTime(true);
    device.SetTurnaround(turnaroundMs);
    TSimPty simPty(&device);
    if (pty) {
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
    // The program's own serial port finds the pseudo-terminal as COM1 at
    // start-up; the in-process line takes its place otherwise.
    if (!pty)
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

    QObject::connect(&device, &TSimDevice::BytesToPc, [&run](const QByteArray& b) { run.bytes += b.size(); });
    SetMessageBoxHandler([&run](const TMessageBoxRequest& box) {
        run.boxes << box.text;
        return (box.buttons & mbYes) ? int(mrYes) : int(mrOk);
    });

    QElapsedTimer clock;
    clock.start();
    MainForm->PrevodnikLoadBtnClick(MainForm->PrevodnikLoadBtn);
    // Sleeps until the next event: the main window's own timers wake it at
    // least every 200 ms.
    while (ProcessRecord.Process != 0 && clock.elapsed() < 120000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    run.elapsedMs = double(clock.nsecsElapsed()) / 1e6;
    run.complete = ProcessRecord.Process == 0 && ConfigSource == csTransmitter && run.boxes.isEmpty();

    run.exchanges = int(device.Log().size());
    for (const TSimRequest& r : device.Log())
        run.bytes += r.Frame.size();
    run.limitMs = double(run.bytes) * 11.0 * 1000.0 / baud + double(run.exchanges) * turnaroundMs;

    SetMessageBoxHandler({});
    DestroyForms();
    return run;
}

} // namespace

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    UseNoSerialPorts(); // no real port of the machine is probed or opened

    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription("Whole-configuration read against the simulator in real time.");
    parser.addHelpOption();
    QCommandLineOption pty("pty", "Go through a pseudo-terminal and the real serial port.");
    QCommandLineOption turnaround({"t", "turnaround"}, "Simulator turnaround per answer, ms (default 5).", "ms", "5");
    QCommandLineOption profile({"p", "profile"}, "Simulator profile (default fw191).", "name", "fw191");
    parser.addOptions({pty, turnaround, profile});
    parser.process(app);

    const std::optional<TSimProfile> chosen = SimProfileByName(parser.value(profile));
    if (!chosen) {
        std::fprintf(stderr, "unknown profile; known: %s\n", qPrintable(SimProfileNames().join(", ")));
        return 2;
    }
    const int turnaroundMs = parser.value(turnaround).toInt();

    std::printf("Whole-configuration read, profile %s, odd parity, turnaround %d ms, through %s\n",
                qPrintable(chosen->Name), turnaroundMs, parser.isSet(pty) ? "a pseudo-terminal" : "the in-process line");
    std::printf("%8s %10s %8s %12s %12s %7s\n", "baud", "exchanges", "bytes", "taken ms", "limit ms", "ratio");
    bool allComplete = true;
    for (int baud : {2400, 9600, 19200}) {
        const TRun run = ReadAt(baud, turnaroundMs, *chosen, parser.isSet(pty));
        std::printf("%8d %10d %8lld %12.1f %12.1f %7.3f%s\n", run.baud, run.exchanges, run.bytes, run.elapsedMs,
                    run.limitMs, run.limitMs > 0 ? run.elapsedMs / run.limitMs : 0.0,
                    run.complete ? "" : "  (read did not complete)");
        for (const QString& box : run.boxes)
            std::printf("         box: %s\n", qPrintable(box));
        allComplete = allComplete && run.complete;
        std::fflush(stdout);
    }
    return allComplete ? 0 : 1;
}
