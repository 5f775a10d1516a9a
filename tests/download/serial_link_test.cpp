/*
 * Drives port scanning, meter identification and the command exchange against a simulated serial
 * port that runs on a fake clock, then checks byte conversions, model tables and comm event texts
 * as plain functions. The fixture shares one clock, port, download state and link. A test attaches
 * meters or empty ports first, then calls FindInstrument or a send function, and last reads the
 * state, the message, the opened ports and the elapsed time. Tests that skip FindInstrument select
 * and open the port themselves.
 */
#include "download/serial_link.h"

#include <gtest/gtest.h>

#include "download/byte_conversions.h"
#include "download/comm_events.h"
#include "download/instrument_models.h"
#include "engine/sim_serial_port.h"
#include "support/fake_clock.h"
#include "support/scripted_prompts.h"

namespace jx {
namespace {

// The product number decides the family: with one the meter is A8 and sends a 20-byte identity,
// without one it is Linear and sends 16 bytes. Firmware 215, model 7 and serial -12 come back as
// text in the identity tests; the negative serial shows that the sign survives.
sim::SimMeter Meter(std::optional<int32_t> product, std::string misbehave = "") {
    sim::SimMeter m;
    m.family = product ? sim::Family::A8 : sim::Family::Linear;
    m.firmware = 215;
    m.product = product;
    m.model = 7;
    m.serial = -12;
    if (!misbehave.empty()) {
        // A misbehaviour text that is not accepted fails the test here, so a typing slip cannot
        // pass as a well-behaved meter.
        EXPECT_TRUE(sim::ApplyMisbehaviour(m.misbehave, misbehave));
    }
    return m;
}

class SerialLinkTest : public ::testing::Test {
protected:
    // Ports in the order they were first opened, repeats folded.
    std::vector<int16_t> ScanSequence() const {
        std::vector<int16_t> seq;
        // Only neighbouring repeats fold: opens 1, 1, 1, 2 give 1, 2, while 1, 2, 1 would stay
        // three entries.
        for (const int16_t p : port.opened)
            if (seq.empty() || seq.back() != p) seq.push_back(p);
        return seq;
    }

    // Members are built in this order, and the port takes the clock while the link takes port,
    // clock and state, so the link has to stay below them.
    test::FakeClock clock;
    sim::SimSerialPort port{clock};
    DownloadState state;
    SerialLink link{port, clock, clock, state};
    std::string message;
};

TEST_F(SerialLinkTest, TwentyByteIdentityIsTakenAtOnce) {
    port.AttachMeter(4, Meter(143));
    ASSERT_TRUE(FindInstrument(link, 4, message));
    // Far less than the silence limit, so a full-length identity is accepted without waiting for
    // more bytes.
    EXPECT_LT(clock.now, 500);
    EXPECT_EQ(state.FirmwareVersion, "215");
    EXPECT_EQ(state.DeviceProduct, "*143");
    EXPECT_EQ(state.DeviceModel, "7");
    EXPECT_EQ(state.DeviceSerialNumber, "-12");
    EXPECT_TRUE(state.bMeterResponded);
    EXPECT_TRUE(port.PortOpen());
    EXPECT_EQ(port.CommPort(), 4);
}

// Sixteen bytes could still be the start of a twenty-byte identity, so only silence settles that
// the reply is complete. The upper bound allows four wait turns on top of it.
TEST_F(SerialLinkTest, SixteenByteIdentityWaitsForTwoSecondsOfSilence) {
    port.AttachMeter(1, Meter(std::nullopt));
    ASSERT_TRUE(FindInstrument(link, 1, message));
    EXPECT_GT(clock.now, kUsbInfoSilenceMs);
    EXPECT_LT(clock.now, kUsbInfoSilenceMs + 4 * kWaitTurnMs);
    EXPECT_EQ(state.DeviceProduct, "");
    EXPECT_EQ(state.DeviceModel, "7");
    EXPECT_EQ(state.DeviceSerialNumber, "-12");
}

// Eighteen bytes fit neither identity length. Port 2 holds a good meter, so a sequence of just 1
// proves that the scan stopped on the error and did not merely run out of ports.
TEST_F(SerialLinkTest, WrongIdentityLengthStopsTheScan) {
    port.AttachMeter(1, Meter(143, "identity-length 18"));
    port.AttachMeter(2, Meter(143));
    EXPECT_FALSE(FindInstrument(link, 1, message));
    EXPECT_EQ(message, "ERROR - Unexpected USB_INFO length returned");
    // The meter counts as having responded even though its identity was refused.
    EXPECT_TRUE(state.bMeterResponded);
    EXPECT_EQ(ScanSequence(), (std::vector<int16_t>{1}));
}

TEST_F(SerialLinkTest, ScanOrderFollowsThePreferredPort) {
    struct Case {
        int16_t usePort;
        std::vector<int16_t> empty;
        int16_t meterAt;
        std::vector<int16_t> expected;
    };
    // Port 5 exists in the second row, so it is tried first and alone. A preferred port that is
    // missing (3) or not a usable number (0, 300, -4) leads to an ascending scan from the lowest
    // port.
    const Case cases[] = {
        {3, {1, 2, 4}, 5, {1, 2, 4, 5}},  // preferred port does not exist
        {5, {1, 2}, 5, {5}},
        {0, {1}, 2, {1, 2}},
        {300, {1}, 2, {1, 2}},
        {-4, {}, 255, {255}},
    };
    for (const auto& c : cases) {
        // Each row gets its own clock, port and state, since attached meters and identity fields
        // would otherwise carry over into the next row.
        test::FakeClock clk;
        sim::SimSerialPort p{clk};
        DownloadState st;
        SerialLink l{p, clk, clk, st};
        for (const int16_t e : c.empty) p.AddEmptyPort(e);
        // The busy port lies above the meter except in the last row, where the scan passes 7 on
        // its way to 255. The expected {255} shows that a busy port is skipped and not listed as
        // opened.
        p.AddBusyPort(c.meterAt == 5 ? 6 : 7);
        p.AttachMeter(c.meterAt, Meter(143));
        std::string msg;
        EXPECT_TRUE(FindInstrument(l, c.usePort, msg)) << c.usePort;
        std::vector<int16_t> seq;
        for (const int16_t x : p.opened)
            if (seq.empty() || seq.back() != x) seq.push_back(x);
        EXPECT_EQ(seq, c.expected) << "usePort " << c.usePort;
    }
}

// Silence is not an error: the search returns false with an empty message, which tells it apart
// from a meter that answered badly.
TEST_F(SerialLinkTest, SilentPortGetsOneResendThenCountsAsSilent) {
    port.AddEmptyPort(1);
    EXPECT_FALSE(FindInstrument(link, 1, message));
    EXPECT_EQ(message, "");
    EXPECT_FALSE(state.bMeterResponded);
    // Open by the probe, open for the exchange, reopen for the one resend.
    EXPECT_EQ(port.opened, (std::vector<int16_t>{1, 1, 1}));
}

TEST_F(SerialLinkTest, SlowMeterAnswersTheResend) {
    auto& engine = port.AttachMeter(2, Meter(143, "slow-identify 1"));
    ASSERT_TRUE(FindInstrument(link, 2, message));
    // The first request went unanswered, so two frames mean exactly one resend.
    EXPECT_EQ(engine.frames().size(), 2u);
    EXPECT_EQ(state.DeviceProduct, "*143");
}

// The same bad identity that ends a scan on the first port is passed over here, because port 1 was
// silent before it. The scan goes on through 2 and 3, and the error text is still reported once no
// port succeeds.
TEST_F(SerialLinkTest, AfterASilentPortErrorsDoNotStopTheScan) {
    port.AddEmptyPort(1);
    port.AttachMeter(2, Meter(143, "identity-length 18"));
    port.AttachMeter(3, Meter(143, "identity-length 3"));
    EXPECT_FALSE(FindInstrument(link, 0, message));
    EXPECT_EQ(message, "ERROR - Unexpected USB_INFO length returned");
    EXPECT_EQ(ScanSequence(), (std::vector<int16_t>{1, 2, 3}));

    // With a good meter behind the two faulty ones, the same scan now reaches port 4 and succeeds.
    port.AttachMeter(4, Meter(std::nullopt));
    EXPECT_TRUE(FindInstrument(link, 0, message));
    EXPECT_EQ(port.CommPort(), 4);
}

TEST_F(SerialLinkTest, CancelDuringIdentificationTriesNoFurtherPort) {
    port.AddEmptyPort(1);
    port.AttachMeter(2, Meter(143));
    // Runs on each turn of the fake clock, so the cancel falls inside the wait on silent port 1.
    // Port 2 would have answered, which makes the sequence of just 1 meaningful.
    clock.onTurn = [&] { if (clock.now > 1000) state.bCancelDownload = true; };
    EXPECT_FALSE(FindInstrument(link, 1, message));
    EXPECT_EQ(message, "");
    EXPECT_EQ(ScanSequence(), (std::vector<int16_t>{1}));
}

TEST_F(SerialLinkTest, PortFailureBecomesAnErrorText) {
    port.AttachMeter(1, Meter(143));
    port.SetCommPort(1);
    port.SetPortOpen(true);
    port.failNextOutput = kErrWrite;
    EXPECT_EQ(GetUsbInfo(link), "ERROR - 8021: Write failed");
    // Armed again so that SendCommand meets a write failure of its own, after GetUsbInfo has met
    // the first.
    port.failNextOutput = kErrWrite;
    EXPECT_EQ(SendCommand(link, MakeFrame(kCmdLogCount), 8), "ERROR - 8021: Write failed");
    port.SetPortOpen(false);
    EXPECT_EQ(SendCommand(link, MakeFrame(kCmdLogCount), 8), "ERROR - 8012: The device is not open");
}

TEST_F(SerialLinkTest, SendCommandReturnsTheWholeReply) {
    auto meter = Meter(143);
    meter.logs.assign(3, sim::SimLog(sim::Family::A8));
    port.AttachMeter(1, meter);
    port.SetCommPort(1);
    port.SetPortOpen(true);
    // The length is the least to wait for, not a cap: asking for 5 returns all 8 bytes.
    const std::string reply = SendCommand(link, MakeFrame(kCmdLogCount), 5);
    ASSERT_EQ(reply.size(), 8u);
    EXPECT_EQ(BytesToLong(ReplyPayload(reply)), 3);
    // The input mode follows the kind of command: Text after SendCommand, Binary after
    // SendBinaryCommand.
    EXPECT_EQ(port.inputMode(), SerialPort::InputMode::Text);
    EXPECT_EQ(SendBinaryCommand(link, MakeFrame(kCmdStartFirmware), 4).size(), 4u);
    EXPECT_EQ(port.inputMode(), SerialPort::InputMode::Binary);
    EXPECT_TRUE(port.Engine(1)->firmwareStarted());
}

// Bytes keep arriving, yet the limit runs from the write and is not extended by them. The call
// therefore ends within one wait turn after the timeout.
TEST_F(SerialLinkTest, TricklingMeterTimesOutFromTheWrite) {
    auto meter = Meter(143, "trickle 100");
    meter.logs.assign(1, sim::SimLog(sim::Family::A8));
    port.AttachMeter(1, meter);
    port.SetCommPort(1);
    port.SetPortOpen(true);
    EXPECT_EQ(SendCommand(link, MakeFrame(kCmdLogHeader, LongToBytes(0)), 160), "ERROR - TIMED OUT");
    EXPECT_GT(clock.now, kCommandTimeoutMs);
    EXPECT_LE(clock.now, kCommandTimeoutMs + kWaitTurnMs);

    // The clock has already advanced through the first timeout, so the binary limit is measured
    // from here.
    const int64_t start = clock.now;
    EXPECT_EQ(SendBinaryCommand(link, MakeFrame(kCmdLogHeader, LongToBytes(0)), 160), "ERROR - TIMED OUT");
    EXPECT_LE(clock.now - start, kBinaryCommandTimeoutMs + kWaitTurnMs);

    // Installed only now, as it would have cut the two timeouts short. A cancel returns an empty
    // string, not an error text.
    clock.onTurn = [&] { state.bCancelDownload = true; };
    EXPECT_EQ(SendCommand(link, MakeFrame(kCmdLogCount), 8), "");
}

TEST_F(SerialLinkTest, OneCharacterAtATimeSendsTheSameFrame) {
    auto& engine = port.AttachMeter(1, Meter(143));
    port.SetCommPort(1);
    port.SetPortOpen(true);
    EXPECT_EQ(SendCommand(link, MakeFrame(kCmdLogCount), 8, true).size(), 8u);
    ASSERT_EQ(engine.frames().size(), 1u);
    // The explicit length 4 is needed because the frame contains a zero byte, where a plain C
    // string would end.
    EXPECT_EQ(engine.frames()[0], std::string("\x02\x02\x00\x03", 4));
}

TEST(ByteConversions, LittleEndian) {
    EXPECT_EQ(LongToBytes(0x01020304), std::string("\x04\x03\x02\x01", 4));
    // The set covers both ends of the range; the lowest value is written as a subtraction because
    // 2147483648 does not fit an int. 16777217 is 2^24 + 1, the first whole number a
    // single-precision float cannot hold.
    for (const int32_t v : {0, 1, -1, 2147483647, -2147483647 - 1, 16777217})
        EXPECT_EQ(BytesToLong(LongToBytes(v)), v);
    EXPECT_EQ(BytesToWord(std::string("\x34\x12", 2)), 0x1234);
    // Read as unsigned, so four FF bytes give 4294967295 and not -1.
    EXPECT_EQ(BytesToULong(std::string("\xFF\xFF\xFF\xFF", 4)), 4294967295.0);
    EXPECT_EQ(BytesToUInt64(std::string("\x00\x00\x00\x00\x01\x00\x00\x00", 8)), 4294967296.0);
    EXPECT_EQ(BytesToDouble(std::string("\x00\x00\x00\x00\x00\x00\xF8\x3F", 8)), 1.5);
    EXPECT_EQ(BytesToLong(std::string("\x05", 1)), 5);  // missing bytes read as zero
}

TEST(InstrumentModels, Table) {
    EXPECT_EQ(LinearModel(0).ModelText, "KT4410S");
    EXPECT_EQ(LinearModel(0).ModeText, "Single");
    EXPECT_EQ(LinearModel(6).ModelText, "");
    EXPECT_EQ(LinearModel(6).ProductWord, "Dunmar");
    EXPECT_EQ(LinearModel(143).ModelText, "Quadrix");
    EXPECT_EQ(LinearModel(4).ProductWord, "");
    // These two models fix the mode whatever the field says: 0 becomes 1 for the first and 1
    // becomes 0 for the second. Other models pass the field through, as 7 does below.
    EXPECT_EQ(A8ModeField(kZephHavModel, 0), 1);
    EXPECT_EQ(A8ModeField(kZephWbvModel, 1), 0);
    EXPECT_EQ(A8ModeField(5, 7), 7);
    EXPECT_EQ(A8Model(kZephHavModel, 1).ProductWord, "Zeph\xC2\xB2");
    EXPECT_EQ(A8Model(kZephHavModel, 1).ModeText, "HARM");
    EXPECT_EQ(A8Model(3, 0).ModelText, "KT4409");
    EXPECT_EQ(A8Model(3, 0).ModeText, "WBV");
    EXPECT_EQ(A8Model(3, 2).ModeText, "");
}

TEST(CommEvents, TextsAndTheErrorQuestion) {
    EXPECT_EQ(CommEventText(3).eventText, "Change in CTS Detected");
    EXPECT_EQ(CommEventText(3).errorText, "");
    EXPECT_EQ(CommEventText(1004).errorText, "Framing Error");
    EXPECT_EQ(CommEventText(1005).errorText, "Unknown error or event");
    EXPECT_EQ(CommEventText(1).errorText, "");

    test::FakeClock clk;
    sim::SimSerialPort p{clk};
    p.AddEmptyPort(1);
    p.SetCommPort(1);
    p.SetPortOpen(true);
    test::ScriptedPrompts prompts;
    HandleCommEvent(p, prompts, 4);  // events are not shown
    // The answer has to be queued before the call that asks for it. OK leaves the port open, while
    // Cancel further down closes it.
    prompts.ExpectMsgBox("Overrun Error", AnswerOk);
    HandleCommEvent(p, prompts, 1006);
    EXPECT_TRUE(p.PortOpen());
    prompts.ExpectMsgBox("Break Received", AnswerCancel);
    HandleCommEvent(p, prompts, 1001);
    EXPECT_FALSE(p.PortOpen());
    // One beep for each of the two errors; event 4 made none.
    EXPECT_EQ(prompts.beeps, 2);
    EXPECT_EQ(prompts.shown.back().title, "Click Cancel to quit, OK to ignore.");
    EXPECT_EQ(prompts.shown.back().style, MsgOkCancel);
    prompts.VerifyAllAsked();
}

}  // namespace
}  // namespace jx
