#include "SimDevice.h"
#include "SimLine.h"
#include "comm/Frames.h"
#include "comm/RequestEngine.h"
#include "model/Definice.h"
#include "platform/Clock.h"
#include "platform/CommPortDriver.h"
#include "shell/ProgramState.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {
struct Outcome {
    int result;
    qint64 at;
    bool operator==(const Outcome&) const = default;
};

void PrintTo(const Outcome& o, std::ostream* os)
{
    *os << "{" << o.result << " at " << o.at << "}";
}

// The engine on a simulated line, connected on COM1; every outcome is
// recorded with its (virtual) time.
class EngineTest : public ::testing::Test {
protected:
    EngineTest()
    {
        ResetProgramState();
        VirtualTime::Enable();
        line = new TSimLine(&device);
        engine = std::make_unique<TRequestEngine>(line);
        engine->Link.Port = 1;
        engine->ApplyCommSettings();
        EXPECT_TRUE(engine->CommPortDriver->Connect());
        engine->OnOutcome = [this] {
            outcomes.push_back({LinkState.ResultCode, VirtualTime::Now()});
            if (next)
                std::exchange(next, {})();
        };
        QObject::connect(&device, &TSimDevice::RequestDecoded, [this](const TSimRequest&) {
            sends.push_back(VirtualTime::Now());
        });
    }
    ~EngineTest() override
    {
        engine.reset();
        VirtualTime::Disable();
    }

    // One operation step: a read (of a float parameter unless told).
    void ReadFloat(int param = 0, uint8_t kind = rkRead, uint8_t type = dtFloat)
    {
        engine->PrepareRequest(kind, type, param);
        engine->SestavPrikaz();
    }

    // The port opened again: nothing sent before is awaited.
    void FreshLine()
    {
        engine->CancelRequest();
        engine->ApplyCommSettings();
        ASSERT_TRUE(engine->CommPortDriver->Connect());
    }

    // Lets time pass, handling first what is already pending.
    static void Run(qint64 ms)
    {
        VirtualTime::Advance(0);
        VirtualTime::Advance(ms);
    }

    TSimDevice device{SimProfileFw191(), 0};
    TSimLine* line;
    std::unique_ptr<TRequestEngine> engine;
    std::vector<Outcome> outcomes;
    std::vector<qint64> sends;
    std::function<void()> next;
};
} // namespace

TEST_F(EngineTest, AReadIsAnsweredWithItsValue)
{
    ReadFloat();
    EXPECT_EQ(LinkState.LinkBusy, 1);
    Run(5000);
    EXPECT_EQ(outcomes, (std::vector<Outcome>{{8, 0}}));
    EXPECT_EQ(RequestBlock.ValueReal, 25.5);
    EXPECT_EQ(RequestBlock.SourceAddress, 31);
    EXPECT_EQ(LinkState.LinkBusy, 0);
    EXPECT_EQ(sends.size(), 1u);
}

TEST_F(EngineTest, TheLinkSettingsReachThePortAndEveryRequest)
{
    engine->Link = TLinkSettings{3, 9600, TLineParity::Even, 5, 7};
    engine->ApplyCommSettings();
    EXPECT_FALSE(engine->CommPortDriver->Connected()) << "applying closes the port and does not connect";
    ASSERT_TRUE(engine->CommPortDriver->Connect());
    EXPECT_EQ(line->DeviceName(), ComPortDevice(3));
    EXPECT_EQ(line->Baud(), 9600);
    EXPECT_EQ(line->Parity(), TLineParity::Even);

    RequestBlock.BlockHeader[2] = 9; // left over from an earlier request
    ReadFloat(101, rkRead, dtInt32);
    EXPECT_EQ(LinkState.AttemptsLeft, 3);
    EXPECT_EQ(RequestBlock.BlockHeader[2], 0);
    ASSERT_EQ(device.Log().size(), 1);
    EXPECT_EQ(device.Log()[0].Dest, 7);
    EXPECT_EQ(device.Log()[0].Source, 5);
    EXPECT_EQ(device.Log()[0].Param, 101);
}

TEST_F(EngineTest, RefusalsAreReportedAtOnceAndSendNothing)
{
    ReadFloat(0, 1);
    EXPECT_EQ(outcomes, (std::vector<Outcome>{{500, 0}}));
    EXPECT_EQ(LinkState.LinkBusy, 0);

    // A second request while the first is open is refused; the first still
    // gets its answer.
    ReadFloat();
    ReadFloat();
    EXPECT_EQ(outcomes.back().result, 400);
    Run(100);
    EXPECT_EQ(outcomes.size(), 3u);
    EXPECT_EQ(outcomes.back().result, 8);

    engine->CommPortDriver->Disconnect();
    ReadFloat(0, 9); // a closed port is tested first
    EXPECT_EQ(outcomes.back().result, 300);
    EXPECT_EQ(LinkState.LinkBusy, 0);
    Run(5000);
    EXPECT_EQ(outcomes.size(), 4u);
    EXPECT_EQ(sends.size(), 1u);
}

TEST_F(EngineTest, ASilentTransmitterGetsThreeSendsThenOneTimeout)
{
    device.AddFault(TSimFault::Silent(3));
    ReadFloat();
    Run(10000);
    EXPECT_EQ(sends, (std::vector<qint64>{0, 1210, 2420}));
    EXPECT_EQ(outcomes, (std::vector<Outcome>{{200, 3620}}));
    EXPECT_EQ(LinkState.LinkBusy, 0);
}

TEST_F(EngineTest, BadGarbledAndUnfittingAnswersGiveTheirOutcome)
{
    struct Case {
        const char* what;
        TSimFault fault;
        int result;
        size_t sendCount;
    };
    const Case cases[] = {
        {"wrong check byte", TSimFault::WrongCheckByte(), 101, 1},
        {"wrong end byte", TSimFault::WrongEndByte(), 100, 1},
        // A read's answer without a value of its type's size answers another
        // request: not taken, the read is sent again after its timeout.
        {"long answer without its value", TSimFault::TruncatedLong(), 8, 2},
        {"short OK to a read", TSimFault::ShortAnswer(0x08), 8, 2},
        {"a write's acknowledgement to a read", TSimFault::ShortAnswer(0x00), 8, 2},
        // Taken at its arrival, without waiting for the timeout.
        {"an acknowledgement, then the answer, in one chunk",
         TSimFault::NoiseBefore(QByteArray::fromHex("101F00001F16")), 8, 1},
        {"never an answer with its value", TSimFault::TruncatedLong().Always(), 200, 3},
        {"bad parameters", TSimFault::ShortAnswer(0x02), 2, 1},
        {"transmit error", TSimFault::WithStatusBits(0x40), 102, 1},
        {"noise before the frame", TSimFault::NoiseBefore(QByteArray::fromHex("FF0055")), 8, 1},
        {"answer in two chunks", TSimFault::SplitAnswer({5}, 30), 8, 1},
        {"answer arriving over more than a second", TSimFault::SplitAnswer({5, 5}, 520), 8, 1},
        {"partial answer, then silence", TSimFault::SplitAnswer({5}, 1100), 8, 2},
    };
    for (const Case& c : cases) {
        FreshLine();
        outcomes.clear();
        sends.clear();
        device.ClearFaults();
        device.AddFault(c.fault);
        const qint64 start = VirtualTime::Now();
        ReadFloat();
        Run(5000);
        ASSERT_EQ(outcomes.size(), 1u) << c.what;
        EXPECT_EQ(outcomes[0].result, c.result) << c.what;
        EXPECT_EQ(sends.size(), c.sendCount) << c.what;
        if (c.sendCount == 2) {
            EXPECT_EQ(outcomes[0].at - start, 1210) << c.what;
        }
        if (c.result == 8) {
            EXPECT_EQ(RequestBlock.ValueReal, 25.5) << c.what;
        }
        RequestBlock.ValueReal = 0;
    }
}

TEST_F(EngineTest, ACancelledRequestReportsNothing)
{
    // Its late answer is awaited by the next request, which then goes out
    // and has its own answer.
    device.SetTurnaround(20);
    device.AddFault(TSimFault::Late(500));
    ReadFloat();
    Run(100);
    engine->CancelRequest();
    EXPECT_EQ(LinkState.LinkBusy, 0);
    EXPECT_EQ(engine->OwedAnswers(), 1);
    ReadFloat();
    Run(5000);
    EXPECT_EQ(outcomes, (std::vector<Outcome>{{8, 540}}));
    EXPECT_EQ(sends, (std::vector<qint64>{0, 520}));

    // Cancelled between a timeout and its re-send: no re-send, no outcome.
    outcomes.clear();
    sends.clear();
    device.AddFault(TSimFault::Silent(3));
    const qint64 start = VirtualTime::Now();
    ReadFloat();
    Run(1205);
    engine->CancelRequest();
    Run(10000);
    EXPECT_EQ(sends, (std::vector<qint64>{start}));
    EXPECT_TRUE(outcomes.empty());
}

TEST_F(EngineTest, TheNextStepSendsFromInsideTheOutcome)
{
    // An operation sends its next request from its step routine, inside the
    // receive event of the previous answer.
    next = [this] {
        next = [] {};
        ReadFloat(101, rkRead, dtInt32);
    };
    ReadFloat();
    Run(5000);
    ASSERT_EQ(outcomes.size(), 2u);
    EXPECT_EQ(outcomes[1].result, 8);
    EXPECT_EQ(sends.size(), 2u);
    EXPECT_EQ(device.Log().back().Param, 101);
    EXPECT_EQ(RequestBlock.ValueInt32, SimProfileFw191().SerialNumber);
}

TEST_F(EngineTest, AnswersOwedToEarlierSendsAreNeverTakenForTheNextRequest)
{
    // A first request whose answer comes late or never, then a read of the
    // serial number (32 bits, the size of a float) sent from its outcome.
    // The transmitter answers every frame, in order.
    struct Case {
        const char* what;
        uint8_t kind, type;
        int param;
        TSimFault fault;
        std::vector<int> results;
        qint64 readSentBy; // the serial number's read goes out no later
    };
    const Case cases[] = {
        {"a float read just past its timeout", rkRead, dtFloat, 0, TSimFault::Late(1250), {8, 8}, 1290},
        {"a float read held 2 s", rkRead, dtFloat, 0, TSimFault::Late(2000), {8, 8}, 2040},
        // The re-send's answer is given up on one answer timeout after the
        // first; when it comes, the read takes the answer that comes last.
        {"a float read held 2 s, its re-send too", rkRead, dtFloat, 0, TSimFault::Late(2000).Times(2), {8, 8},
         2020 + 1200},
        {"a float read whose first frame is lost", rkRead, dtFloat, 0, TSimFault::Silent(1), {8, 8}, 1230 + 1200},
        {"a write acknowledged late", rkWrite, dtFloat, 5, TSimFault::Late(1300), {0, 8}, 1340},
        {"a float read never answered", rkRead, dtFloat, 0, TSimFault::Silent(3), {200, 8}, 2420 + 2400},
    };
    for (const Case& c : cases) {
        ResetProgramState();
        FreshLine();
        device.ClearFaults();
        device.SetTurnaround(20);
        outcomes.clear();
        sends.clear();
        const qint64 start = VirtualTime::Now();
        next = [&] {
            next = [] {};
            ReadFloat(101, rkRead, dtInt32);
        };
        device.AddFault(c.fault);
        RequestBlock.ValueReal = 2.5;
        engine->PrepareRequest(c.kind, c.type, c.param);
        engine->SestavPrikaz();
        Run(10000);
        std::vector<int> results;
        for (const Outcome& o : outcomes)
            results.push_back(o.result);
        EXPECT_EQ(results, c.results) << c.what;
        EXPECT_EQ(RequestBlock.ValueInt32, SimProfileFw191().SerialNumber) << c.what;
        const qint64 logged = device.Log().size();
        ASSERT_GE(logged, 2) << c.what;
        EXPECT_EQ(device.Log().back().Param, 101) << c.what << ": sent once, answered once";
        EXPECT_EQ(device.Log()[logged - 2].Param, c.param) << c.what;
        EXPECT_LE(sends.back() - start, c.readSentBy) << c.what;
        EXPECT_EQ(engine->OwedAnswers(), 0) << c.what;
    }
}

TEST_F(EngineTest, AnswersOfARequestThatGaveWayOrWasAnsweredGarbledAreAwaited)
{
    // A request accepted between a timeout and its re-send: the late answer
    // to the send before is not its own.
    device.AddFault(TSimFault::Late(1250));
    ReadFloat();
    Run(1205);
    ASSERT_TRUE(engine->ResendPending());
    ReadFloat(101, rkRead, dtInt32);
    Run(5000);
    ASSERT_EQ(outcomes.size(), 1u);
    EXPECT_EQ(RequestBlock.ValueInt32, SimProfileFw191().SerialNumber);

    // A garbled frame (noise, or a damaged answer) while a cancelled read's
    // late answer is awaited: the read after it waits on.
    FreshLine();
    outcomes.clear();
    device.AddFault(TSimFault::Late(800));
    ReadFloat();
    Run(100);
    engine->CancelRequest();
    ReadFloat(101, rkRead, dtInt32);
    Run(200);
    emit device.BytesToPc(QByteArray::fromHex("101F0000EE16")); // a wrong check byte
    emit line->DataArrived();
    Run(5000);
    ASSERT_EQ(outcomes.size(), 1u);
    EXPECT_EQ(outcomes[0].result, 8);
    EXPECT_EQ(RequestBlock.ValueInt32, SimProfileFw191().SerialNumber);
}

TEST_F(EngineTest, AfterAStoppedTransmitterGoesOnTheRequestTakesTheLastOfItsAnswers)
{
    // The transmitter stops: a PV read ends with 200, the serial number's
    // read goes out once the PV's answers are no longer awaited. Going on,
    // the transmitter answers all four frames, its own last.
    device.SetTurnaround(20);
    device.SetStopped(true);
    next = [this] {
        next = [] {};
        ReadFloat(101, rkRead, dtInt32);
    };
    ReadFloat();
    Run(6000);
    device.SetStopped(false);
    Run(5000);
    EXPECT_EQ(outcomes, (std::vector<Outcome>{{200, 3620}, {8, 6080 + TRequestEngine::SettleMs}}));
    EXPECT_EQ(RequestBlock.ValueInt32, SimProfileFw191().SerialNumber);
    EXPECT_EQ(engine->OwedAnswers(), 0);

    // The line has caught up: the next answer is taken as it comes.
    outcomes.clear();
    const qint64 start = VirtualTime::Now();
    ReadFloat();
    Run(1000);
    EXPECT_EQ(outcomes, (std::vector<Outcome>{{8, start + 20}}));
}

TEST_F(EngineTest, WhatArrivedBeforeASendCannotAnswerIt)
{
    // The next request is sent from inside the receive event of the last
    // answer. An answer to an earlier read of the same type becomes readable
    // while the send handles messages; the receive handler, still running,
    // holds it back until after the send.
    const QByteArray stale = TSimAnswer{true, 31, 0, 0x08, QByteArray::fromHex("0178563412")}.Bytes();
    next = [this, stale] {
        next = [] {};
        QMetaObject::invokeMethod(&device, [this, stale] {
            emit device.BytesToPc(stale);
            emit line->DataArrived();
        }, Qt::QueuedConnection);
        ReadFloat(101, rkRead, dtInt32);
    };
    ReadFloat();
    Run(5000);
    ASSERT_EQ(outcomes.size(), 2u);
    EXPECT_EQ(outcomes[1].result, 8);
    EXPECT_EQ(RequestBlock.ValueInt32, SimProfileFw191().SerialNumber);
}
