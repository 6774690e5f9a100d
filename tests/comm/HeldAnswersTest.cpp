// Questions asked while an operation runs: each site holds an outcome that
// arrives while its box is open, and whatever the answer, that outcome is
// dispatched at most once and never left for a later question to dispatch.

#include "SimDevice.h"
#include "model/Definice.h"
#include "model/ModelTables.h"
#include "platform/Clock.h"
#include "shell/MainForm.h"
#include "shell/PrubehForm.h"
#include "support/MessageBoxScript.h"
#include "support/ProgramOnSimulator.h"

#include <gtest/gtest.h>
#include <functional>

namespace {

class HeldAnswers : public ProgramOnSimulator {
protected:
    void Start(const TSimProfile& profile)
    {
        ProgramOnSimulator::Start(profile);
        entries = 0;
        // The operations after the identification only count their entries.
        for (int process : {prReadConfig, prWriteConfig, prWorkingTime, prReadPV})
            MainForm->StepRoutines[process] = [this] { ++entries; };
    }
    // An operation that waits for the answer to its request.
    void Waiting()
    {
        MainForm->EnableControls(false);
        ProcessRecord.Process = prReadConfig;
        ProcessRecord.State = 151;
        PrubehForm->show();
    }
    // The identification for an operation, up to its question.
    void Identify(int pending)
    {
        MainForm->EnableControls(false);
        ProcessRecord.PendingProcess = pending;
        ProcessRecord.PendingState = 10;
        MainForm->ReadVyrCislo();
        VirtualTime::Advance(5000);
    }
    // Esc answered No with an operation running: dispatches only what is
    // really held.
    void EscWithNo(MessageBoxScript& boxes)
    {
        const bool idle = ProcessRecord.Process == 0;
        if (idle) {
            ProcessRecord.Process = prReadPV;
            ProcessRecord.State = 5;
        }
        boxes.Answer(mrNo);
        int key = Qt::Key_Escape;
        MainForm->FormKeyDown(MainForm, key, {});
        if (idle)
            ProcessRecord = TProcessRecord{};
    }

    int entries = 0;
};

TEST_F(HeldAnswers, EverySiteDispatchesAnOutcomeHeldDuringItsQuestionAtMostOnce)
{
    struct Site {
        const char* name;
        TSimProfile (*profile)();
        std::function<void()> ask; // shows the site's question
        int entriesOnYes;          // step entries after the answer, without a held outcome
        int entriesOnNo;
        int dispatchesHeldOn;      // the answer after which a held outcome is dispatched, 0: none
        bool endsProgramOnYes;
    };
    int esc = 0;
    const Site sites[] = {
        {"error question", SimProfileFw191,
         [&] {
             Waiting();
             LinkState.ResultCode = 200;
             RequestBlock.ParamNumber = 101; // Yes sends it again; its answer enters the read once
             RequestBlock.RequestKind = 2;
             RequestBlock.DataType = 1;
             MainForm->ErrorRWP52(false);
         },
         1, 0, 0, false},
        {"Esc", SimProfileFw191,
         [&] {
             Waiting();
             esc = Qt::Key_Escape;
             MainForm->FormKeyDown(MainForm, esc, {});
         },
         0, 0, mrNo, false},
        {"Esc in the progress window", SimProfileFw191,
         [&] {
             Waiting();
             esc = Qt::Key_Escape;
             PrubehForm->FormKeyPress(PrubehForm, esc);
         },
         0, 0, mrNo, false},
        {"close", SimProfileFw191,
         [&] {
             Waiting();
             MainForm->ApplClose();
         },
         0, 0, mrNo, true},
        {"unfinished write before a read", SimProfileWriteMark, [&] { Identify(prReadConfig); }, 0, 0, 0, false},
        {"a tool's read first", SimProfileFw191,
         [&] {
             ConfigSource = csFile;
             Identify(prWorkingTime);
         },
         1, 0, 0, false},
        {"another transmitter before a write", SimProfileFw191,
         [&] {
             RVCVar.FirmwareIndex = 0;
             ConfigRecord.SerialNumber = 42;
             Identify(prWriteConfig);
         },
         1, 0, 0, false},
    };
    for (const Site& site : sites) {
        for (int answer : {mrYes, mrNo}) {
            for (bool arrival : {false, true}) {
                SCOPED_TRACE(std::string(site.name) + (answer == mrYes ? ", Yes" : ", No") +
                             (arrival ? ", an outcome while open" : ""));
                Start(site.profile());
                MessageBoxScript boxes;
                boxes.Answer(answer, [&] {
                    if (arrival)
                        MainForm->VyberProces();
                    EXPECT_EQ(entries, 0); // held while the box is open
                });
                site.ask();
                EXPECT_EQ(boxes.Pending(), 0);
                if (answer == mrYes && site.endsProgramOnYes) {
                    EXPECT_EQ(HoldDispatch, 1); // nothing more is dispatched while the program ends
                } else {
                    EscWithNo(boxes); // a later question finds nothing held
                    for (int i = 0; i < 500 && LinkState.LinkBusy; ++i)
                        VirtualTime::Advance(10);
                    EXPECT_EQ(HoldDispatch, 0);
                    EXPECT_EQ(HeldAnswer, 0);
                }
                const int expected = (answer == mrYes ? site.entriesOnYes : site.entriesOnNo) +
                                     (arrival && answer == site.dispatchesHeldOn ? 1 : 0);
                EXPECT_EQ(entries, expected);
                EXPECT_EQ(boxes.Pending(), 0);
                TearDown();
            }
        }
    }
}

} // namespace
