/*
 * Drives one serial port through a TSerialLine that it owns. ComPortDevice maps a COM number to a
 * device path, and Connect opens that device with the stored baud rate and parity. SendData writes
 * through an optional modem-line gate. Received bytes go from the line's DataArrived signal into
 * held_, and Deliver passes them to OnReceiveData unless PausePolling holds them back. When the
 * line reports that it is lost, the port is closed, the held bytes are dropped and Lost is
 * emitted.
 */
#include "platform/CommPortDriver.h"

#include <QMetaObject>
#include <utility>

QString ComPortDevice(int n)
{
    // The environment is checked first, so any number, even one outside 1..16, can be given a
    // device; for example, n = 3 reads TAVRO02_COM3.
    const QByteArray variable = "TAVRO02_COM" + QByteArray::number(n);
    if (qEnvironmentVariableIsSet(variable.constData()))
        return qEnvironmentVariable(variable.constData());
    if (n >= 1 && n <= 4)
        return QStringLiteral("/dev/ttyS%1").arg(n - 1);
    // For example, COM6 gives /dev/ttyUSB1 (6 - 5).
    if (n >= 5 && n <= 12)
        return QStringLiteral("/dev/ttyUSB%1").arg(n - 5);
    if (n >= 13 && n <= 16)
        return QStringLiteral("/dev/ttyACM%1").arg(n - 13);
    // Without an override, a number outside 1..16 gives an empty device, which Connect reports as
    // "no device".
    return {};
}

TCommPortDriver::TCommPortDriver(TSerialLine* line, QObject* parent) : QObject(parent)
{
    // port_ still holds its default of 2 here, so a new driver starts on /dev/ttyS1 unless
    // TAVRO02_COM2 is set.
    device_ = ComPortDevice(port_);
    SetLine(line);
}

TCommPortDriver::~TCommPortDriver()
{
    if (line_)
        line_->Close();
}

void TCommPortDriver::SetLine(TSerialLine* line)
{
    if (line_) {
        line_->Close();
        // Signals are disconnected before the delete so that nothing from the old line reaches
        // this driver afterwards.
        line_->disconnect(this);
        delete line_;
    }
    line_ = line;
    // Bytes read from the old line must not be delivered as if they came from the new one.
    held_.clear();
    if (!line_)
        return;
    // With the driver as its parent, Qt deletes the line together with the driver; the destructor
    // only closes it.
    line_->setParent(this);
    connect(line_, &TSerialLine::DataArrived, this, &TCommPortDriver::LineDataArrived);
    connect(line_, &TSerialLine::LineLost, this, &TCommPortDriver::LineLost);
}

void TCommPortDriver::SetPort(int n)
{
    port_ = n;
    // While the port is open, the device stays that of the open port, so PortName can differ from
    // Port until a later SetPort made while closed.
    if (n >= 1 && !Connected())
        device_ = ComPortDevice(n);
}

void TCommPortDriver::SetBaudRate(int baud)
{
    baud_ = baud;
    // While closed, the settings are only stored; the next Connect applies them.
    if (Connected())
        line_->SetLine(baud_, parity_);
}

void TCommPortDriver::SetParity(TLineParity parity)
{
    parity_ = parity;
    if (Connected())
        line_->SetLine(baud_, parity_);
}

bool TCommPortDriver::Connect()
{
    // Cleared even when already connected, so a true result never comes with an old error.
    connectError_.clear();
    permissionDenied_ = false;
    if (Connected())
        return true;
    if (!line_ || device_.isEmpty()) {
        connectError_ = QStringLiteral("no device");
        return false;
    }
    if (!line_->Open(device_, connectError_, permissionDenied_))
        return false;
    if (!line_->SetLine(baud_, parity_)) {
        connectError_ = QStringLiteral("the line settings cannot be applied");
        // Closing here keeps Connected() false after a failed Connect.
        line_->Close();
        return false;
    }
    // No handshake: RTS raised, DTR dropped. A port without modem controls
    // (a pseudo-terminal) refuses both, which does no harm.
    line_->SetRts(true);
    line_->SetDtr(false);
    // Anything read or queued before this connection is dropped.
    held_.clear();
    line_->Purge();
    // A connection whose modem lines are all inactive right away gates its
    // sends on them (lines that cannot be read count as active). Decided
    // afresh for every connection.
    CheckLineStatus = !ModemLinesActive();
    return true;
}

void TCommPortDriver::Disconnect()
{
    if (line_)
        line_->Close();
    held_.clear();
}

bool TCommPortDriver::Connected() const
{
    return line_ && line_->IsOpen();
}

void TCommPortDriver::SetRts(bool on)
{
    if (Connected())
        line_->SetRts(on);
}

void TCommPortDriver::SetDtr(bool on)
{
    if (Connected())
        line_->SetDtr(on);
}

std::optional<unsigned> TCommPortDriver::ModemStatus() const
{
    if (!Connected())
        return 0u;
    return line_->ModemLines();
}

bool TCommPortDriver::ModemLinesActive() const
{
    const std::optional<unsigned> lines = ModemStatus();
    // An empty result (lines that cannot be read) counts as active, and so does any set bit.
    return !lines || *lines != 0;
}

void TCommPortDriver::FlushBuffers(bool input, bool output)
{
    // held_ is dropped even while the port is closed.
    if (input)
        held_.clear();
    if (!Connected())
        return;
    if (output) {
        // The line purges both directions: keep what was received when only
        // the output is to go.
        if (!input)
            held_.append(line_->ReadAll());
        line_->Purge();
    }
    if (input)
        line_->ReadAll();
}

void TCommPortDriver::PausePolling()
{
    ++pauses_;
}

void TCommPortDriver::ResumePolling()
{
    // Extra resumes are ignored, so pauses_ never goes below zero.
    if (pauses_ > 0)
        --pauses_;
    // deliveryQueued_ keeps repeated resumes from queueing more than one delivery.
    if (pauses_ == 0 && !held_.isEmpty() && !deliveryQueued_) {
        // Delivered from the event loop, not from inside the handler that
        // resumes.
        deliveryQueued_ = true;
        QMetaObject::invokeMethod(this, [this] {
            // Reset before Deliver so that a resume made inside OnReceiveData can queue again; if
            // delivery was paused again meanwhile, Deliver keeps the bytes.
            deliveryQueued_ = false;
            Deliver();
        }, Qt::QueuedConnection);
    }
}

qint64 TCommPortDriver::SendData(const QByteArray& bytes)
{
    if (!Connected())
        return 0;
    // A block refused by the gate is dropped, not kept for later.
    if (CheckLineStatus && !ModemLinesActive())
        return 0;
    return line_->Write(bytes);
}

void TCommPortDriver::LineDataArrived()
{
    if (!Connected())
        return;
    // Appended even while paused; Deliver then returns and the bytes wait for ResumePolling.
    held_.append(line_->ReadAll());
    Deliver();
}

void TCommPortDriver::Deliver()
{
    if (pauses_ > 0 || held_.isEmpty())
        return;
    // held_ is emptied before the callback, so bytes that arrive during it start a new chunk.
    const QByteArray chunk = std::exchange(held_, {});
    if (OnReceiveData)
        OnReceiveData(chunk);
}

void TCommPortDriver::LineLost()
{
    if (!line_)
        return;
    line_->Close();
    // Bytes from a lost device are discarded, not delivered.
    held_.clear();
    emit Lost();
}
