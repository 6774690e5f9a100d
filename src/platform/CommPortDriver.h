#pragma once
// The serial port of the main window: port number and device, line settings,
// RTS/DTR, modem status lines, purging, sending, and delivery of received
// bytes. It works on a TSerialLine, so tests can put a simulated line in place
// of the real device.

#include "platform/SerialLine.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <functional>
#include <optional>

// The device of port COMn (1..16): the path in the environment variable
// TAVRO02_COM<n> when it is set, else COM1-4 /dev/ttyS0-3, COM5-12
// /dev/ttyUSB0-7, COM13-16 /dev/ttyACM0-3.
QString ComPortDevice(int n);

class TCommPortDriver : public QObject {
    Q_OBJECT
public:
    // Takes ownership of the line.
    explicit TCommPortDriver(TSerialLine* line, QObject* parent = nullptr);
    ~TCommPortDriver() override;

    // Replaces the line (closing the port first); takes ownership.
    void SetLine(TSerialLine* line);
    TSerialLine* Line() const { return line_; }

    // Port number; setting n >= 1 while the port is closed chooses the
    // device ComPortDevice(n). Other numbers keep the device last chosen.
    void SetPort(int n);
    int Port() const { return port_; }
    QString PortName() const { return device_; }

    void SetBaudRate(int baud);
    int BaudRate() const { return baud_; }
    void SetParity(TLineParity parity);
    TLineParity Parity() const { return parity_; }

    // Opens the device with the line settings, then raises RTS, drops DTR
    // and decides CheckLineStatus for this connection. On failure
    // ConnectError() says why.
    bool Connect();
    void Disconnect();
    bool Connected() const;
    QString ConnectError() const { return connectError_; }
    bool ConnectPermissionDenied() const { return permissionDenied_; }

    // Act on an open port only; a port without such controls ignores them.
    void SetRts(bool on);
    void SetDtr(bool on);

    // The active modem status lines (TModemLine bits): empty while closed,
    // nothing where the port has no readable lines (a pseudo-terminal).
    std::optional<unsigned> ModemStatus() const;
    // True when a modem line is active, or when the lines cannot be read.
    bool ModemLinesActive() const;

    // While set, SendData writes nothing unless ModemLinesActive(). Connect
    // sets it when no modem line is active right after connecting.
    bool CheckLineStatus = false;

    void FlushBuffers(bool input, bool output);

    // No receive delivery while paused; pauses nest; what arrives meanwhile
    // is kept and delivered after the last resume.
    void PausePolling();
    void ResumePolling();

    // Writes a block; returns the bytes queued (0 when the gate holds it back
    // or the port is closed).
    qint64 SendData(const QByteArray& bytes);

    // Receives every byte read since the last delivery.
    std::function<void(const QByteArray&)> OnReceiveData;

signals:
    // The device went away while connected; the port has been closed.
    void Lost();

private:
    void LineDataArrived();
    void LineLost();
    void Deliver();

    TSerialLine* line_ = nullptr;
    int port_ = 2;
    QString device_;
    int baud_ = 2400;
    TLineParity parity_ = TLineParity::Odd;
    QString connectError_;
    bool permissionDenied_ = false;
    int pauses_ = 0;
    bool deliveryQueued_ = false;
    QByteArray held_; // read while paused
};
