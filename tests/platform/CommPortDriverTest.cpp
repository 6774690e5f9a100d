/*
 * Tests a serial port driver against a simulated line and transmitter. Each fixture test wraps a
 * fresh `TSimLine` in a `TCommPortDriver` and collects delivered bytes in `chunks`. Tests set the
 * line's modem lines, open failures or loss, then check what the driver opened, sent or delivered.
 * The `ComPortDevice` test checks how port numbers map to device paths and how the environment
 * overrides that mapping.
 */
#include "SimDevice.h"
#include "SimFrames.h"
#include "SimLine.h"
#include "platform/Clock.h"
#include "platform/CommPortDriver.h"
#include "support/NoSerialPorts.h"

#include <QCoreApplication>
#include <cstdlib>
#include <gtest/gtest.h>

namespace {
struct DriverFixture : ::testing::Test {
    DriverFixture()
    {
        // Restores the default port-to-device mapping, which makes the driver's initial
        // `PortName()` `/dev/ttyS1`.
        UseDefaultSerialPortDevices();
        // Paired with `Disable()` in the destructor, so every test starts on the virtual clock and
        // leaves it off.
        VirtualTime::Enable();
        line = new TSimLine(&device);
        driver = std::make_unique<TCommPortDriver>(line);
        driver->OnReceiveData = [this](const QByteArray& bytes) { chunks.append(bytes); };
    }
    ~DriverFixture() override { VirtualTime::Disable(); }

    // A short request to the simulated transmitter, which answers with a
    // 6-byte short frame.
    void Ask() { driver->SendData(SimFrame::ShortFrame(0, 31, 'I')); }

    TSimDevice device{SimProfileFw191(), 0};
    TSimLine* line;
    std::unique_ptr<TCommPortDriver> driver;
    QList<QByteArray> chunks;
};
} // namespace

TEST(ComPortDevice, MapsPortNumbersToLinuxDevices)
{
    UseDefaultSerialPortDevices();
    // Numbers 1 to 4 map to `ttyS0` to `ttyS3`, 5 to 12 to `ttyUSB0` to `ttyUSB7`, and 13 on to
    // `ttyACM`. For example, 12 gives `ttyUSB` 12−5 = 7.
    const std::pair<int, const char*> cases[] = {
        {1, "/dev/ttyS0"},    {4, "/dev/ttyS3"},    {5, "/dev/ttyUSB0"},
        {12, "/dev/ttyUSB7"}, {13, "/dev/ttyACM0"}, {16, "/dev/ttyACM3"},
    };
    for (const auto& [n, path] : cases)
        EXPECT_EQ(ComPortDevice(n), path) << n;
    // The variable replaces the default device for port 5 only, and it is unset again so later
    // tests see the default.
    setenv("TAVRO02_COM5", "/dev/serial/by-id/usb-adapter", 1);
    EXPECT_EQ(ComPortDevice(5), "/dev/serial/by-id/usb-adapter");
    unsetenv("TAVRO02_COM5");
}

TEST_F(DriverFixture, ConnectOpensThePortDeviceAndSetsTheControlLines)
{
    // With every modem line off, `Connect` still raises RTS and leaves DTR low. The earlier
    // `SetRts(false)` on the closed port does not carry over.
    line->SetModemLines(0u);
    EXPECT_EQ(driver->PortName(), "/dev/ttyS1") << "COM2 until another port is chosen";
    driver->SetPort(3);
    driver->SetBaudRate(9600);
    driver->SetParity(TLineParity::Even);
    driver->SetRts(false); // nothing happens on a closed port
    ASSERT_TRUE(driver->Connect());
    EXPECT_EQ(line->DeviceName(), "/dev/ttyS2");
    EXPECT_EQ(line->Baud(), 9600);
    EXPECT_EQ(line->Parity(), TLineParity::Even);
    EXPECT_TRUE(line->Rts());
    EXPECT_FALSE(line->Dtr());

    driver->SetPort(4);
    EXPECT_EQ(driver->PortName(), "/dev/ttyS2") << "the device of an open port stays";
    driver->Disconnect();
    // `Connect` returns false, and `ConnectPermissionDenied` tells this failure apart from the
    // others.
    line->SetOpenFailure(TSimLine::TOpenFailure::Permission);
    driver->SetPort(4);
    EXPECT_FALSE(driver->Connect());
    EXPECT_TRUE(driver->ConnectPermissionDenied());
    EXPECT_EQ(driver->ModemStatus(), 0u) << "no lines while closed";
}

TEST_F(DriverFixture, PausesNestAndHoldReceivedBytesUntilTheLastResume)
{
    ASSERT_TRUE(driver->Connect());
    Ask();
    ProcessMessages();
    ASSERT_EQ(chunks.size(), 1);
    EXPECT_EQ(chunks[0].size(), 6);

    chunks.clear();
    // Pauses count up, so two need two resumes. Until then the answers are held and not dropped.
    driver->PausePolling();
    driver->PausePolling();
    Ask();
    ProcessMessages();
    Ask();
    ProcessMessages();
    driver->ResumePolling();
    ProcessMessages();
    EXPECT_TRUE(chunks.isEmpty());
    driver->ResumePolling();
    EXPECT_TRUE(chunks.isEmpty()) << "delivered from the event loop, not inside the resume";
    ProcessMessages();
    ASSERT_EQ(chunks.size(), 1);
    EXPECT_EQ(chunks[0].size(), 12) << "both answers, nothing lost";
}

TEST_F(DriverFixture, TheLineGateHoldsSendsOnlyWhereReadableLinesAreAllInactive)
{
    ASSERT_TRUE(driver->Connect());
    driver->CheckLineStatus = true;
    EXPECT_TRUE(driver->ModemLinesActive()) << "a pseudo-terminal's lines cannot be read";
    Ask();
    EXPECT_EQ(device.Log().size(), 1);

    // Once the lines can be read and all are off, `SendData` reports 0 bytes and the device logs
    // nothing new. DSR alone opens the gate again.
    line->SetModemLines(0u);
    EXPECT_EQ(driver->SendData(SimFrame::ShortFrame(0, 31, 'I')), 0);
    EXPECT_EQ(device.Log().size(), 1);
    line->SetModemLines(unsigned(mlDSR));
    Ask();
    EXPECT_EQ(device.Log().size(), 2);
}

TEST_F(DriverFixture, EveryConnectionDecidesItsOwnLineGate)
{
    // No modem line active when it connects (a cable without the lines, a
    // transmitter not yet powered): this connection's sends wait for a line.
    line->SetModemLines(0u);
    // The gate is chosen at `Connect`: with no line active, `CheckLineStatus` is set and sends
    // wait.
    ASSERT_TRUE(driver->Connect());
    EXPECT_TRUE(driver->CheckLineStatus);
    Ask();
    EXPECT_EQ(device.Log().size(), 0);
    driver->Disconnect();

    // The next connection found a line active: it sends even after the line
    // drops.
    line->SetModemLines(unsigned(mlDSR));
    // A line active at `Connect` turns the gate off for this whole connection.
    ASSERT_TRUE(driver->Connect());
    EXPECT_FALSE(driver->CheckLineStatus);
    line->SetModemLines(0u);
    Ask();
    EXPECT_EQ(device.Log().size(), 1);
}

TEST_F(DriverFixture, AVanishedDeviceClosesThePort)
{
    ASSERT_TRUE(driver->Connect());
    int lost = 0;
    QObject::connect(driver.get(), &TCommPortDriver::Lost, [&] { ++lost; });
    // Losing the device emits `Lost` once and closes the driver, after which sends report 0 bytes.
    line->Lose();
    EXPECT_EQ(lost, 1);
    EXPECT_FALSE(driver->Connected());
    EXPECT_EQ(driver->SendData(QByteArray("x")), 0);
}
