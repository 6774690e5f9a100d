// tavro-sim: a simulated transmitter on a pseudo-terminal. It prints the
// slave path as its first line and answers there until Ctrl+C or SIGTERM.

#include "SimDevice.h"
#include "SimPty.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QSocketNotifier>
#include <QTextStream>
#include <cmath>
#include <csignal>
#include <optional>
#include <vector>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace {
// OnSignal writes to end 1 and the stop notifier watches end 0; both stay -1 until pipe2 succeeds.
int signalPipe[2] = {-1, -1};

// Only writes one byte, since write is async-signal-safe and Qt calls are not; the pipe is
// non-blocking, so a full pipe makes the write fail instead of blocking the handler.
void OnSignal(int)
{
    const char byte = 1;
    [[maybe_unused]] ssize_t n = ::write(signalPipe[1], &byte, 1);
}

// Accepts the full word or its first letter in any case; on failure parity is left untouched and
// false is returned.
bool ParseParity(const QString& text, TLineParity& parity)
{
    const QString t = text.toLower();
    if (t == "none" || t == "n")
        parity = TLineParity::None;
    else if (t == "odd" || t == "o")
        parity = TLineParity::Odd;
    else if (t == "even" || t == "e")
        parity = TLineParity::Even;
    else
        return false;
    return true;
}
// A fixed PV has from equal to to and ramp false; seconds matters only for a ramp.
struct TPvSetting {
    double from = 0;
    double to = 0;
    double seconds = 0;
    bool ramp = false;
};

// "25.5" or "20:80:60".
std::optional<TPvSetting> ParsePv(const QString& text)
{
    // "25.5" gives a fixed 25.5 and "20:80:60" a ramp from 20 to 80 over 60 s; two or four parts,
    // a non-number or a non-finite value give nullopt.
    const QStringList parts = text.split(':');
    if (parts.size() != 1 && parts.size() != 3)
        return std::nullopt;
    double values[3] = {};
    for (int i = 0; i < parts.size(); ++i) {
        bool ok = false;
        values[i] = parts[i].toDouble(&ok);
        if (!ok || !std::isfinite(values[i]))
            return std::nullopt;
    }
    if (parts.size() == 1)
        return TPvSetting{values[0], values[0], 0, false};
    // A ramp of zero or negative seconds is refused.
    if (values[2] <= 0)
        return std::nullopt;
    return TPvSetting{values[0], values[1], values[2], true};
}
} // namespace

// Every option is checked before anything is built, and a bad one ends the program with status 2.
// The device is configured fully before the pseudo-terminal opens, and the slave path is printed
// only once the signal pipe is in place, so a reader of that line can open the port at once.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName("tavro-sim");

    QCommandLineParser parser;
    parser.setApplicationDescription(
        "Simulated temperature transmitter on a pseudo-terminal.\n"
        "Prints the path of the pseudo-terminal's slave side as its first line; open that path\n"
        "as the serial port. Runs until Ctrl+C or SIGTERM.");
    parser.addHelpOption();
    QCommandLineOption address({"a", "address"}, "Transmitter address, 0 to 31 (default 0).", "n", "0");
    QCommandLineOption profile({"p", "profile"},
                               QString("Kind of transmitter (default fw191): %1.").arg(SimProfileNames().join(", ")),
                               "name", "fw191");
    QCommandLineOption serial({"s", "serial"}, "Serial number (default: the profile's).", "n");
    QCommandLineOption baud({"b", "baud"}, "Baud rate assumed for wire-time emulation (default 2400).", "rate", "2400");
    QCommandLineOption parity("parity", "Parity assumed for wire-time emulation: none, odd or even (default odd).",
                              "kind", "odd");
    QCommandLineOption wireTime("wire-time", "Answer only after the request would have crossed the line, and at the "
                                             "line's pace.");
    QCommandLineOption turnaround({"t", "turnaround"}, "Delay before every answer, in ms (default 0).", "ms", "0");
    QCommandLineOption log({"l", "log"}, "Print every decoded request to stderr.");
    QCommandLineOption errorBits("error-bits", "Start in the error state with these error bits in parameter 215 "
                                               "(decimal or 0x hex; 0 means no error state).", "bits", "0");
    QCommandLineOption pv("pv", "The PV: a fixed value, or from:to:seconds for one that ramps from `from` to `to` "
                                "in that many seconds and back again (default: the profile's).", "value");
    QCommandLineOption hold("hold", "Hold the answers to parameter `param` back by `ms` ms: every answer, or the "
                                    "first `count` of them (repeatable).", "param:ms[:count]");
    parser.addOptions({address, profile, serial, baud, parity, wireTime, turnaround, log, errorBits, pv, hold});
    parser.process(app);

    QTextStream err(stderr);
    bool ok = false;
    // 0 to 31 is what the five-bit mask in SimDefaultParameters keeps intact in parameter 150.
    const int addr = parser.value(address).toInt(&ok);
    if (!ok || addr < 0 || addr > 31) {
        err << "tavro-sim: the address must be 0 to 31\n";
        return 2;
    }
    std::optional<TSimProfile> chosen = SimProfileByName(parser.value(profile));
    if (!chosen) {
        err << "tavro-sim: unknown profile " << parser.value(profile) << "; known: " << SimProfileNames().join(", ")
            << "\n";
        return 2;
    }
    if (parser.isSet(serial)) {
        // Overrides the profile's serial number before the device is made from it.
        chosen->SerialNumber = parser.value(serial).toInt(&ok);
        if (!ok) {
            err << "tavro-sim: the serial number must be an integer\n";
            return 2;
        }
    }
    const int rate = parser.value(baud).toInt(&ok);
    if (!ok || rate <= 0) {
        err << "tavro-sim: bad baud rate\n";
        return 2;
    }
    TLineParity lineParity;
    if (!ParseParity(parser.value(parity), lineParity)) {
        err << "tavro-sim: the parity must be none, odd or even\n";
        return 2;
    }
    const int delay = parser.value(turnaround).toInt(&ok);
    if (!ok || delay < 0) {
        err << "tavro-sim: bad turnaround\n";
        return 2;
    }

    // Base 0 takes C-style prefixes, so "0x10" and "16" both give 16.
    const int bits = parser.value(errorBits).toInt(&ok, 0);
    if (!ok || bits < 0 || bits > 0xFFFF) {
        err << "tavro-sim: the error bits must be 0 to 0xFFFF\n";
        return 2;
    }
    std::optional<TPvSetting> pvSetting;
    if (parser.isSet(pv)) {
        pvSetting = ParsePv(parser.value(pv));
        if (!pvSetting) {
            err << "tavro-sim: the PV must be a number or from:to:seconds\n";
            return 2;
        }
    }

    std::vector<TSimFault> holds;
    for (const QString& text : parser.values(hold)) {
        const QStringList parts = text.split(':');
        // okCount starts true only for the two-part form, which has no count to parse; a missing
        // ms part is an empty string whose toInt fails. "215:500:2" holds the first two answers to
        // 215 by 500 ms, while "215:500" passes -1 to Times.
        bool okParam = false, okMs = false, okCount = parts.size() == 2;
        const int param = parts.value(0).toInt(&okParam);
        const int ms = parts.value(1).toInt(&okMs);
        const int count = parts.size() == 3 ? parts[2].toInt(&okCount) : -1;
        if (parts.size() < 2 || parts.size() > 3 || !okParam || !okMs || !okCount || param < 0 || ms < 0 ||
            (parts.size() == 3 && count < 1)) {
            err << "tavro-sim: --hold takes param:ms or param:ms:count\n";
            return 2;
        }
        holds.push_back(TSimFault::Late(ms).OnParam(param).Times(count));
    }

    TSimDevice device(*chosen, addr);
    for (const TSimFault& fault : holds)
        device.AddFault(fault);
    // Called also with 0, which the help text calls no error state.
    device.Transmitter().SetErrorBits(bits);
    // Without --pv neither call is made and the device keeps the profile's PV.
    if (pvSetting && pvSetting->ramp)
        device.Transmitter().SetPvRamp(pvSetting->from, pvSetting->to, pvSetting->seconds);
    else if (pvSetting)
        device.Transmitter().SetPv(pvSetting->from);
    device.SetLine(rate, lineParity);
    device.SetWireTime(parser.isSet(wireTime));
    device.SetTurnaround(delay);
    // The lambda captures err by reference; err lives until main returns, after the loop has
    // ended.
    if (parser.isSet(log))
        QObject::connect(&device, &TSimDevice::RequestDecoded, [&err](const TSimRequest& r) {
            err << r.Text() << "\n";
            err.flush();
        });

    // Declared after the device, so it is destroyed first and never outlives the device it points
    // to.
    TSimPty pty(&device);
    QString error;
    if (!pty.Open(error)) {
        err << "tavro-sim: cannot open a pseudo-terminal: " << error << "\n";
        return 1;
    }

    // Signals end the event loop through a pipe, so that the program stops
    // between two events and closes the pseudo-terminal cleanly.
    if (::pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        err << "tavro-sim: pipe failed\n";
        return 1;
    }
    // Any byte from the handler makes the notifier fire, and the loop quits between two events.
    QSocketNotifier stopNotifier(signalPipe[0], QSocketNotifier::Read);
    QObject::connect(&stopNotifier, &QSocketNotifier::activated, &app, &QCoreApplication::quit);
    // Zero-initialised, so sa_flags stays 0; the mask is emptied below.
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);

    // Flushed at once, since stdout to a pipe is block-buffered and a caller waiting for this
    // first line would otherwise not get it.
    std::printf("%s\n", pty.SlavePath().toLocal8Bit().constData());
    std::fflush(stdout);
    if (parser.isSet(log)) {
        err << "tavro-sim: " << chosen->Name << " \"" << QString::fromLatin1(chosen->IdentText) << "\" at address "
            << addr << ", serial " << chosen->SerialNumber << "\n";
        err.flush();
    }

    const int result = app.exec();
    // Closes the pseudo-terminal as soon as the loop returns.
    pty.Close();
    return result;
}
