#pragma once
// A fixture for end-to-end tests: the program started on virtual time, with
// COM1 connected to a simulated transmitter at address 0. Tests that use it
// link tavro_sim. The program's and data folder (the monitoring log
// "default.log", the settings file) is a temporary folder of the test's own,
// kept across restarts.

#include "SimDevice.h"
#include "SimLine.h"
#include "model/Definice.h"
#include "platform/Clock.h"
#include "platform/CommPortDriver.h"
#include "platform/ProgramPath.h"
#include "shell/MainForm.h"
#include "shell/Program.h"
#include "shell/ProgramState.h"
#include "shell/SettingsForm.h"
#include "support/NoSerialPorts.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

class ProgramOnSimulator : public ::testing::Test {
protected:
    // Starts the program (again) with a transmitter of this profile on COM1.
    void Start(const TSimProfile& profile)
    {
        TearDown();
        UseNoSerialPorts();
        ResetProgramState();
        SetProgramPath(dataFolder_.path()); // the settings file too
        SetDataPath(dataFolder_.path());
        VirtualTime::Enable(50000);
        CreateForms();
        StartUp();
        device = std::make_unique<TSimDevice>(profile, 0);
        MainForm->RequestEngine->CommPortDriver->SetLine(new TSimLine(device.get()));
        SettingsForm->PortConnectCmBx->setCurrentIndex(1);
        SettingsForm->PortConnectCmBxChange(SettingsForm->PortConnectCmBx);
        ASSERT_TRUE(MainForm->RequestEngine->CommPortDriver->Connected());
    }
    void TearDown() override
    {
        DestroyForms();
        device.reset();
        VirtualTime::Disable();
        SetProgramPath(std::nullopt);
        SetDataPath(std::nullopt);
    }

    std::unique_ptr<TSimDevice> device;
    QTemporaryDir dataFolder_;
};
