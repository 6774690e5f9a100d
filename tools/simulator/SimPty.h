#pragma once
// A pseudo-terminal whose far end is a simulated transmitter line: the program
// (or a test) opens the slave path like a serial port, and what it writes
// there reaches the device. Everything runs on the event loop through socket
// notifiers on the master side.

#include "SimDevice.h"

#include <QByteArray>
#include <QObject>
#include <QSocketNotifier>
#include <QString>
#include <memory>

class TSimPty : public QObject {
    Q_OBJECT
public:
    explicit TSimPty(TSimDevice* device, QObject* parent = nullptr);
    ~TSimPty() override;

    // Creates the pseudo-terminal; the slave is raw from the start and one
    // slave descriptor stays open here, so the master never reads EIO while
    // the program has the port closed.
    bool Open(QString& error);
    void Close();
    bool IsOpen() const { return master_ >= 0; }
    QString SlavePath() const { return slavePath_; }

private:
    void ReadMaster();
    void WriteMaster(const QByteArray& bytes);
    void Flush();

    TSimDevice* device_;
    int master_ = -1;
    int slave_ = -1;
    QString slavePath_;
    std::unique_ptr<QSocketNotifier> readNotifier_;
    std::unique_ptr<QSocketNotifier> writeNotifier_;
    QByteArray output_; // what the pty would not take yet
};
