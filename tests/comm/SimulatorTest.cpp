// The transmitter simulator against hand-worked frames: what it answers, what
// it stores, how its faults garble answers and how it paces them in time.

#include "SimDevice.h"
#include "SimLine.h"
#include "SimPty.h"
#include "platform/Clock.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace {

// Turns spaced hex text into bytes. The spaces are removed before QByteArray::fromHex, so "68 16"
// gives the two bytes 0x68 and 0x16. An empty text gives an empty array, which the tables use for
// an exchange that expects no answer.
QByteArray Hex(const char* text)
{
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

// Collects what the device sends, with the virtual time of each chunk.
struct Capture {
    // Every chunk the device emits through BytesToPc is appended to all, and also to chunks with
    // its TickCount. The lambda holds this and the connection has no context object, so each test
    // keeps the capture as a local beside its device and lets both end together.
    explicit Capture(TSimDevice& device)
    {
        QObject::connect(&device, &TSimDevice::BytesToPc, [this](const QByteArray& bytes) {
            all += bytes;
            // TickCount is read when the chunk is emitted, so under VirtualTime the stamps are
            // virtual milliseconds. The late, split and wire-time cases compare these stamps with
            // the moment a request was received.
            chunks.append({TickCount(), bytes});
        });
    }
    // The tests compare all and clear it between requests. Chunks is never cleared and keeps one
    // entry per emission, so its size counts how many pieces the answers came in.
    QByteArray all;
    QList<std::pair<qint64, QByteArray>> chunks;
};

// Reads from the PC at address 31.
const char* const ReadPvAt1 = "68 07 07 68 01 1F 4D 01 02 E8 03 5C 16";
// The unfaulted answer of the device at address 1 to ReadPvAt1. The fault cases expect it whenever
// their fault does not apply.
const char* const PvAnswerFrom1 = "68 08 08 68 1F 01 08 02 00 00 CC 41 38 16"; // 25.5

// One request and the bytes the fw191 device at address 0 must send back.
struct Exchange {
    const char* request;
    const char* answer; // empty: silent
};

TEST(SimDeviceTest, AnswersHandWorkedRequestsByteForByte)
{
    // Firmware 1.91, address 0, serial 1234567, range 11, flags 0x51.
    const Exchange cases[] = {
        {"68 07 07 68 00 1F 4D 01 01 65 00 D3 16", "68 08 08 68 1F 00 08 01 87 D6 12 00 98 16"}, // serial
        {"68 07 07 68 00 1F 4D 01 00 6E 00 DB 16", "68 06 06 68 1F 00 08 00 0B 00 32 16"},       // range code
        {"68 07 07 68 00 1F 4D 01 00 6F 00 DC 16", "68 06 06 68 1F 00 08 00 51 00 78 16"},       // flags
        {"68 0F 0F 68 00 1F 4D 01 21 78 00 02 00 00 00 01 00 04 00 0E 16",                       // ident, first half
         "68 14 14 68 1F 00 08 21 51 37 37 33 31 48 31 30 2C 66 69 72 6D 77 61 72 3D 16"},
        {"68 0F 0F 68 00 1F 4D 01 21 78 00 03 00 00 00 01 00 04 00 0F 16",                       // ident, second half
         "68 14 14 68 1F 00 08 21 65 20 31 2E 39 31 00 00 00 00 00 00 00 00 00 00 97 16"},
        {"68 0F 0F 68 00 1F 4D 01 22 32 00 00 00 00 00 01 00 04 00 C6 16",                       // span row (the factory table of range 11), wire order 3..0
         "68 14 14 68 1F 00 08 22 A4 70 93 41 8F 62 C3 43 00 00 4A C3 00 00 55 44 D3 16"},
        {"10 00 1F 49 68 16", "10 1F 00 00 1F 16"},                                              // short request
        {"68 07 07 68 00 1F 4D 01 01 A0 00 0F 16", "10 1F 00 02 21 16"},                         // 160: not on this firmware
        {"68 07 07 68 00 1F 4D 01 00 65 00 D2 16", "10 1F 00 02 21 16"},                         // 101 asked as 16 bits
        {"68 09 09 68 00 1F 45 02 00 65 00 02 00 CD 16", "10 1F 00 02 21 16"},                   // 101 is read only
        {"68 07 07 68 01 1F 4D 01 02 E8 03 5C 16", ""},                                          // nobody at address 1
        {"68 07 07 68 00 1F 4D 01 01 65 00 D4 16", ""},                                          // wrong check byte
        {"68 07 08 68 00 1F 4D 01 01 65 00 D3 16", ""},                                          // lengths differ
    };
    // Each case builds a fresh device and capture, so no stored value, log entry or bad-frame
    // count carries over from one case to the next. Only address 0 answers, which keeps the
    // address-1 case silent.
    for (const Exchange& c : cases) {
        TSimDevice device(SimProfileFw191(), 0);
        Capture out(device);
        device.Receive(Hex(c.request));
        // Comparing hex text rather than raw bytes makes a failure print readable bytes, and
        // streaming c.request names the failing case.
        EXPECT_EQ(out.all.toHex(' '), Hex(c.answer).toHex(' ')) << c.request;
    }
}

TEST(SimDeviceTest, StoresWritesAndLogsEveryDecodedRequest)
{
    // The writes below go to address 0, the only address this device answers, so each of them is
    // acknowledged.
    TSimDevice device(SimProfileFw160(), 0);
    Capture out(device);
    // A reference into the transmitter's store, read after the frames to see what the writes left
    // behind.
    TSimParameters& p = device.Transmitter().Params();

    // Old-firmware offset write whose check byte carries (sum 0x2FE).
    device.Receive(Hex("68 0B 0B 68 00 1F 45 02 02 04 00 AD CD DA 3E 00 16"));
    // Span row of the linearisation, sent element 3 first.
    device.Receive(Hex("68 1F 1F 68 00 1F 45 02 22 32 00 00 00 00 00 01 00 04 00"
                       " 00 00 FA C3 00 00 FA 44 00 00 48 C3 00 80 54 44 E2 16"));
    // First half of the user note "Tank 3".
    device.Receive(Hex("68 1F 1F 68 00 1F 45 02 21 79 00 00 00 00 00 01 00 04 00"
                       " 54 61 6E 6B 20 33 20 20 20 20 20 20 20 20 20 20 2A 16"));
    // Noise and a frame with a wrong check byte are skipped.
    device.Receive(Hex("FF 00 68 07 07 68 00 1F 4D 01 01 65 00 D4 16"));
    // A short request after the skipped frame shows that the device is back in step with the frame
    // boundaries.
    device.Receive(Hex("10 00 1F 49 68 16"));

    // Four short acknowledgements: one for each of the three writes and one for the short request.
    // The noise and the frame with the wrong check byte get nothing.
    EXPECT_EQ(out.all, Hex("10 1F 00 00 1F 16 10 1F 00 00 1F 16 10 1F 00 00 1F 16 10 1F 00 00 1F 16"));
    // The offset is kept as its raw 32-bit pattern, not as a converted double.
    EXPECT_EQ(p.Pattern(4), 0x3EDACDADu);
    // Element 3 came first on the wire, yet Floats returns the row in index order 0 to 3.
    EXPECT_EQ(p.Floats(50, 0), (std::array<double, 4>{850, -200, 2000, -500}));
    // Element 0 of parameter 121 holds the sixteen characters of the first half, padded with
    // spaces.
    EXPECT_EQ(p.Text(121, 0), QByteArray("Tank 3          "));
    // The skipped frame is counted even though it is neither answered nor logged.
    EXPECT_GT(device.BadFrameCount(), 0);

    const QList<TSimRequest>& log = device.Log();
    // Only decoded requests are logged: the three writes and the short request, not the bad frame.
    ASSERT_EQ(log.size(), 4);
    // Kind 3 marks a write; the short request at the end is logged as kind 0.
    EXPECT_EQ(log[0].Kind, 3);
    EXPECT_EQ(log[0].Param, 4);
    EXPECT_EQ(log[0].DataType, sdFloat);
    EXPECT_EQ(log[1].Param, 50);
    EXPECT_EQ(log[1].DataType, sdFloats);
    EXPECT_EQ(log[1].Header, (std::array<int, 4>{0, 0, 1, 4}));
    EXPECT_EQ(log[2].Param, 121);
    EXPECT_EQ(log[3].Kind, 0);
    // Text renders the logged write with its address, parameter, type and value, the value to nine
    // significant digits.
    EXPECT_EQ(log[0].Text(), "write @0 param 4 float = 0.427350432");
}

TEST(SimDeviceTest, KeepsFloatPatternsBitForBit)
{
    // A received pattern is stored and sent back unchanged, whatever the
    // program's encoder made of its value; values set here are plain singles.
    TSimDevice device(SimProfileFw191(), 1);
    Capture out(device);
    TSimParameters& p = device.Transmitter().Params();

    // The stored pattern is checked bit for bit right after the write, before any value is set
    // locally.
    device.Receive(Hex("68 0B 0B 68 01 1F 45 02 02 ED 03 FF FF 7F 3F 19 16")); // 1 - 2^-26 as the PC sends it
    EXPECT_EQ(p.Pattern(5), 0x3F7FFFFFu);
    // 0x7F800000 is the single-precision pattern of +infinity. Set as a pattern, it goes out
    // unchanged rather than passing through a double.
    p.SetPattern(0, 0x7F800000u);
    device.Receive(Hex(ReadPvAt1));
    // SetFloat stores the single nearest to the given value, and the answer carries that single's
    // bit pattern.
    p.SetFloat(0, 0.1);
    device.Receive(Hex(ReadPvAt1));
    p.SetFloat(0, -2.5);
    device.Receive(Hex(ReadPvAt1));
    // The first short frame acknowledges the write; the three long frames answer the reads in
    // order.
    EXPECT_EQ(out.all.toHex(' '), Hex("10 1F 01 00 20 16"
                                      " 68 08 08 68 1F 01 08 02 00 00 80 7F 2A 16"
                                      " 68 08 08 68 1F 01 08 02 CD CC CC 3D CE 16"
                                      " 68 08 08 68 1F 01 08 02 00 00 20 C0 0B 16")
                                      .toHex(' '));
}

TEST(SimDeviceTest, ReportsErrorStateAndAnswersOnlyAtItsAddresses)
{
    // A device built without a profile holds no transmitter until AddTransmitter adds one at each
    // address.
    TSimDevice device;
    device.AddTransmitter(SimProfileFw191(), 1).ErrorState = true;
    device.AddTransmitter(SimProfileFw174(), 2);
    Capture out(device);

    device.Receive(Hex(ReadPvAt1));
    // A short request to address 2 reaches the fw174 transmitter and gets a short answer.
    device.Receive(Hex("10 02 1F 49 6A 16"));
    // Nobody is at address 3, so nothing answers, yet the request is still logged.
    device.Receive(Hex("10 03 1F 49 6B 16"));

    // The error state shows in the first answer: its status byte and its check byte are each 4
    // above those of PvAnswerFrom1.
    EXPECT_EQ(out.all, Hex("68 08 08 68 1F 01 0C 02 00 00 CC 41 3C 16  10 1F 02 00 21 16"));
    ASSERT_EQ(device.Log().size(), 3);
    // The third log entry is the address-3 request, marked NoTransmitter.
    EXPECT_EQ(device.Log()[2].Outcome, TSimOutcome::NoTransmitter);
}

// What a read gives back, through the transmitter's own request handling.
QByteArray ReadValue(TSimTransmitter& t, int param, uint8_t dataType, uint8_t* status = nullptr)
{
    // Builds the request by hand and passes it straight to Handle, so no frame is encoded or
    // decoded. Kind 2 is used here for a read.
    TSimRequest r;
    r.Kind = 2;
    r.Param = param;
    r.DataType = dataType;
    bool missing = false;
    const TSimAnswer a = t.Handle(r, true, missing);
    if (status)
        *status = a.Status;
    // The first byte of the content is dropped, leaving the value bytes. A 16-bit read of
    // parameter 215 with error bits 0x41 gives 41 00, low byte first.
    return a.Content.mid(1);
}

TEST(SimDeviceTest, WorkingTimeCountsAndAPvRampsOnTheClock)
{
    // With virtual time on, TickCount moves only when Advance is called, so the working time and
    // the ramp follow exact millisecond steps.
    VirtualTime::Enable();
    TSimTransmitter fw191(SimProfileFw191(), 0);
    TSimTransmitter fw160(SimProfileFw160(), 0);
    // The first read shows the starting working time, 360000 on fw191.
    ReadValue(fw191, 200, sdInt32);
    EXPECT_EQ(fw191.Params().Int(200), 360000);
    // 61500 ms gives 61 whole seconds on fw191 (360061) and 6 whole tens of seconds on fw160
    // (36006). The 500 ms left over is carried forward.
    VirtualTime::Advance(61500);
    ReadValue(fw191, 200, sdInt32);
    ReadValue(fw160, 200, sdInt32);
    EXPECT_EQ(fw191.Params().Int(200), 360061);
    EXPECT_EQ(fw160.Params().Int(200), 36006); // tens of seconds
    VirtualTime::Advance(500); // the half second left over counts on
    ReadValue(fw191, 200, sdInt32);
    EXPECT_EQ(fw191.Params().Int(200), 360062);

    // Reads every 30 s give 20, 50, 80, 50, 20: the PV rises from 20 to 80 in 60 s and falls back
    // over the next 60 s. Each read recomputes the value from the clock.
    fw191.SetPvRamp(20.0, 80.0, 60.0);
    QList<double> pv;
    for (int i = 0; i < 5; ++i) {
        ReadValue(fw191, 0, sdFloat);
        pv << fw191.Params().Float(0);
        VirtualTime::Advance(30000);
    }
    EXPECT_EQ(pv, (QList<double>{20.0, 50.0, 80.0, 50.0, 20.0}));
    // A fixed PV ends the ramp: ten seconds later the read still gives 33.
    fw191.SetPv(33.0);
    VirtualTime::Advance(10000);
    ReadValue(fw191, 0, sdFloat);
    EXPECT_EQ(fw191.Params().Float(0), 33.0);
    VirtualTime::Disable();
}

TEST(SimDeviceTest, ErrorBitsSetTheErrorStateAndParameter215)
{
    TSimTransmitter t(SimProfileFw190(), 0);
    // Nonzero error bits set the error state, which moves the status from 0x08 to 0x0C. Parameter
    // 215 returns the bits, low byte first.
    t.SetErrorBits(0x41);
    uint8_t status = 0;
    EXPECT_EQ(ReadValue(t, 215, sdInt16, &status), Hex("41 00"));
    EXPECT_EQ(status, 0x0C);
    // Clearing the bits clears the error state as well.
    t.SetErrorBits(0);
    EXPECT_EQ(ReadValue(t, 215, sdInt16, &status), Hex("00 00"));
    EXPECT_EQ(status, 0x08);
}

TEST(SimDeviceTest, FaultsGarbleTheAnswer)
{
    struct Case {
        TSimFault fault;
        const char* answer;
    };
    // Each answer is PvAnswerFrom1 altered by one fault. The check byte 38 becomes 39; the end
    // byte 16 becomes 00; two noise bytes go in front; status bit 0x40 turns 08 into 48 and the
    // check byte into 78; source address 2 raises the check byte by 1. The parameter and kind
    // filters do not match this read, so the last two cases answer normally.
    const Case cases[] = {
        {TSimFault::WrongCheckByte(), "68 08 08 68 1F 01 08 02 00 00 CC 41 39 16"},
        {TSimFault::WrongEndByte(), "68 08 08 68 1F 01 08 02 00 00 CC 41 38 00"},
        {TSimFault::NoiseBefore(Hex("FF 10")), "FF 10 68 08 08 68 1F 01 08 02 00 00 CC 41 38 16"},
        {TSimFault::WithStatusBits(0x40), "68 08 08 68 1F 01 48 02 00 00 CC 41 78 16"},
        {TSimFault::ShortAnswer(0x08), "10 1F 01 08 28 16"},
        {TSimFault::TruncatedLong(), "68 03 03 68 1F 01 08 28 16"},
        {TSimFault::FromAddress(2), "68 08 08 68 1F 02 08 02 00 00 CC 41 39 16"},
        {TSimFault::Silent(), ""},
        {TSimFault::Silent().OnParam(5), PvAnswerFrom1},
        {TSimFault::Silent().OnKind(3), PvAnswerFrom1},
    };
    for (const Case& c : cases) {
        TSimDevice device(SimProfileFw191(), 1);
        Capture out(device);
        device.AddFault(c.fault);
        device.Receive(Hex(ReadPvAt1));
        // int(c.fault.Kind) labels a failing case by its fault kind.
        EXPECT_EQ(out.all.toHex(' '), Hex(c.answer).toHex(' ')) << int(c.fault.Kind);
        // A fault takes one request unless told otherwise.
        out.all.clear();
        // A second, identical request is answered normally, which shows the first request used the
        // fault up.
        device.Receive(Hex(ReadPvAt1));
        EXPECT_EQ(out.all, Hex(PvAnswerFrom1)) << int(c.fault.Kind);
    }
}

TEST(SimDeviceTest, ChosenRejectionOfAWriteLeavesTheValue)
{
    TSimDevice device(SimProfileFw191(), 1);
    Capture out(device);
    // The rejection applies only to writes (kind 3) of parameter 5.
    device.AddFault(TSimFault::ShortAnswer(0x02).OnParam(5).OnKind(3));
    // Silent(2) takes two requests on parameter 5.
    device.AddFault(TSimFault::Silent(2).OnParam(5));
    const QByteArray write = Hex("68 0B 0B 68 01 1F 45 02 02 ED 03 00 00 00 41 9B 16"); // damping 8.0

    // Both faults take the first write: it is rejected, so the damping stays 4.0, and the
    // rejection itself is not sent.
    device.Receive(write); // rejected, and silent
    EXPECT_EQ(device.Transmitter().Params().Float(5), 4.0);
    // The second Silent request: the value is stored, and only the answer is dropped.
    device.Receive(write); // the answer is lost, the write is not
    EXPECT_EQ(device.Transmitter().Params().Float(5), 8.0);
    device.Receive(write);
    // Only the third write is answered.
    EXPECT_EQ(out.all, Hex("10 1F 01 00 20 16"));
    // The log marks the first write Silenced.
    EXPECT_EQ(device.Log()[0].Outcome, TSimOutcome::Silenced);
}

TEST(SimDeviceTest, LateAndSplitAnswersRunOnVirtualTime)
{
    VirtualTime::Enable();
    TSimDevice device(SimProfileFw191(), 1);
    Capture out(device);
    device.AddFault(TSimFault::Late(1500));
    // Both faults apply to the same request. The answer waits 1500 ms, then goes out split after
    // its fifth byte, with 30 ms between the two pieces.
    device.AddFault(TSimFault::SplitAnswer({5}, 30));

    // A request left incomplete is forgotten after a pause on the line.
    device.Receive(Hex(ReadPvAt1).left(6));
    VirtualTime::Advance(TSimDevice::ResyncGapMs + 1);
    const qint64 start = TickCount();
    device.Receive(Hex(ReadPvAt1));
    // At 1499 ms nothing has been sent; after another 100 ms both pieces are out.
    VirtualTime::Advance(1499);
    EXPECT_TRUE(out.all.isEmpty());
    VirtualTime::Advance(100);
    ASSERT_EQ(out.chunks.size(), 2);
    EXPECT_EQ(out.chunks[0], std::make_pair(start + 1500, Hex("68 08 08 68 1F")));
    EXPECT_EQ(out.chunks[1], std::make_pair(start + 1530, Hex("01 08 02 00 00 CC 41 38 16")));
    // Sending turns false once the last piece is out.
    EXPECT_FALSE(device.Sending());
    VirtualTime::Disable();
}

TEST(SimDeviceTest, WireTimePacesTheAnswerAtTheLinesSpeed)
{
    // 2400 Bd with parity: 11 bits, 4.583 ms a character. The 13-byte request
    // takes 59.6 ms, then 10 ms turnaround; the 14 answer bytes follow one by
    // one, the first complete at 74.2 ms, the last at 133.8 ms.
    VirtualTime::Enable();
    TSimDevice device(SimProfileFw191(), 1);
    device.SetLine(2400, TLineParity::Even);
    device.SetWireTime(true);
    device.SetTurnaround(10);
    Capture out(device);

    // The request takes 59.6 ms and the turnaround 10 ms, so the first answer byte ends at 74.17
    // ms. Nothing is out by 74 ms and one byte is out by 75 ms.
    device.Receive(Hex(ReadPvAt1));
    VirtualTime::Advance(74);
    EXPECT_TRUE(out.all.isEmpty());
    VirtualTime::Advance(1);
    EXPECT_EQ(out.all.size(), 1);
    // By 133 ms 13 bytes are out. The 14th ends at 133.75 ms, so it arrives with the next
    // millisecond.
    VirtualTime::Advance(133 - 75);
    EXPECT_EQ(out.all.size(), 13);
    VirtualTime::Advance(1);
    EXPECT_EQ(out.all, Hex(PvAnswerFrom1));
    // With wire time each byte goes out as its own chunk, so the 14 bytes make 14 emissions.
    EXPECT_EQ(out.chunks.size(), 14);

    // Without parity a character is 10 bits: 13 + 14 characters at 9600 Bd
    // take 28.1 ms.
    out.all.clear();
    device.SetLine(9600, TLineParity::None);
    device.SetTurnaround(0);
    const qint64 start = TickCount();
    device.Receive(Hex(ReadPvAt1));
    // At 9600 Bd a character takes 1.0417 ms, and 27 characters take 28.125 ms. At 28 ms the last
    // answer byte is therefore not yet complete.
    VirtualTime::Advance(28);
    EXPECT_EQ(out.all.size(), 13);
    VirtualTime::Advance(1);
    EXPECT_EQ(out.all.size(), 14);
    EXPECT_EQ(TickCount() - start, 29);
    VirtualTime::Disable();
}

TEST(SimLineTest, FeedsTheDeviceAndAnnouncesAnswersFromTheEventLoop)
{
    TSimDevice device(SimProfileFw191(), 1);
    // Writes on the line feed the device, and the device's answers come back through DataArrived.
    TSimLine line(&device);
    int arrived = 0;
    QObject::connect(&line, &TSerialLine::DataArrived, [&] { ++arrived; });
    QString error;
    bool denied = true;

    // A permission failure sets denied and a missing port clears it; both open calls fail.
    line.SetOpenFailure(TSimLine::TOpenFailure::Permission);
    EXPECT_FALSE(line.Open("/dev/ttyS0", error, denied));
    EXPECT_TRUE(denied);
    line.SetOpenFailure(TSimLine::TOpenFailure::Missing);
    EXPECT_FALSE(line.Open("/dev/ttyS0", error, denied));
    EXPECT_FALSE(denied);
    // While the line is not open, a write returns -1 and reaches no device.
    EXPECT_EQ(line.Write(Hex(ReadPvAt1)), -1);
    EXPECT_TRUE(device.Log().isEmpty());

    line.SetOpenFailure(TSimLine::TOpenFailure::None);
    ASSERT_TRUE(line.Open("/dev/ttyUSB0", error, denied));
    EXPECT_TRUE(line.SetLine(19200, TLineParity::None));
    // SetLine passes the speed on to the device. With no parity a character is 10 bits, 0.521 ms
    // at 19200 Bd.
    EXPECT_EQ(device.CharacterMs(), 10 * 1000.0 / 19200);
    EXPECT_FALSE(line.SetRts(true)); // like a pseudo-terminal
    EXPECT_FALSE(line.ModemLines().has_value());

    EXPECT_EQ(line.Write(Hex(ReadPvAt1)), 13);
    // The answer is not announced inside Write; DataArrived comes only once the event loop runs.
    EXPECT_EQ(arrived, 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(arrived, 1);
    EXPECT_EQ(line.ReadAll(), Hex(PvAnswerFrom1));

    line.Write(Hex(ReadPvAt1));
    // Purge drops the answer before it is announced: no signal follows and nothing is left to
    // read.
    line.Purge();
    QCoreApplication::processEvents();
    EXPECT_EQ(arrived, 1);
    EXPECT_TRUE(line.ReadAll().isEmpty());

    // Once modem lines are set, RTS can be set and the lines are reported.
    line.SetModemLines(mlCTS | mlDSR);
    EXPECT_TRUE(line.SetRts(true));
    EXPECT_EQ(line.ModemLines(), std::optional<unsigned>(mlCTS | mlDSR));
}

TEST(SimPtyTest, AnswersOnThePseudoTerminal)
{
    TSimDevice device(SimProfileFw191(), 1);
    TSimPty pty(&device);
    QString error;
    // Open creates the pseudo-terminal; the code below plays the PC on its slave side.
    ASSERT_TRUE(pty.Open(error)) << error.toStdString();

    // O_NOCTTY keeps the slave from becoming the process's controlling terminal, and O_NONBLOCK
    // keeps read from blocking.
    const int fd = ::open(pty.SlavePath().toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    ASSERT_GE(fd, 0);
    const QByteArray request = Hex(ReadPvAt1);
    ASSERT_EQ(::write(fd, request.constData(), size_t(request.size())), request.size());

    QByteArray answer;
    QElapsedTimer waited;
    waited.start();
    // This loop runs on real time, not virtual time. It runs the event loop so the device side can
    // read the request and write the answer, then polls the slave for up to 10 ms. It stops at 14
    // bytes or after 3 s.
    while (answer.size() < 14 && waited.elapsed() < 3000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 10) > 0) {
            char buffer[64];
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n > 0)
                answer.append(buffer, int(n));
        }
    }
    ::close(fd);
    EXPECT_EQ(answer, Hex(PvAnswerFrom1));
}

} // namespace
