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

// When the device goes away (a USB adapter pulled out, the far end of a
// pseudo-terminal closed) Linux hangs the terminal up, and from then on
// tcflush, tcsetattr and the modem-line ioctls fail with EIO. QSerialPort
// reports that as a resource error from inside the failing call, and the
// driver closes the line right there (PortError, LineLost): port_ is null
// when the call returns. So every call keeps the port it started on, and goes
// on with it only while it is still the line's port. The closed port itself
// lives on until the event loop deletes it.
bool TQtSerialLine::StillOpen(const QSerialPort* port) const
{
    return port_ == port;
}

bool TQtSerialLine::ApplySettings(const std::function<bool(QSerialPort&)>& settings)
{
    if (!IsOpen())
        return false;
    QSerialPort* const port = port_;
    // A closed port takes settings without complaint: what counts is whether
    // the line is still open afterwards.
    const bool ok = settings(*port);
    if (!StillOpen(port))
        return false;
    port->clearError();
    return ok;
}

bool TQtSerialLine::SetLine(int baud, TLineParity parity)
{
    const QSerialPort::Parity qtParity = parity == TLineParity::Odd    ? QSerialPort::OddParity
                                         : parity == TLineParity::Even ? QSerialPort::EvenParity
                                                                       : QSerialPort::NoParity;
    return ApplySettings([&](QSerialPort& port) {
        return port.setBaudRate(baud) && port.setDataBits(QSerialPort::Data8) && port.setParity(qtParity) &&
               port.setStopBits(QSerialPort::OneStop) && port.setFlowControl(QSerialPort::NoFlowControl);
    });
}

bool TQtSerialLine::SetRts(bool on)
{
    return ApplySettings([on](QSerialPort& port) { return port.setRequestToSend(on); });
}

bool TQtSerialLine::SetDtr(bool on)
{
    return ApplySettings([on](QSerialPort& port) { return port.setDataTerminalReady(on); });
}

std::optional<unsigned> TQtSerialLine::ModemLines() const
{
    if (!IsOpen())
        return 0u;
    QSerialPort* const port = port_;
    port->clearError();
    const QSerialPort::PinoutSignals pins = port->pinoutSignals();
    if (!StillOpen(port))
        return 0u; // closed meanwhile: no lines, as on any closed port
    if (port->error() != QSerialPort::NoError) {
        port->clearError();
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
    QSerialPort* const port = port_;
    port->clear(QSerialPort::AllDirections);
    if (StillOpen(port))
        port->clearError();
}

qint64 TQtSerialLine::Write(const QByteArray& bytes)
{
    if (!IsOpen())
        return -1;
    QSerialPort* const port = port_;
    const qint64 queued = port->write(bytes);
    return StillOpen(port) ? queued : -1;
}

QByteArray TQtSerialLine::ReadAll()
{
    if (!IsOpen())
        return {};
    // Takes what the port has buffered already; the device is not touched.
    return port_->readAll();
}

void TQtSerialLine::PortError(QSerialPort::SerialPortError error)
{
    // A resource error on an open port means the device is gone (a USB
    // adapter pulled out); other errors are reported where they happen.
    if (error == QSerialPort::ResourceError && IsOpen())
        emit LineLost();
}
