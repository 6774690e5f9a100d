#pragma once
// A serial line wired to a simulated transmitter line in the same process, in
// place of a real port: what the port driver writes goes to the device, and
// the device's answers are queued and announced with DataArrived from the
// event loop, never from inside Write, as a real port would.

#include "SimDevice.h"
#include "platform/SerialLine.h"

#include <QByteArray>
#include <QString>
#include <optional>

class TSimLine : public TSerialLine {
    Q_OBJECT
public:
    enum class TOpenFailure { None, Missing, Permission };

    explicit TSimLine(TSimDevice* device, QObject* parent = nullptr);

    // Configuration by the test.
    void SetOpenFailure(TOpenFailure failure) { openFailure_ = failure; }
    // Nothing (the default) behaves like a pseudo-terminal: no modem lines,
    // and RTS/DTR cannot be set.
    void SetModemLines(std::optional<unsigned> lines) { modemLines_ = lines; }
    // Closes the line as a vanished USB adapter does.
    void Lose();

    // What the driver did.
    QString DeviceName() const { return deviceName_; }
    int Baud() const { return baud_; }
    TLineParity Parity() const { return parity_; }
    bool Rts() const { return rts_; }
    bool Dtr() const { return dtr_; }
    int OpenCount() const { return openCount_; }

    bool Open(const QString& device, QString& error, bool& permissionDenied) override;
    void Close() override;
    bool IsOpen() const override { return open_; }
    bool SetLine(int baud, TLineParity parity) override;
    bool SetRts(bool on) override;
    bool SetDtr(bool on) override;
    std::optional<unsigned> ModemLines() const override;
    void Purge() override;
    qint64 Write(const QByteArray& bytes) override;
    QByteArray ReadAll() override;

private:
    void FromDevice(const QByteArray& bytes);
    void Announce();

    TSimDevice* device_;
    TOpenFailure openFailure_ = TOpenFailure::None;
    std::optional<unsigned> modemLines_;
    QString deviceName_;
    bool open_ = false;
    int openCount_ = 0;
    int baud_ = 2400;
    TLineParity parity_ = TLineParity::Odd;
    bool rts_ = false;
    bool dtr_ = false;
    QByteArray input_;
    bool announcing_ = false;
};
