#include "SimDevice.h"
#include "SimLine.h"
#include "comm/Frames.h"
#include "comm/RequestEngine.h"
#include "model/Definice.h"
#include "platform/Clock.h"
#include "platform/CommPortDriver.h"
#include "shell/ProgramState.h"

#include <algorithm>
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
        StartEngine();
        QObject::connect(&device, &TSimDevice::RequestDecoded, [this](const TSimRequest&) {
            sends.push_back(VirtualTime::Now());
        });
    }

    void StartEngine()
    {
        line = new TSimLine(&device);
        engine = std::make_unique<TRequestEngine>(line);
        engine->Link.Port = 1;
        EXPECT_TRUE(engine->Connect());
        engine->OnOutcome = [this] {
            outcomes.push_back({LinkState.ResultCode, VirtualTime::Now()});
            if (next)
                std::exchange(next, {})();
        };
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

    // A new engine, which has sent nothing yet, on a line without faults;
    // nothing recorded.
    void FreshLine()
    {
        engine.reset();
        device.ClearFaults();
        device.ClearLog();
        outcomes.clear();
        sends.clear();
        StartEngine();
    }

    // The last outcome is a read's, with the transmitter's serial number.
    void ExpectTheSerialNumber() const
    {
        ASSERT_FALSE(outcomes.empty());
        EXPECT_EQ(outcomes.back().result, 8);
        EXPECT_EQ(RequestBlock.ValueInt32, SimProfileFw191().SerialNumber);
    }

    // The outcome of the next request sends a read of the serial number (32
    // bits, the size of a float), as an operation's next step does.
    void ReadSerialNumberNext()
    {
        next = [this] {
            next = [] {};
            RequestBlock.ValueInt32 = 0;
            ReadFloat(101, rkRead, dtInt32);
        };
    }

    // The result codes of the outcomes so far.
    std::vector<int> Results() const
    {
        std::vector<int> results;
        for (const Outcome& o : outcomes)
            results.push_back(o.result);
        return results;
    }

    // The requests for a parameter that reached the transmitter.
    int RequestsFor(int param) const
    {
        return int(std::count_if(device.Log().begin(), device.Log().end(),
                                 [param](const TSimRequest& r) { return r.Param == param; }));
    }

    // Bytes on the line that the transmitter did not send.
    void Inject(const QByteArray& bytes)
    {
        emit device.BytesToPc(bytes);
        emit line->DataArrived();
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
    // Its late answer may still come: the next read, of a value of the same
    // size, goes out once it has, after a probe whose answer cannot be
    // taken for the read's.
    device.SetTurnaround(20);
    device.AddFault(TSimFault::Late(500));
    ReadFloat();
    Run(100);
    engine->CancelRequest();
    EXPECT_EQ(LinkState.LinkBusy, 0);
    EXPECT_EQ(engine->OwedAnswers(), 1);
    ReadFloat();
    Run(5000);
    EXPECT_EQ(outcomes, (std::vector<Outcome>{{8, 560}}));
    EXPECT_EQ(sends, (std::vector<qint64>{0, 100, 520}));
    EXPECT_EQ(device.Log()[1].Param, 110) << "the probe";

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
    ReadSerialNumberNext();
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
    // A first request whose answer comes late, never or damaged, then a
    // read of the serial number (32 bits, the size of a float) sent from
    // its outcome. The transmitter answers every frame, in order.
    struct Case {
        const char* what;
        uint8_t kind, type;
        int param;
        TSimFault fault;
        std::vector<int> results;
        qint64 readSentBy; // the serial number's read goes out no later
    };
    const Case cases[] = {
        // The re-send may still be answered: a probe goes first, and the
        // read goes out once that answer has come.
        {"a float read just past its timeout", rkRead, dtFloat, 0, TSimFault::Late(1250), {8, 8}, 1290},
        {"a float read held 2 s", rkRead, dtFloat, 0, TSimFault::Late(2000), {8, 8}, 2040},
        {"a float read held 2 s, its re-send too", rkRead, dtFloat, 0, TSimFault::Late(2000).Times(2), {8, 8}, 4040},
        // The probe's answer shows that the re-send's answer never comes.
        {"a float read whose first frame is lost", rkRead, dtFloat, 0, TSimFault::Silent(1), {8, 8}, 1250},
        // A read never takes a write's acknowledgement: it goes out at once.
        {"a write acknowledged late", rkWrite, dtFloat, 5, TSimFault::Late(1300), {0, 8}, 1340},
        {"a float read never answered", rkRead, dtFloat, 0, TSimFault::Silent(3), {200, 8}, 3640},
        // A damaged answer ends the read, but may have been noise: a probe
        // goes first.
        {"a float read answered damaged", rkRead, dtFloat, 0, TSimFault::WrongCheckByte(), {101, 8}, 40},
    };
    for (const Case& c : cases) {
        ResetProgramState();
        FreshLine();
        device.SetTurnaround(20);
        const qint64 start = VirtualTime::Now();
        ReadSerialNumberNext();
        device.AddFault(c.fault);
        RequestBlock.ValueReal = 2.5;
        engine->PrepareRequest(c.kind, c.type, c.param);
        engine->SestavPrikaz();
        Run(10000);
        EXPECT_EQ(Results(), c.results) << c.what;
        EXPECT_EQ(RequestBlock.ValueInt32, SimProfileFw191().SerialNumber) << c.what;
        EXPECT_EQ(RequestsFor(101), 1) << c.what << ": sent once, answered once";
        EXPECT_EQ(device.Log().back().Param, 101) << c.what;
        EXPECT_LE(sends.back() - start, c.readSentBy) << c.what;
        EXPECT_EQ(engine->OwedAnswers(), 0) << c.what;
    }
}

TEST_F(EngineTest, ALostAnswerCostsItsTimeoutAndItsResend)
{
    // Per lost answer: the timeout, the re-send's exchange and, where the
    // next request's answer could be taken for the re-send's, a probe.
    device.SetTurnaround(20);
    struct Case {
        const char* what;
        uint8_t kind;
        int param;
        qint64 nextOutcomeBy; // of the float read sent from the outcome
    };
    const Case cases[] = {
        {"a lost float read", rkRead, 0, 1210 + 20 + 40 + 20},
        {"a lost write acknowledgement", rkWrite, 5, 1210 + 20 + 20},
    };
    for (const Case& c : cases) {
        FreshLine();
        device.AddFault(TSimFault::Silent(1));
        const qint64 start = VirtualTime::Now();
        next = [&] {
            next = [] {};
            ReadFloat();
        };
        RequestBlock.ValueReal = 2.5;
        engine->PrepareRequest(c.kind, dtFloat, c.param);
        engine->SestavPrikaz();
        Run(10000);
        ASSERT_EQ(outcomes.size(), 2u) << c.what;
        EXPECT_EQ(outcomes[1].result, 8) << c.what;
        EXPECT_EQ(RequestBlock.ValueReal, 25.5) << c.what;
        EXPECT_LE(outcomes[1].at - start, c.nextOutcomeBy) << c.what;
    }
}

TEST_F(EngineTest, RubbishBeforeTheAnswerAndNoiseOnTheLineCostNothing)
{
    // The read's first answer comes after the timeout, behind rubbish that
    // arrived within a second before it: the answer is taken as it comes.
    device.SetTurnaround(20);
    struct Case {
        const char* what;
        QByteArray rubbish; // arrives at 1000 ms
        TSimFault fault;
        qint64 at; // of the outcome
    };
    const Case cases[] = {
        {"the remains of an answer whose tail was lost", QByteArray::fromHex("680808681F01080200"), TSimFault::Late(1280),
         1300},
        {"a noise byte 0x10", QByteArray::fromHex("10"), TSimFault::Late(1280), 1300},
        {"a noise byte 0x68", QByteArray::fromHex("68"), TSimFault::Late(1280), 1300},
        {"a start byte in the answer's chunk", {}, TSimFault::NoiseBefore(QByteArray::fromHex("10")), 20},
        // Nothing shows these up but the quiet line after the answers (the
        // re-send's too): a second after them the answer is taken, before
        // the re-send's timeout.
        {"remains announcing more than comes", QByteArray::fromHex("682020681F010802"), TSimFault::Late(1280), 2320},
    };
    for (const Case& c : cases) {
        FreshLine();
        device.AddFault(c.fault);
        const qint64 start = VirtualTime::Now();
        ReadFloat();
        if (!c.rubbish.isEmpty()) {
            Run(1000);
            Inject(c.rubbish);
        }
        Run(5000);
        ASSERT_EQ(outcomes.size(), 1u) << c.what;
        EXPECT_EQ(outcomes[0].result, 8) << c.what;
        EXPECT_EQ(RequestBlock.ValueReal, 25.5) << c.what;
        EXPECT_EQ(outcomes[0].at - start, c.at) << c.what;
    }

    // Noise every 150 ms on a silent line holds nothing open: one outcome
    // by the last attempt's timeout.
    for (const char noise : {'\xFF', '\x10'}) {
        FreshLine();
        device.AddFault(TSimFault::Silent(3));
        TTimer noisy(nullptr, 150, true);
        noisy.OnTimer = [&] {
            Inject(QByteArray(1, noise));
        };
        const qint64 start = VirtualTime::Now();
        ReadFloat();
        Run(8000);
        ASSERT_EQ(outcomes.size(), 1u) << int(uint8_t(noise));
        EXPECT_LE(outcomes[0].at - start, 3620) << int(uint8_t(noise));
    }
}

TEST_F(EngineTest, NoiseThatLooksLikeADamagedAnswerLeavesTheAnswerToItsRequest)
{
    // A frame with a wrong check byte arrives before the read's answer: the
    // read ends with 101, and the serial number's read sent from its outcome
    // never takes the PV's answer that follows.
    device.SetTurnaround(100);
    ReadSerialNumberNext();
    ReadFloat();
    Run(50);
    Inject(QByteArray::fromHex("101F0000EE16"));
    Run(5000);
    ASSERT_EQ(outcomes.size(), 2u);
    EXPECT_EQ(outcomes[0].result, 101);
    ExpectTheSerialNumber();
}

TEST_F(EngineTest, ASilentTransmitterPolledForLongTakesAFewEntries)
{
    // A monitoring run on a stopped transmitter: its 16-byte prelude read,
    // then PV and status reads in turn, each ending with 200 after probes.
    device.SetStopped(true);
    engine->PrepareRequest(rkRead, dtFloats, 50);
    RequestBlock.BlockHeader[2] = 1;
    RequestBlock.BlockHeader[3] = 4;
    engine->SestavPrikaz();
    Run(4000);
    for (int i = 0; i < 200; ++i) {
        engine->PrepareRequest(rkRead, i % 2 ? dtInt16 : dtFloat, i % 2 ? 215 : 0);
        engine->SestavPrikaz();
        Run(2000);
        while (LinkState.LinkBusy || engine->ResendPending())
            Run(100);
    }
    EXPECT_LE(engine->AwaitedEntries(), 8);
    // Going on, it answers everything it kept, and a read takes its own.
    device.SetStopped(false);
    Run(60000);
    outcomes.clear();
    ReadFloat(101, rkRead, dtInt32);
    Run(60000);
    ASSERT_EQ(outcomes.size(), 1u);
    ExpectTheSerialNumber();
}

TEST_F(EngineTest, TheReceivedBytesAndTheAnswerPairingKeepTheirRules)
{
    device.SetTurnaround(20);
    // An answer that straddles the timeout is taken when it is whole: the
    // timeout keeps what has arrived.
    device.AddFault(TSimFault::Late(1150));
    device.AddFault(TSimFault::SplitAnswer({5}, 100));
    ReadFloat();
    Run(5000);
    EXPECT_EQ(outcomes, (std::vector<Outcome>{{8, 1270}}));

    // An answer that becomes readable as the last attempt times out is
    // taken while the timeout handles messages: it ends the request, and
    // the timeout reports nothing more.
    FreshLine();
    device.AddFault(TSimFault::Silent(3));
    int timeouts = 0;
    const std::function<void()> timeout = engine->Timer1->OnTimer;
    engine->Timer1->OnTimer = [&] {
        if (++timeouts == 3) {
            QMetaObject::invokeMethod(&device, [this] {
                Inject(TSimAnswer{true, 31, 0, 0x08, QByteArray::fromHex("0200004841")}.Bytes());
            }, Qt::QueuedConnection);
        }
        timeout();
    };
    qint64 start = VirtualTime::Now();
    ReadFloat();
    Run(5000);
    EXPECT_EQ(outcomes, (std::vector<Outcome>{{8, start + 3620}}));
    EXPECT_EQ(RequestBlock.ValueReal, 12.5);
    EXPECT_EQ(sends.size(), 3u);

    // An answer that does not fit pays for one of its request's sends: the
    // next read of a value of the same size needs no probe.
    FreshLine();
    device.AddFault(TSimFault::TruncatedLong());
    ReadSerialNumberNext();
    ReadFloat();
    Run(5000);
    ASSERT_EQ(outcomes.size(), 2u);
    EXPECT_EQ(RequestBlock.ValueInt32, SimProfileFw191().SerialNumber);
    ASSERT_EQ(device.Log().size(), 3);
    EXPECT_EQ(device.Log()[2].Param, 101);
    EXPECT_EQ(engine->OwedAnswers(), 0);

    // The port opened again keeps what was owed: a read after it never
    // takes the answers of one sent before.
    FreshLine();
    device.SetStopped(true);
    ReadFloat();
    Run(500);
    EXPECT_TRUE(engine->Connect());
    ReadFloat(101, rkRead, dtInt32);
    device.SetStopped(false);
    Run(5000);
    ASSERT_EQ(outcomes.size(), 1u);
    ExpectTheSerialNumber();
}

TEST_F(EngineTest, AStoppedTransmitterThatGoesOnNeverHandsARequestAnotherOnesValue)
{
    // The transmitter stops during a PV read and goes on 4 s or 8 s later,
    // answering what it kept, each answer its turnaround after the one
    // before. The serial number's read (a value of a float's size) follows
    // the PV read, and is repeated once more after a failure.
    for (const qint64 stop : {4000, 8000}) {
        for (const int turnaround : {20, 150, 250, 400, 800, 1100}) {
            SCOPED_TRACE(std::to_string(stop) + " ms stopped, turnaround " + std::to_string(turnaround));
            FreshLine();
            device.SetTurnaround(turnaround);
            device.SetStopped(true);
            int serialReads = 0;
            std::function<void()> readSerial = [&] {
                if (++serialReads <= 2 && (serialReads == 1 || LinkState.ResultCode != 8)) {
                    next = readSerial;
                    RequestBlock.ValueInt32 = 0;
                    ReadFloat(101, rkRead, dtInt32);
                }
            };
            next = readSerial;
            ReadFloat();
            Run(stop);
            device.SetStopped(false);
            Run(30000);
            ASSERT_GE(outcomes.size(), 2u);
            for (size_t i = 1; i < outcomes.size(); ++i)
                EXPECT_TRUE(outcomes[i].result == 8 || outcomes[i].result == 200) << outcomes[i].result;
            ExpectTheSerialNumber();
            next = {};
            device.SetTurnaround(20);
        }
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

    // A garbled frame (noise, or a damaged answer), or bytes that form no
    // frame, while the late answer of a cancelled read or write is awaited:
    // the read after it waits on for its own answer.
    for (const uint8_t kind : {rkRead, rkWrite}) {
        for (const char* garbled : {"101F0000EE16", "680B0C"}) {
            SCOPED_TRACE(std::string(kind == rkRead ? "read, " : "write, ") + garbled);
            FreshLine();
            device.AddFault(TSimFault::Late(800));
            engine->PrepareRequest(kind, dtFloat, 0);
            engine->SestavPrikaz();
            Run(100);
            engine->CancelRequest();
            ReadFloat(101, rkRead, dtInt32);
            Run(200);
            Inject(QByteArray::fromHex(garbled));
            Run(5000);
            ASSERT_EQ(outcomes.size(), 1u);
            ExpectTheSerialNumber();
        }
    }
}

TEST_F(EngineTest, AWriteTakesNoAnswerOwedToAReadAndGoesOutAfterIt)
{
    // A cancelled read whose answer, a short OK, is still on its way, then a
    // write that the transmitter rejects, and from its outcome the serial
    // number's read: the OK is the read's, the rejection the write's.
    device.SetTurnaround(100);
    device.AddFault(TSimFault::ShortAnswer(0x08).OnKind(rkRead));
    ReadFloat();
    Run(20);
    engine->CancelRequest();
    ReadSerialNumberNext();
    RequestBlock.ValueReal = 1.5;
    engine->PrepareRequest(rkWrite, dtFloat, 999); // no such parameter
    engine->SestavPrikaz();
    Run(5000);
    ASSERT_EQ(outcomes.size(), 2u);
    EXPECT_EQ(outcomes[0].result, 2);
    ExpectTheSerialNumber();

    // A read one of whose sends is never answered, or answered damaged,
    // leaves that answer awaited: the writes after it go out after a probe
    // of another size, each acknowledged.
    struct Case {
        const char* what;
        TSimFault fault;
        uint8_t type;
        int param;
        int result;
    };
    const Case cases[] = {
        {"a serial number's read with one lost answer", TSimFault::Silent(1), dtInt32, 101, 8},
        {"a 16-bit read answered damaged", TSimFault::WrongCheckByte(), dtInt16, 110, 101},
        {"a text read with one lost answer", TSimFault::Silent(1), dtText, 120, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FreshLine();
        device.SetTurnaround(20);
        device.AddFault(c.fault);
        engine->PrepareRequest(rkRead, c.type, c.param);
        RequestBlock.BlockHeader[2] = 1;
        RequestBlock.BlockHeader[3] = 4;
        engine->SestavPrikaz();
        Run(5000);
        for (int write = 0; write < 2; ++write) {
            RequestBlock.ValueReal = 2.5;
            engine->PrepareRequest(rkWrite, dtFloat, 5);
            engine->SestavPrikaz();
            Run(5000);
        }
        EXPECT_EQ(Results(), (std::vector<int>{c.result, 0, 0}));
        EXPECT_EQ(RequestsFor(5), 2);
    }
}

TEST_F(EngineTest, AnAnswerIsTheOldestFramesThatCouldHaveIt)
{
    // A stopped transmitter keeps a 16-bit read, a PV read and two text
    // reads, the second one's probe (a 32-bit read, cancelled after its
    // first send) and the probe before the serial number's read. Going on,
    // it answers them all in order. Each float belongs to the PV read, not
    // to the newer 32-bit probe: taken for the probe's, the PV's last float
    // would come after the serial number's read went out.
    device.SetTurnaround(20);
    device.SetStopped(true);
    const auto readText = [this] {
        engine->PrepareRequest(rkRead, dtText, 120);
        RequestBlock.BlockHeader[0] = 2;
        RequestBlock.BlockHeader[2] = 1;
        RequestBlock.BlockHeader[3] = 4;
        engine->SestavPrikaz();
    };
    ReadFloat(215, rkRead, dtInt16);
    Run(4000);
    ReadFloat();
    Run(4000);
    readText();
    Run(4000);
    readText();
    Run(100);
    engine->CancelRequest();
    ASSERT_EQ(engine->AwaitedEntries(), 4);
    outcomes.clear();
    ReadFloat(101, rkRead, dtInt32);
    device.SetStopped(false);
    Run(10000);
    ASSERT_EQ(outcomes.size(), 1u);
    ExpectTheSerialNumber();
    EXPECT_EQ(engine->OwedAnswers(), 0);
}

TEST_F(EngineTest, AnswersWhoseDataHoldAFrameAreTakenWholeAtTheLinesPace)
{
    // At 2400 Bd the answer arrives a byte or two at a time. A coefficient
    // row whose floats -9.584 and 0.05007 form a whole short frame, and a
    // float from a transmitter at address 16, whose every answer carries a
    // short frame's start as its source address.
    device.SetWireTime(true);
    TSimTransmitter& sixteen = device.AddTransmitter(SimProfileFw191(), 16);
    device.Transmitter().Params().SetFloats(50, 0, {1, 0, 0.05007, -9.584});
    sixteen.SetPv(9.387);

    engine->PrepareRequest(rkRead, dtFloats, 50);
    RequestBlock.BlockHeader[2] = 1;
    RequestBlock.BlockHeader[3] = 4;
    engine->SestavPrikaz();
    Run(5000);
    ASSERT_EQ(outcomes.size(), 1u);
    EXPECT_EQ(outcomes[0].result, 8);
    const std::array<double, 4> row = device.Transmitter().Params().Floats(50, 0);
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(RequestBlock.ValueArray[k], row[size_t(k)]) << "degree " << k;
    EXPECT_EQ(sends.size(), 1u);

    engine->Link.TransmitterAddress = 16;
    ReadFloat();
    Run(5000);
    ASSERT_EQ(outcomes.size(), 2u);
    EXPECT_EQ(outcomes[1].result, 8);
    EXPECT_EQ(RequestBlock.ValueReal, WireToReal(RealToWire(9.387)));
    EXPECT_EQ(sends.size(), 2u);
}

TEST_F(EngineTest, AfterAStoppedTransmitterGoesOnTheRequestTakesItsOwnAnswer)
{
    // The transmitter stops: a PV read ends with 200, and a probe goes
    // before the serial number's read. Going on, the transmitter answers
    // every frame it kept; the read goes out once the PV's answers have
    // come, and takes its own.
    device.SetTurnaround(20);
    device.SetStopped(true);
    ReadSerialNumberNext();
    ReadFloat();
    Run(6000);
    device.SetStopped(false);
    Run(5000);
    EXPECT_EQ(outcomes, (std::vector<Outcome>{{200, 3620}, {8, 6120}}));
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
            Inject(stale);
        }, Qt::QueuedConnection);
        ReadFloat(101, rkRead, dtInt32);
    };
    ReadFloat();
    Run(5000);
    ASSERT_EQ(outcomes.size(), 2u);
    ExpectTheSerialNumber();
}
