#include "platform/QtSerialLine.h"

#include <termios.h>

TQtSerialLine::TQtSerialLine(QObject* parent) : TSerialLine(parent)
{
}

bool TQtSerialLine::Open(const QString& device, QString& error, bool& permissionDenied)
{
    Close();
    port_ = new QSerialPort(this);
    connect(port_, &QSerialPort::readyRead, this, &TSerialLine::DataArrived);
    connect(port_, &QSerialPort::errorOccurred, this, &TQtSerialLine::PortError);
    // A full path is used as it stands, so any device (a pseudo-terminal,
    // /dev/serial/by-id/...) can serve as a port.
    port_->setPortName(device);
    if (port_->open(QIODevice::ReadWrite)) {
        ClearStaleParity();
        error.clear();
        permissionDenied = false;
        return true;
    }
    permissionDenied = port_->error() == QSerialPort::PermissionError;
    error = port_->errorString();
    Close();
    return false;
}

void TQtSerialLine::ClearStaleParity()
{
    // A program that was killed while it had the line open leaves its line
    // settings behind. A pseudo-terminal keeps the odd-parity bit while it
    // drops parity itself, and QSerialPort then refuses to set any parity: the
    // bits are cleared before the line is set up.
    termios settings{};
    const int fd = int(port_->handle());
    if (fd >= 0 && tcgetattr(fd, &settings) == 0 && (settings.c_cflag & PARODD) && !(settings.c_cflag & PARENB)) {
        settings.c_cflag &= ~tcflag_t(PARODD);
        tcsetattr(fd, TCSANOW, &settings);
    }
}

void TQtSerialLine::Close()
{
    if (!port_)
        return;
    port_->disconnect(this);
    port_->close();
    // Closing may come from inside one of the port's own signals.
    port_->deleteLater();
    port_ = nullptr;
}

bool TQtSerialLine::IsOpen() const
{
    return port_ && port_->isOpen();
}

bool TQtSerialLine::SetLine(int baud, TLineParity parity)
{
    if (!IsOpen())
        return false;
    const QSerialPort::Parity qtParity = parity == TLineParity::Odd    ? QSerialPort::OddParity
                                         : parity == TLineParity::Even ? QSerialPort::EvenParity
                                                                       : QSerialPort::NoParity;
    const bool ok = port_->setBaudRate(baud) && port_->setDataBits(QSerialPort::Data8) &&
                    port_->setParity(qtParity) && port_->setStopBits(QSerialPort::OneStop) &&
                    port_->setFlowControl(QSerialPort::NoFlowControl);
    port_->clearError();
    return ok;
}

bool TQtSerialLine::SetRts(bool on)
{
    if (!IsOpen())
        return false;
    const bool ok = port_->setRequestToSend(on);
    port_->clearError();
    return ok;
}

bool TQtSerialLine::SetDtr(bool on)
{
    if (!IsOpen())
        return false;
    const bool ok = port_->setDataTerminalReady(on);
    port_->clearError();
    return ok;
}

std::optional<unsigned> TQtSerialLine::ModemLines() const
{
    if (!IsOpen())
        return 0u;
    port_->clearError();
    const QSerialPort::PinoutSignals pins = port_->pinoutSignals();
    if (port_->error() != QSerialPort::NoError) {
        port_->clearError();
        return std::nullopt;
    }
    unsigned lines = 0;
    if (pins & QSerialPort::ClearToSendSignal)
        lines |= mlCTS;
    if (pins & QSerialPort::DataSetReadySignal)
        lines |= mlDSR;
    if (pins & QSerialPort::RingIndicatorSignal)
        lines |= mlRING;
    if (pins & QSerialPort::DataCarrierDetectSignal)
        lines |= mlDCD;
    return lines;
}

void TQtSerialLine::Purge()
{
    if (!IsOpen())
        return;
    port_->clear(QSerialPort::AllDirections);
    port_->clearError();
}

qint64 TQtSerialLine::Write(const QByteArray& bytes)
{
    if (!IsOpen())
        return -1;
    return port_->write(bytes);
}

QByteArray TQtSerialLine::ReadAll()
{
    if (!IsOpen())
        return {};
    return port_->readAll();
}

void TQtSerialLine::PortError(QSerialPort::SerialPortError error)
{
    // A resource error on an open port means the device is gone (a USB
    // adapter pulled out); other errors are reported where they happen.
    if (error == QSerialPort::ResourceError && IsOpen())
        emit LineLost();
}
