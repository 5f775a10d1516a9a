// ReadBuffer: polling, blocks, failures, recording and replay.
#include "support.h"

namespace kt {
namespace {

using ReadTest = KinterelTest;

// Writes a space before each byte, so the result can be joined straight onto "miso AC". The
// four-character buffer holds exactly the space, two digits and the terminating null.
std::string hexBytes(const std::vector<unsigned char>& bytes) {
    std::string s;
    char buf[4];
    for (unsigned char b : bytes) {
        std::snprintf(buf, sizeof buf, " %02X", b);
        s += buf;
    }
    return s;
}

// Values rise by one from first and wrap after FF. The blocks differ in their starting value, so
// swapped or repeated blocks would show.
std::vector<unsigned char> counting(std::size_t n, unsigned char first) {
    std::vector<unsigned char> v(n);
    for (std::size_t i = 0; i < n; ++i) v[i] = static_cast<unsigned char>(first + i);
    return v;
}

std::string repeatZeros(int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += " 00";
    return s;
}

// The bit counts of every SPI_Read call, in order.
std::vector<std::string> readBits(const std::vector<std::string>& reads) {
    std::vector<std::string> out;
    for (const auto& r : reads) {
        // Checking the fixed text on both sides of the bit count pins down the remaining
        // arguments, so the count is the one thing that may differ between reads.
        EXPECT_EQ(r.rfind("SPI_Read 81 {0 0 0 0} 0 0 8 [CD] 1 0 0 ", 0), 0u) << r;
        EXPECT_TRUE(r.ends_with(" {0 0 0 0 0 0 0 0}")) << r;
        std::istringstream words(r.substr(std::string("SPI_Read 81 {0 0 0 0} 0 0 8 [CD] 1 0 0 ").size()));
        std::string bits;
        words >> bits;
        out.push_back(bits);
    }
    return out;
}

// A request for 100 bytes is split into 64 and 36, and the meter is polled again before the second
// block. In bits that is 8 for a poll, 64 * 8 = 512, 8 for the next poll and 36 * 8 = 288.
TEST_F(ReadTest, HundredBytesArriveAsPolledBlocksOf64And36) {
    const auto first = counting(64, 0x00), second = counting(36, 0x80);
    script("miso AC" + hexBytes(first) + "\nmiso AC" + hexBytes(second) + "\n");
    auto comm = create();
    ByteArray array(100);
    ASSERT_EQ(initialise(comm.get()), S_OK);
    ASSERT_EQ(comm->ReadBuffer(array.address(), 100), S_OK);
    auto expected = first;
    expected.insert(expected.end(), second.begin(), second.end());
    EXPECT_EQ(array.bytes(100), expected);
    EXPECT_EQ(readBits(callsNamed("SPI_Read")), (std::vector<std::string>{"8", "512", "8", "288"}));
    // ReadBuffer locks the array while it fills it, so a count of zero shows that the lock was
    // given back.
    EXPECT_EQ(array.get()->cLocks, 0u);
}

// Two 00 answers keep the polling going, then AB ends it. After AB one more byte is clocked than
// was asked for, so 3 bytes take a read of 32 bits, and the first of them, EE, reaches neither the
// array nor the log.
TEST_F(ReadTest, AfterABTheLeadingByteIsDropped) {
    script("miso 00 00 AB EE 11 22 33\n");
    auto comm = create();
    ByteArray array(3);
    ASSERT_EQ(initialise(comm.get()), S_OK);
    ASSERT_EQ(comm->ReadBuffer(array.address(), 3), S_OK);
    EXPECT_EQ(array.bytes(3), (std::vector<unsigned char>{0x11, 0x22, 0x33}));
    EXPECT_EQ(readBits(callsNamed("SPI_Read")), (std::vector<std::string>{"8", "8", "8", "32"}));
    EXPECT_TRUE(logText().ends_with("Poll:0 Poll:0 Poll:AB 11 22 33 \n")) << logText();
}

TEST_F(ReadTest, WaitingEndsAfter500Polls) {
    // idle 00: the meter never answers; the 500th poll may still bring the answer.
    struct Case {
        std::string script;
        HRESULT result;
        std::size_t reads;
    };
    // Both sides of the limit are covered. With 00 throughout, reading stops after 500 polls and
    // no data read follows. With 499 zeros the 500th poll brings AC, and the data read for 5A
    // makes 501 calls.
    const Case cases[] = {
        {"idle 00\n", DISP_E_EXCEPTION, 500},
        {"miso" + repeatZeros(499) + " AC 5A\n", S_OK, 501},
    };
    for (const auto& c : cases) {
        script(c.script);
        // Removing the log keeps text from the case before out of the check on how the log ends.
        std::filesystem::remove(logPath());
        auto comm = create();
        ByteArray array(1);
        ASSERT_EQ(initialise(comm.get()), S_OK);
        EXPECT_EQ(comm->ReadBuffer(array.address(), 1), c.result);
        EXPECT_EQ(callsNamed("SPI_Read").size(), c.reads);
        EXPECT_EQ(array.get()->cLocks, 0u);
        if (c.result == S_OK) {
            EXPECT_EQ(array.bytes(1)[0], 0x5A);
        } else {
            EXPECT_EQ(takeError().description, "Timeout waiting for meter response");
            EXPECT_TRUE(logText().ends_with("Poll:0 Thrown Error : Timeout waiting for meter response")) << logText().substr(logText().size() - 80);
        }
    }
}

TEST_F(ReadTest, ReadFailuresUnlockTheArrayAndSayWhy) {
    struct Case {
        const char* script;
        const char* text;
    };
    // The last number of a fail line picks the call that fails: 1 is the poll and 2 the data read.
    // The two short cases script no failing status, so ReadBuffer has to compare the byte counts
    // itself, for the data (1 of 2) as well as for the one-byte poll (0 of 1).
    const Case cases[] = {
        {"errortext 4 IO error\nfail SPI_Read 4 1\n", "IO error"},                      // the poll
        {"errortext 4 IO error\nmiso AC\nfail SPI_Read 4 2\n", "IO error"},             // the data read
        {"miso AC 01 02\nshort 2 1\n", "The adapter returned 1 of the 2 bytes asked for."},
        {"miso AC\nshort 1 0\n", "The adapter returned 0 of the 1 bytes asked for."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        script(c.script);
        auto comm = create();
        ByteArray array(2);
        ASSERT_EQ(initialise(comm.get()), S_OK);
        EXPECT_EQ(comm->ReadBuffer(array.address(), 2), DISP_E_EXCEPTION);
        EXPECT_EQ(takeError().description, c.text);
        EXPECT_TRUE(logText().ends_with(std::string("Thrown Error ") + c.text));
        // An early exit that skipped the unlock would leave the caller's array locked, and a
        // locked array cannot be destroyed.
        EXPECT_EQ(array.get()->cLocks, 0u);
    }
}

TEST_F(ReadTest, ArrayProblemsAreCaughtBeforeAnyTransfer) {
    auto comm = create();
    ASSERT_EQ(initialise(comm.get()), S_OK);
    // A lock failure comes back unchanged, without an error object.
    SAFEARRAY* none = nullptr;
    EXPECT_EQ(comm->ReadBuffer(&none, 4), E_INVALIDARG);
    EXPECT_FALSE(takeError().present);

    // Unlike the lock failure above, this one leaves an error object with a text, and the array
    // has been locked and must be unlocked again.
    ByteArray small(3);
    EXPECT_EQ(comm->ReadBuffer(small.address(), 4), DISP_E_EXCEPTION);
    EXPECT_EQ(takeError().description, "The answer array holds 3 bytes, fewer than the 4 asked for.");
    EXPECT_EQ(small.get()->cLocks, 0u);

    // Elements claimed, but no memory behind them.
    ByteArray hollow(64);
    // The data pointer is kept and put back at the end of this part, so that the ByteArray
    // destructor frees the real memory.
    void* const data = hollow.get()->pvData;
    hollow.get()->pvData = nullptr;
    EXPECT_EQ(comm->ReadBuffer(hollow.address(), 64), E_POINTER);
    EXPECT_FALSE(takeError().present);
    EXPECT_EQ(hollow.get()->cLocks, 0u);
    hollow.get()->pvData = data;

    // A length of zero or less is a success that transfers nothing.
    for (LONG length : {0, -5}) EXPECT_EQ(comm->ReadBuffer(small.address(), length), S_OK);
    EXPECT_EQ(small.get()->cLocks, 0u);
    EXPECT_TRUE(callsNamed("SPI_Read").empty());
}

// Mode 1 records while reading from the adapter, and mode 2 plays the file back. The second block
// answers with AB, so its extra FF must be missing from the recording as well as from the array.
TEST_F(ReadTest, RecordedBytesReplayWithoutTheAdapter) {
    const auto first = counting(64, 0x10), second = counting(36, 0xA0);
    script("miso AC" + hexBytes(first) + "\nmiso AB FF" + hexBytes(second) + "\n");
    const auto sim = dir / "meter.sim";
    auto expected = first;
    expected.insert(expected.end(), second.begin(), second.end());
    {
        // The recorder is released at the end of this scope, before the file is read back.
        auto recorder = create();
        ByteArray array(100);
        ASSERT_EQ(initialise(recorder.get(), sim.string(), 1), S_OK);
        ASSERT_EQ(recorder->ReadBuffer(array.address(), 100), S_OK);
    }
    // The expected file is the two blocks with a newline after each: 64 + 1 + 36 + 1 = 102 bytes.
    // The second block thus starts at offset 65, the number looked for in the replay log below.
    std::string file(first.begin(), first.end());
    file += '\n';
    file.append(second.begin(), second.end());
    file += '\n';
    EXPECT_EQ(readFile(sim), file);

    // Starts again with an empty script and no log, so that the checks below see the player's work
    // alone.
    script("");
    std::filesystem::remove(logPath());
    auto player = create();
    ByteArray array(100);
    ASSERT_EQ(initialise(player.get(), sim.string(), 2), S_OK);
    // Writing in replay mode succeeds although there is no adapter to receive the bytes.
    EXPECT_EQ(player->WriteBuffer(5, Bstr("0012"), 345), S_OK);
    ASSERT_EQ(player->ReadBuffer(array.address(), 100), S_OK);
    EXPECT_EQ(array.bytes(100), expected);
    EXPECT_TRUE(calls().empty());  // neither the library nor the adapter was touched
    const std::string log = logText();
    EXPECT_NE(log.find("Bef----0----" + hexBytes(first).substr(1)), std::string::npos);
    EXPECT_EQ(log.find("SPI_GetNumDevices"), std::string::npos);
    EXPECT_NE(log.find("Bef----65----"), std::string::npos);

    // The recording holds no more: a further read must not invent bytes.
    EXPECT_EQ(player->ReadBuffer(array.address(), 1), DISP_E_EXCEPTION);
    EXPECT_EQ(takeError().description, "The simulation file ends before the bytes asked for.");
}

}  // namespace
}  // namespace kt
