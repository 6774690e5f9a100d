#include "platform/QtSerialLine.h"

#include <cstdlib>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <termios.h>
#include <unistd.h>

// A line left behind by a killed program (odd-parity bit without parity, as a
// pseudo-terminal keeps it from an odd-parity set-up) can still be set up by
// the next one.
TEST(QtSerialLine, SetsUpALineThatAKilledProgramLeftBehind)
{
    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(grantpt(master), 0);
    ASSERT_EQ(unlockpt(master), 0);
    const QString slave = QString::fromLocal8Bit(ptsname(master));
    const int fd = open(ptsname(master), O_RDWR | O_NOCTTY);
    ASSERT_GE(fd, 0);
    termios settings{};
    ASSERT_EQ(tcgetattr(fd, &settings), 0);
    cfmakeraw(&settings);
    settings.c_cflag &= ~tcflag_t(PARENB);
    settings.c_cflag |= PARODD;
    ASSERT_EQ(tcsetattr(fd, TCSANOW, &settings), 0);
    ASSERT_EQ(tcgetattr(fd, &settings), 0);
    if (!(settings.c_cflag & PARODD) || (settings.c_cflag & PARENB)) {
        close(fd);
        close(master);
        GTEST_SKIP() << "this system's pseudo-terminals do not keep the odd-parity bit without parity";
    }

    TQtSerialLine line;
    QString error;
    bool permission = false;
    ASSERT_TRUE(line.Open(slave, error, permission)) << error.toStdString();
    EXPECT_TRUE(line.SetLine(2400, TLineParity::Odd));
    line.Close();
    close(fd);
    close(master);
}
