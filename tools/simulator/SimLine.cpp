/*
 * Provides a serial line backed by a TSimDevice instead of a port. Writes go straight to the
 * device's Receive. The device's BytesToPc output is buffered in input_ and announced later with
 * DataArrived through a queued call, and the caller collects it with ReadAll. Open can be set to
 * fail as a missing or permission-denied port, and a successful open passes the current baud and
 * parity to the device.
 */
#include "SimLine.h"

#include <QMetaObject>

TSimLine::TSimLine(TSimDevice* device, QObject* parent) : TSerialLine(parent), device_(device)
{
    connect(device_, &TSimDevice::BytesToPc, this, &TSimLine::FromDevice);
}

bool TSimLine::Open(const QString& device, QString& error, bool& permissionDenied)
{
    permissionDenied = false;
    deviceName_ = device;
    switch (openFailure_) {
    case TOpenFailure::Missing:
        error = QString("%1: No such file or directory").arg(device);
        return false;
    case TOpenFailure::Permission:
        error = QString("%1: Permission denied").arg(device);
        permissionDenied = true;
        return false;
    case TOpenFailure::None:
        break;
    }
    open_ = true;
    ++openCount_;
    input_.clear();
    device_->SetLine(baud_, parity_);
    return true;
}

void TSimLine::Close()
{
    open_ = false;
    input_.clear();
}

void TSimLine::Lose()
{
    if (!open_)
        return;
    Close();
    emit LineLost();
}

bool TSimLine::SetLine(int baud, TLineParity parity)
{
    baud_ = baud;
    parity_ = parity;
    device_->SetLine(baud, parity);
    return true;
}

bool TSimLine::SetRts(bool on)
{
    if (!open_ || !modemLines_)
        return false;
    rts_ = on;
    return true;
}

bool TSimLine::SetDtr(bool on)
{
    if (!open_ || !modemLines_)
        return false;
    dtr_ = on;
    return true;
}

std::optional<unsigned> TSimLine::ModemLines() const
{
    // A closed port reports all modem lines clear when modem lines are configured, and no value
    // otherwise.
    if (!open_)
        return modemLines_ ? std::optional<unsigned>(0u) : std::nullopt;
    return modemLines_;
}

void TSimLine::Purge()
{
    input_.clear();
}

qint64 TSimLine::Write(const QByteArray& bytes)
{
    if (!open_)
        return -1;
    device_->Receive(bytes);
    return bytes.size();
}

QByteArray TSimLine::ReadAll()
{
    QByteArray bytes;
    bytes.swap(input_);
    return bytes;
}

void TSimLine::FromDevice(const QByteArray& bytes)
{
    if (!open_)
        return; // nobody listens on a closed port
    input_.append(bytes);
    // Several device chunks that arrive before the queued call runs produce only one DataArrived.
    if (announcing_)
        return;
    announcing_ = true;
    QMetaObject::invokeMethod(this, &TSimLine::Announce, Qt::QueuedConnection);
}

void TSimLine::Announce()
{
    announcing_ = false;
    // The line may have been closed or purged between queueing and running.
    if (open_ && !input_.isEmpty())
        emit DataArrived();
}
