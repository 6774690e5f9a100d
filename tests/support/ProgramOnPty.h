#pragma once
// A fixture for end-to-end tests through the program's real serial port: a
// pseudo-terminal whose far end is a simulated transmitter at address 0, and
// the program started on it as main() starts it, with COM1 on the
// pseudo-terminal and no other port. Timers run on virtual time; the
// pseudo-terminal's bytes are real. Everything the program writes stays in a
// temporary folder of the test's own. Tests that use it link tavro_sim.

#include "SimDevice.h"
#include "SimPty.h"
#include "model/Definice.h"
#include "platform/Clock.h"
#include "platform/ProgramPath.h"
#include "shell/MainForm.h"
#include "shell/Program.h"
#include "shell/ProgramState.h"
#include "support/NoSerialPorts.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

class ProgramOnPty : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder_.isValid());
        VirtualTime::Enable(50000);
    }
    void TearDown() override
    {
        if (MainForm)
            DestroyForms();
        pty_.reset();
        device_.reset();
        VirtualTime::Disable();
        SetProgramPath(std::nullopt);
        SetDataPath(std::nullopt);
        UseNoSerialPorts();
    }

    // A fresh pseudo-terminal with a transmitter of this profile on it.
    void OpenPty(const TSimProfile& profile)
    {
        pty_.reset();
        device_ = std::make_unique<TSimDevice>(profile, 0);
        pty_ = std::make_unique<TSimPty>(device_.get());
        QString error;
        ASSERT_TRUE(pty_->Open(error)) << error.toStdString();
    }

    // Starts the program in its folder, with COM1 on the pseudo-terminal.
    void StartProgram()
    {
        UseNoSerialPorts();
        setenv("TAVRO02_COM1", pty_->SlavePath().toLocal8Bit().constData(), 1);
        ResetProgramState();
        SetProgramPath(folder_.path());
        SetDataPath(folder_.path());
        CreateForms();
        StartUp();
        MainForm->show();
    }

    // Runs the program until `done`. Virtual time moves on only while no
    // request is open, so a request's answer on its way through the
    // pseudo-terminal never meets the request's timeout; an open request
    // waits for the real bytes, unless the pseudo-terminal is gone.
    bool RunUntil(const std::function<bool()>& done)
    {
        QElapsedTimer real;
        real.start();
        const qint64 virtualEnd = VirtualTime::Now() + 600000;
        while (!done()) {
            if (real.elapsed() > 60000 || VirtualTime::Now() > virtualEnd)
                return false;
            if (LinkState.LinkBusy && pty_ && pty_->IsOpen()) {
                QTimer wake;
                wake.setSingleShot(true);
                wake.start(5);
                QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
            } else {
                VirtualTime::Advance(10);
            }
        }
        return true;
    }
    bool RunOperation()
    {
        return RunUntil([] { return ProcessRecord.Process == 0; });
    }

    QString Path(const QString& name) const { return folder_.filePath(name); }

    QTemporaryDir folder_;
    std::unique_ptr<TSimDevice> device_;
    std::unique_ptr<TSimPty> pty_;
};
