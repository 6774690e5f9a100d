// Identification of simulated transmitters through the real request engine.

#include "SimDevice.h"
#include "SimLine.h"
#include "model/Definice.h"
#include "model/ModelTables.h"
#include "platform/Clock.h"
#include "platform/CommPortDriver.h"
#include "shell/MainForm.h"
#include "shell/Program.h"
#include "shell/PrubehForm.h"
#include "shell/SettingsForm.h"
#include "support/MessageBoxScript.h"
#include "support/ProgramOnSimulator.h"

#include <gtest/gtest.h>
#include <functional>
#include <utility>

namespace {

// Runs the program against a simulated transmitter and starts identification the way a command
// does. Each test calls Start before Identify, because Start resets readEntered and installs the
// counting read routine.
class IdentificationEndToEnd : public ProgramOnSimulator {
protected:
    void Start(const TSimProfile& profile)
    {
        ProgramOnSimulator::Start(profile);
        readEntered = 0;
        // The read's step routine is replaced by a counter, so identification's hand-over to the
        // read can be observed without the read running. A count of 1 means identification
        // dispatched the read exactly once.
        MainForm->StepRoutines[prReadConfig] = [this] { ++readEntered; };
    }
    // Starts identification for an operation, as its command does.
    void Identify(int pending, int pendingState = 10)
    {
        // Controls are locked first, as the command does. The refusal tests check that they are
        // unlocked again afterwards.
        MainForm->EnableControls(false);
        // PendingProcess and PendingState tell identification what to continue with once the
        // transmitter is known. Tests check that PendingProcess is 0 after a successful hand-over.
        ProcessRecord.PendingProcess = pending;
        ProcessRecord.PendingState = pendingState;
        MainForm->ReadVyrCislo();
        // Five virtual seconds cover every request, answer, timeout and re-send of the
        // identification, so the assertions see its final outcome.
        VirtualTime::Advance(5000);
    }
    QStringList Requests() const
    {
        QStringList params;
        for (const TSimRequest& r : device->Log())
            params << QString::number(r.Param) + (r.Param == 120 ? "/" + QString::number(r.Header[0]) : "");
        return params;
    }

    int readEntered = 0;
};

// These are the five requests of a complete identification, in order. Comparing a log against this
// list proves that nothing was sent after identification ended.
const QStringList kIdentRequests = {"101", "110", "111", "120/2", "120/3"};

// Every simulated firmware profile must yield the same requests, one hand-over to the read, its
// type code, firmware version, input range code 11, serial 1234567 and no message box. Only the
// Fw195 case expects FixedRangeTransmitter.
TEST_F(IdentificationEndToEnd, EachFirmwareGenerationIsIdentifiedAndHandedToTheRead)
{
    struct Case {
        // The profile is a factory function, so each case builds a fresh simulator profile when
        // Start is called.
        TSimProfile (*profile)();
        const char* type;
        int version;
        bool fixed;
    } cases[] = {
        {SimProfileFw160, "Q7731H10", 160, false}, {SimProfileFw174, "Q7842L20", 174, false},
        {SimProfileFw185, "Q7842L21", 185, false}, {SimProfileFw190, "Q7842L50", 190, false},
        {SimProfileFw195, "Q7842S21", 195, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        Start(c.profile());
        // The script has no answers queued, so an empty ShownBoxes proves that identification
        // raised no question.
        MessageBoxScript boxes;
        Identify(prReadConfig);
        EXPECT_EQ(Requests(), kIdentRequests);
        EXPECT_EQ(readEntered, 1);
        EXPECT_EQ(ProcessRecord.Process, prReadConfig);
        EXPECT_EQ(ProcessRecord.PendingProcess, 0);
        EXPECT_EQ(RVCPomVar.TypeIndex, TypeIndexByCode(c.type));
        EXPECT_EQ(FirmwareVersionTable[RVCPomVar.FirmwareIndex], c.version);
        EXPECT_EQ(RVCPomVar.RangeIndex, InputRangeIndexByCode(11));
        EXPECT_EQ(RVCPomVar.SerialNumber, 1234567);
        EXPECT_EQ(bool(FixedRangeTransmitter), c.fixed);
        EXPECT_TRUE(PrubehForm->isVisible());
        // The progress bar is set up for the read that follows; its maximum is 440.
        EXPECT_EQ(PrubehForm->PrubehG->maximum(), 440);
        EXPECT_EQ(PrubehForm->windowTitle(), QString(" Reading Configuration from Transmitter"));
        EXPECT_TRUE(boxes.ShownBoxes().empty());
    }
}

// Each unsupported profile produces exactly one refusal text with the common suffix. The read is
// never entered, the operation ends, the window is unlocked and the working type index returns to
// the one on screen.
TEST_F(IdentificationEndToEnd, UnsupportedTransmittersAreRefusedWithTheirMessage)
{
    const QString tryLater = "\r\nTry later version or contact your supplier.";
    struct Case {
        TSimProfile (*profile)();
        QString message;
    } cases[] = {
        {SimProfileUnknownType,
         "The connected transmitter Q7842Z99 is not supported by this version of Tavro-02, cannot continue!" + tryLater},
        {SimProfileUnlistedFirmware, "Connected transmitter firmware version is not supported by this version of "
                                     "Tavro-02, cannot continue!" + tryLater},
        {SimProfileUnknownRange,
         "Input range is not supported by this version of Tavro-02, or was written wrongly." + tryLater},
    };
    for (const Case& c : cases) {
        Start(c.profile());
        MessageBoxScript boxes;
        // The single OK answers the refusal box. Any further box would find no answer left.
        boxes.Answer(mrOk);
        Identify(prReadConfig);
        EXPECT_EQ(boxes.Texts(), QStringList{c.message});
        EXPECT_EQ(Requests(), kIdentRequests); // nothing after the identification
        EXPECT_EQ(readEntered, 0);
        EXPECT_EQ(ProcessRecord.Process, 0);
        EXPECT_TRUE(MainForm->PrevodnikLoadBtn->isEnabled());
        EXPECT_EQ(RVCPomVar.TypeIndex, RVCVar.TypeIndex); // back to the configuration on screen
    }
}

TEST_F(IdentificationEndToEnd, AnUnfinishedWritePresetsTheDefaultConfigurationOnYes)
{
    Start(SimProfileWriteMark());
    // Range code 11 and a working time of 99 make the preset visible. The range code survives as
    // 11 and the working time is reset to 0.
    RVCVar.RangeIndex = InputRangeIndexByCode(11);
    ConfigRecord.WorkingTime = 99;
    MessageBoxScript boxes;
    boxes.Answer(mrYes);
    Identify(prReadConfig);
    ASSERT_EQ(boxes.ShownBoxes().size(), 1u);
    EXPECT_EQ(boxes.ShownBoxes()[0].text, QString("Transmitter configuration corrupt. Last writing probably not "
                                                  "successful. Do you want to pre-set default configuration?"));
    EXPECT_EQ(Requests(), kIdentRequests);
    EXPECT_EQ(readEntered, 0);
    // Accepting the preset clears NoConfiguration and takes the connected transmitter's type,
    // Q7842L21, onto the pages. The read step is still never entered.
    EXPECT_EQ(NoConfiguration, 0);
    EXPECT_EQ(ConfigRecord.RangeCode, 11);
    EXPECT_EQ(ConfigRecord.WorkingTime, 0);
    EXPECT_EQ(RVCVar.TypeIndex, TypeIndexByCode("Q7842L21"));
    EXPECT_EQ(ProcessRecord.Process, 0);
    EXPECT_TRUE(MainForm->PrevodnikLoadBtn->isEnabled());
}

TEST_F(IdentificationEndToEnd, AReadAskedForByAToolAlsoHeedsAnUnfinishedWrite)
{
    Start(SimProfileWriteMark());
    MainForm->StepRoutines[prWorkingTime] = [] {};
    // With the configuration sourced from a file, a tool's operation first asks whether to read.
    // The first Yes answers that question, and the second Yes answers the unfinished-write
    // question; the source then becomes csDefault.
    ConfigSource = csFile; // the tool asks to read the configuration first
    MessageBoxScript boxes;
    boxes.Answer(mrYes).Answer(mrYes);
    Identify(prWorkingTime);
    ASSERT_EQ(boxes.Texts().size(), 2);
    EXPECT_TRUE(boxes.Texts()[0].startsWith("Another transmitter was connected or configuration was changed."));
    EXPECT_EQ(boxes.Texts()[1], QString("Transmitter configuration corrupt. Last writing probably not successful. "
                                        "Do you want to pre-set default configuration?"));
    EXPECT_EQ(readEntered, 0);
    EXPECT_EQ(Requests(), kIdentRequests);
    EXPECT_EQ(NoConfiguration, 0);
    EXPECT_EQ(ConfigSource, csDefault);
    EXPECT_EQ(ProcessRecord.Process, 0);
    EXPECT_TRUE(MainForm->PrevodnikLoadBtn->isEnabled());
}

TEST_F(IdentificationEndToEnd, AnUnfinishedWriteDeclinedLeavesEverything)
{
    Start(SimProfileWriteMark());
    // Declining must leave the record equal to this copy and NoConfiguration at 1.
    const TConfigRecord before = ConfigRecord;
    MessageBoxScript boxes;
    boxes.Answer(mrNo);
    Identify(prReadConfig);
    EXPECT_EQ(ConfigRecord, before);
    EXPECT_EQ(NoConfiguration, 1);
    EXPECT_EQ(ProcessRecord.Process, 0);
    EXPECT_EQ(readEntered, 0);
}

TEST_F(IdentificationEndToEnd, AWriteToAnotherTypeIsRefusedBeforeAnythingIsWritten)
{
    Start(SimProfileFw174());
    int writeEntered = 0;
    MainForm->StepRoutines[prWriteConfig] = [&] { ++writeEntered; };
    // The pages claim a different type from the Fw174 profile, so the write must be refused after
    // identification and before its step routine runs.
    RVCVar.TypeIndex = TypeIndexByCode("Q7731H10");
    MessageBoxScript boxes;
    boxes.Answer(mrOk);
    Identify(prWriteConfig);
    EXPECT_EQ(boxes.Texts(), QStringList{"Different type of transmitter is connected, cannot continue."});
    EXPECT_EQ(writeEntered, 0);
    EXPECT_EQ(Requests(), kIdentRequests);
}

TEST_F(IdentificationEndToEnd, AnOperationThatNeverStartsPutsThePagesModelBack)
{
    struct Case {
        const char* what;
        TSimProfile (*profile)();
        int pending;
        std::function<void()> arrange;
        int answer;
        // Only the last case uses breakOff. There, the Yes answers the question raised by Esc,
        // after the read has been handed over.
        bool breakOff = false; // the operation starts, and is broken off with Esc
    } cases[] = {
        {"write to another type", SimProfileFw174, prWriteConfig, [] {}, mrOk},
        {"write to another transmitter declined", SimProfileFw191, prWriteConfig,
         [] { ConfigRecord.SerialNumber = 42; }, mrNo},
        {"a tool's read declined", SimProfileFw191, prWorkingTime, [] { ConfigSource = csFile; }, mrNo},
        {"unfinished write declined", SimProfileWriteMark, prReadConfig, [] {}, mrNo},
        {"read broken off", SimProfileFw191, prReadConfig, [] {}, mrYes, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Start(c.profile());
        // No-op routines stand in for the write and the tool, so any hand-over to them does
        // nothing.
        MainForm->StepRoutines[prWriteConfig] = [] {};
        MainForm->StepRoutines[prWorkingTime] = [] {};
        // Index 0 differs from the connected model, so a failure to put the pages' model back
        // would show in the checks below.
        RVCVar.FirmwareIndex = 0; // a model other than the connected one
        c.arrange();
        // The snapshot is taken after arrange, so it includes whatever each case changed.
        const TRVCVar pages = RVCVar;
        MessageBoxScript boxes;
        boxes.Answer(c.answer);
        Identify(c.pending);
        if (c.breakOff) {
            int key = Qt::Key_Escape;
            MainForm->FormKeyDown(MainForm, key, {});
        }
        // No scripted answers are left over, which proves that each expected box appeared.
        EXPECT_EQ(boxes.Pending(), 0);
        EXPECT_EQ(ProcessRecord.Process, 0);
        EXPECT_EQ(RVCPomVar.FirmwareIndex, pages.FirmwareIndex);
        // The capabilities shown must be those of the pages' type and firmware, not the connected
        // transmitter's.
        EXPECT_EQ(MainForm->CapabilitiesShown, std::make_pair(int(pages.TypeIndex), int(pages.FirmwareIndex)));
    }
}

TEST_F(IdentificationEndToEnd, ASilentTransmitterAsksToRepeatAndNoEndsTheOperation)
{
    Start(SimProfileFw191());
    // The three unanswered requests exhaust the attempts and lead to the read-error question.
    // Answering No ends the operation and frees the link.
    device->AddFault(TSimFault::Silent(3));
    MessageBoxScript boxes;
    boxes.Answer(mrNo);
    Identify(prReadConfig);
    EXPECT_EQ(boxes.Texts(), QStringList{"Error during reading the data from transmitter, repeat?"});
    EXPECT_EQ(ProcessRecord.Process, 0);
    EXPECT_EQ(LinkState.LinkBusy, 0);
    EXPECT_EQ(readEntered, 0);
}

TEST_F(IdentificationEndToEnd, AnAnswerArrivingDuringTheBreakQuestionIsHeldAndDispatchedOnce)
{
    Start(SimProfileFw191());
    // Identification is started by hand instead of with Identify, so that Esc comes while the
    // serial-number request is still open, before virtual time advances.
    MainForm->EnableControls(false);
    ProcessRecord.PendingProcess = prReadConfig;
    ProcessRecord.PendingState = 10;
    MainForm->ReadVyrCislo(); // the serial-number read is on its way
    MessageBoxScript boxes;
    boxes.Answer(mrNo, [] {
        // The answer arrives while the break-off question is open. It is held rather than
        // dispatched, and the state stays at 20 until the question is answered.
        VirtualTime::Advance(300); // the answer arrives inside the box's event loop
        EXPECT_EQ(HeldAnswer, 1);
        EXPECT_EQ(ProcessRecord.State, 20);
    });
    int key = Qt::Key_Escape;
    MainForm->FormKeyDown(MainForm, key, {});
    VirtualTime::Advance(5000);
    // After No, the held answer is dispatched once. The log therefore shows no re-send, and the
    // read is entered once.
    EXPECT_EQ(Requests(), kIdentRequests); // held, then dispatched once: no re-send
    EXPECT_EQ(readEntered, 1);
}

TEST_F(IdentificationEndToEnd, BreakingOffDropsTheOpenRequestForGood)
{
    Start(SimProfileFw191());
    // The answer is delayed 900 ms, so the Esc and its Yes come while the first request is still
    // open.
    device->AddFault(TSimFault::Late(900));
    MainForm->EnableControls(false);
    ProcessRecord.PendingProcess = prReadConfig;
    ProcessRecord.PendingState = 10;
    MainForm->ReadVyrCislo();
    MessageBoxScript boxes;
    boxes.Answer(mrYes);
    int key = Qt::Key_Escape;
    MainForm->FormKeyDown(MainForm, key, {});
    int laterOutcomes = 0;
    // This counter is installed after the break-off, so it catches any late answer, timeout or
    // re-send that still reaches identification.
    MainForm->StepRoutines[prIdentification] = [&] { ++laterOutcomes; };
    VirtualTime::Advance(5000); // the late answer, timeouts and re-sends would all fall in here
    EXPECT_EQ(laterOutcomes, 0);
    // Only the first request was ever sent, and exactly one box, the break-off question, was
    // shown.
    EXPECT_EQ(Requests(), QStringList{"101"});
    EXPECT_EQ(ProcessRecord.Process, 0);
    EXPECT_EQ(LinkState.LinkBusy, 0);
    EXPECT_EQ(boxes.ShownBoxes().size(), 1u);
}

} // namespace
