#pragma once
// One serial line as TCommPortDriver uses it. The program's line is a
// QSerialPort on a device path; tests put a line in its place that is wired to
// the in-process transmitter simulator.

#include <QByteArray>
#include <QObject>
#include <QString>
#include <optional>

// Modem status lines, as a bit set.
enum TModemLine : unsigned { mlCTS = 1, mlDSR = 2, mlRING = 4, mlDCD = 8 };

enum class TLineParity { None, Odd, Even };

class TSerialLine : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Opens the device; on failure `error` says why and `permissionDenied`
    // tells a missing access right from a missing device.
    virtual bool Open(const QString& device, QString& error, bool& permissionDenied) = 0;
    virtual void Close() = 0;
    virtual bool IsOpen() const = 0;
    // 8 data bits, one stop bit.
    virtual bool SetLine(int baud, TLineParity parity) = 0;
    // False where the line has no such control (a pseudo-terminal).
    virtual bool SetRts(bool on) = 0;
    virtual bool SetDtr(bool on) = 0;
    // The active modem lines, or nothing where they cannot be read.
    virtual std::optional<unsigned> ModemLines() const = 0;
    // Drops what is queued in both directions.
    virtual void Purge() = 0;
    virtual qint64 Write(const QByteArray& bytes) = 0;
    virtual QByteArray ReadAll() = 0;

signals:
    void DataArrived(); // bytes can be read
    void LineLost();    // the device went away while open
};
