#pragma once
// A fixture for window tests: the program's ten windows, created and started
// up as the program does (with no serial port to find), and destroyed after
// the test. The program's folder is a fresh temporary folder of the test's
// own (programFolder_), which a test may fill before SetUp; it is the data
// folder too (the monitoring log "default.log") and holds the settings file
// (Tavro02.INI).

#include "model/Definice.h"
#include "platform/Clock.h"
#include "platform/ProgramPath.h"
#include "shell/Program.h"
#include "shell/ProgramState.h"
#include "support/NoSerialPorts.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

class StartedProgram : public ::testing::Test {
protected:
    // withVirtualTime: timers run on VirtualTime, started before the windows.
    explicit StartedProgram(bool withVirtualTime = false) : virtualTime_(withVirtualTime) {}

    void SetUp() override
    {
        UseNoSerialPorts();
        ResetProgramState();
        SetProgramPath(programFolder_.path());
        SetDataPath(programFolder_.path());
        if (virtualTime_)
            VirtualTime::Enable(100000);
        CreateForms();
        StartUp();
    }
    void TearDown() override
    {
        DestroyForms();
        if (virtualTime_)
            VirtualTime::Disable();
        SetProgramPath(std::nullopt);
        SetDataPath(std::nullopt);
    }

    QTemporaryDir programFolder_;

private:
    bool virtualTime_;
};
