#include "platform/CommPortDriver.h"
#include "platform/QtSerialLine.h"

#include <cstdlib>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <termios.h>
#include <unistd.h>
#include <utility>
#include <vector>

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

// A device that goes away (here the far end of a pseudo-terminal) makes every
// call on the line fail, and the port's error handling closes the line from
// inside the call. Each call survives that, the port ends closed and its loss
// is announced once.
TEST(QtSerialLine, EveryCallSurvivesAPortThatClosesUnderIt)
{
    const std::vector<std::pair<const char*, std::function<void(TCommPortDriver&)>>> calls = {
        {"purge", [](TCommPortDriver& d) { d.FlushBuffers(true, true); }},
        {"purge output", [](TCommPortDriver& d) { d.FlushBuffers(false, true); }},
        {"line settings", [](TCommPortDriver& d) { d.SetBaudRate(9600); }},
        {"RTS", [](TCommPortDriver& d) { d.SetRts(false); }},
        {"DTR", [](TCommPortDriver& d) { d.SetDtr(true); }},
        {"modem lines", [](TCommPortDriver& d) { EXPECT_EQ(d.ModemStatus(), 0u); }},
        {"send", [](TCommPortDriver& d) { d.SendData("abc"); }},
    };
    for (const auto& [name, call] : calls) {
        SCOPED_TRACE(name);
        const int master = posix_openpt(O_RDWR | O_NOCTTY);
        ASSERT_GE(master, 0);
        ASSERT_EQ(grantpt(master), 0);
        ASSERT_EQ(unlockpt(master), 0);
        setenv("TAVRO02_COM1", ptsname(master), 1);
        TCommPortDriver driver(new TQtSerialLine);
        driver.SetPort(1);
        ASSERT_TRUE(driver.Connect()) << driver.ConnectError().toStdString();
        int lost = 0;
        QObject::connect(&driver, &TCommPortDriver::Lost, [&] { ++lost; });

        close(master);
        call(driver);
        // Where the call itself did not meet the lost device, the next purge
        // does.
        driver.FlushBuffers(true, true);
        EXPECT_FALSE(driver.Connected());
        EXPECT_EQ(lost, 1);
        EXPECT_EQ(driver.SendData("abc"), 0);
    }
    unsetenv("TAVRO02_COM1");
}
