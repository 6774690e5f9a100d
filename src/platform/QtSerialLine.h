#pragma once
// The program's serial line: a QSerialPort opened by device path.

#include "platform/SerialLine.h"

#include <QSerialPort>
#include <functional>

class TQtSerialLine : public TSerialLine {
    Q_OBJECT
public:
    explicit TQtSerialLine(QObject* parent = nullptr);

    bool Open(const QString& device, QString& error, bool& permissionDenied) override;
    void Close() override;
    bool IsOpen() const override;
    bool SetLine(int baud, TLineParity parity) override;
    bool SetRts(bool on) override;
    bool SetDtr(bool on) override;
    std::optional<unsigned> ModemLines() const override;
    void Purge() override;
    qint64 Write(const QByteArray& bytes) override;
    QByteArray ReadAll() override;

private:
    void PortError(QSerialPort::SerialPortError error);
    // The line has not been closed since `port` was its port.
    bool StillOpen(const QSerialPort* port) const;
    // Applies `settings` to the open port: true when they took and the line
    // is still open afterwards.
    bool ApplySettings(const std::function<bool(QSerialPort&)>& settings);
    void ClearStaleParity();

    // A fresh port object for every opening: one that was closed and opened
    // again can refuse line settings it accepted before.
    QSerialPort* port_ = nullptr;
};
