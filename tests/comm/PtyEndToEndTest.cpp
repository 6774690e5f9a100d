// The engine on a real QSerialPort, opened on a pseudo-terminal whose far end
// is the simulated transmitter.

#include "SimDevice.h"
#include "SimPty.h"
#include "model/Definice.h"
#include "platform/CommPortDriver.h"
#include "platform/ProgramPath.h"
#include "shell/MainForm.h"
#include "shell/ProgramState.h"
#include "shell/SettingsForm.h"
#include "support/NoSerialPorts.h"

#include <QTemporaryDir>
#include <QTest>
#include <cstdlib>
#include <gtest/gtest.h>
#include <vector>

TEST(PtyEndToEnd, ReadsThroughAPseudoTerminal)
{
    ResetProgramState();
    // At address 16 every answer carries a short frame's start as its
    // source byte, and this PV's bytes complete a whole short frame behind
    // it; at the line's pace the answer comes a byte or two at a time.
    TSimDevice device(SimProfileFw191(), 16);
    device.Transmitter().SetPv(37.509765625);
    device.SetWireTime(true);
    TSimPty pty(&device);
    QString error;
    ASSERT_TRUE(pty.Open(error)) << error.toStdString();
    UseNoSerialPorts();
    setenv("TAVRO02_COM4", pty.SlavePath().toLocal8Bit().constData(), 1);
    const QString missing = NoSerialPortDevice(5);
    QTemporaryDir folder; // the program's pictures, not those beside the test program
    SetProgramPath(folder.path());

    MainForm = new TMainForm;
    SettingsForm = new TSettingsForm(*MainForm->RequestEngine, MainForm);
    SettingsForm->Fill_COMPort_Combo();

    SettingsForm->PortConnectCmBx->setCurrentIndex(5);
    SettingsForm->PortConnectCmBxChange(SettingsForm->PortConnectCmBx);
    EXPECT_EQ(SettingsForm->SerPortStatusBar->currentMessage(), missing + " serial port cannot be connected.");

    // Connected, disconnected and connected again, as the operator may.
    for (int index : {4, 0, 4}) {
        SettingsForm->PortConnectCmBx->setCurrentIndex(index);
        SettingsForm->PortConnectCmBxChange(SettingsForm->PortConnectCmBx);
    }
    ASSERT_TRUE(MainForm->RequestEngine->CommPortDriver->Connected())
        << SettingsForm->SerPortStatusBar->toolTip().toStdString();
    EXPECT_EQ(SettingsForm->SerPortStatusBar->currentMessage(),
              pty.SlavePath() + " serial port successfully connected.");
    EXPECT_FALSE(MainForm->RequestEngine->CommPortDriver->CheckLineStatus);

    // Two steps of an operation: the serial number, then the PV.
    std::vector<int> results;
    ProcessRecord.Process = prReadConfig;
    const auto read = [](int param, uint8_t type) {
        RequestBlock.DestAddress = 16;
        LinkState.AttemptsLeft = 3;
        RequestBlock.ParamNumber = param;
        RequestBlock.RequestKind = 2;
        RequestBlock.DataType = type;
        MainForm->RequestEngine->SestavPrikaz();
    };
    int32_t serial = 0;
    MainForm->StepRoutines[prReadConfig] = [&] {
        results.push_back(LinkState.ResultCode);
        if (results.size() == 1) {
            serial = RequestBlock.ValueInt32;
            read(0, 2);
        }
    };
    read(101, 1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return results.size() == 2; }, 5000));
    EXPECT_EQ(results, (std::vector<int>{8, 8}));
    EXPECT_EQ(serial, SimProfileFw191().SerialNumber);
    EXPECT_EQ(RequestBlock.ValueReal, 37.509765625);
    ASSERT_EQ(device.Log().size(), 2);
    EXPECT_EQ(device.Log()[0].Param, 101);

    delete MainForm;
    MainForm = nullptr;
    SettingsForm = nullptr;
    SetProgramPath(std::nullopt);
    UseNoSerialPorts();
}
