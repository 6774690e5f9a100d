#include "SimPty.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

namespace {
// The pty's own buffer holds a few kilobytes; what cannot go in waits here,
// up to a limit past which a reader that never reads loses the oldest bytes.
constexpr int OutputLimit = 64 * 1024;
} // namespace

TSimPty::TSimPty(TSimDevice* device, QObject* parent) : QObject(parent), device_(device)
{
    connect(device_, &TSimDevice::BytesToPc, this, &TSimPty::WriteMaster);
}

TSimPty::~TSimPty()
{
    Close();
}

bool TSimPty::Open(QString& error)
{
    Close();
    const auto fail = [&](const char* what) {
        error = QString("%1: %2").arg(what, QString::fromLocal8Bit(std::strerror(errno)));
        Close();
        return false;
    };
    master_ = posix_openpt(O_RDWR | O_NOCTTY);
    if (master_ < 0)
        return fail("posix_openpt");
    if (grantpt(master_) != 0)
        return fail("grantpt");
    if (unlockpt(master_) != 0)
        return fail("unlockpt");
    const char* name = ptsname(master_);
    if (!name)
        return fail("ptsname");
    slavePath_ = QString::fromLocal8Bit(name);
    slave_ = ::open(name, O_RDWR | O_NOCTTY);
    if (slave_ < 0)
        return fail("open slave");
    // A fresh slave echoes and edits lines until something makes it raw.
    termios tio{};
    if (tcgetattr(slave_, &tio) != 0)
        return fail("tcgetattr");
    cfmakeraw(&tio);
    if (tcsetattr(slave_, TCSANOW, &tio) != 0)
        return fail("tcsetattr");
    const int flags = fcntl(master_, F_GETFL);
    if (flags < 0 || fcntl(master_, F_SETFL, flags | O_NONBLOCK) != 0)
        return fail("fcntl");

    readNotifier_ = std::make_unique<QSocketNotifier>(master_, QSocketNotifier::Read);
    connect(readNotifier_.get(), &QSocketNotifier::activated, this, &TSimPty::ReadMaster);
    writeNotifier_ = std::make_unique<QSocketNotifier>(master_, QSocketNotifier::Write);
    writeNotifier_->setEnabled(false);
    connect(writeNotifier_.get(), &QSocketNotifier::activated, this, &TSimPty::Flush);
    return true;
}

void TSimPty::Close()
{
    readNotifier_.reset();
    writeNotifier_.reset();
    if (slave_ >= 0)
        ::close(slave_);
    if (master_ >= 0)
        ::close(master_);
    slave_ = master_ = -1;
    output_.clear();
}

void TSimPty::ReadMaster()
{
    char buffer[512];
    for (;;) {
        const ssize_t n = ::read(master_, buffer, sizeof buffer);
        if (n > 0) {
            device_->Receive(QByteArray(buffer, int(n)));
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        return; // EAGAIN: all read; EIO cannot happen while our slave is open
    }
}

void TSimPty::WriteMaster(const QByteArray& bytes)
{
    if (master_ < 0)
        return;
    output_.append(bytes);
    if (output_.size() > OutputLimit)
        output_.remove(0, output_.size() - OutputLimit);
    Flush();
}

void TSimPty::Flush()
{
    while (!output_.isEmpty()) {
        const ssize_t n = ::write(master_, output_.constData(), size_t(output_.size()));
        if (n > 0) {
            output_.remove(0, int(n));
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        break; // full for now: wait until the master is writable again
    }
    if (writeNotifier_)
        writeNotifier_->setEnabled(!output_.isEmpty());
}
