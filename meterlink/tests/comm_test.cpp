// Initialise, WriteBuffer, Uninitialise and the log, through the exported entry points.
#include <regex>

#include "support.h"

namespace kt {
namespace {

using CommTest = KinterelTest;

// A count of zero or less gives an empty string, which is what a frame already 24 bytes long would
// need as padding.
std::string repeat(const std::string& item, int times) {
    std::string s;
    for (int i = 0; i < times; ++i) s += item;
    return s;
}

// The whole SPI_Write record: handle, start condition, bit order, edge,
// control bits, control byte, its count, write flag, data bits, frame,
// frame bytes, wait record and higher-pins record.
std::string writeCall(const std::string& frame) {
    // The 192 data bits are the 24 frame bytes times 8, so the frame passed in must already be
    // padded.
    return "SPI_Write 81 {0 0 0 0} 0 0 8 [CC] 1 1 192 [" + frame + "] 24 {0 0 0 0} {0 0 0 0 0 0 0 0}";
}

TEST_F(CommTest, WriteBufferSendsTheFramePaddedTo24Bytes) {
    struct Case {
        LONG instruction;
        const char16_t* index;
        LONG offset;
        const char* frame;
        const char* banner;
    };
    // Only instructions 2, 4 and 5 carry the index, and only 5 adds the offset; 1 and 3 accept an
    // empty index. In the cut characters, U+0141 becomes 41 and the fifth character, the
    // exclamation mark, is dropped. The offset 99999999 is the largest that fits eight digits.
    const Case cases[] = {
        {5, u"0012", 345, "05 14 02 30 30 31 32 30 30 30 30 30 33 34 35 03", "*** Request Time History Record ***  "},
        {3, u"", 0, "06", "*** Send acknowledgement      ***  "},
        {1, u"", 0, "05 10", "*** Request Headers           ***  "},
        {2, u"ABCD", 0, "05 11 02 41 42 43 44 03", "*** Request Header Length     ***  "},
        // Characters are cut to their low 8 bits; extra characters are not sent.
        {4, u"\u0141\u00FF9Z!", 0, "05 13 02 41 FF 39 5A 03", "*** Request Measurement Record ***  "},
        {5, u"0000", 99999999, "05 14 02 30 30 30 30 39 39 39 39 39 39 39 39 03", "*** Request Time History Record ***  "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "instruction " << c.instruction);
        script("");
        // Initialise appends to an existing log, so without this an earlier case's banner and
        // bytes could satisfy the search below.
        std::filesystem::remove(logPath());
        auto comm = create();
        ASSERT_EQ(initialise(comm.get()), S_OK);
        ASSERT_EQ(comm->WriteBuffer(c.instruction, Bstr(c.index), c.offset), S_OK);
        const std::string frame = c.frame;
        // Each byte takes two digits and a space, except that the last has no space: 16 bytes are
        // 47 characters and (47 + 1) / 3 = 16, leaving 8 bytes of padding. The single byte 06
        // gives (2 + 1) / 3 = 1.
        const int length = static_cast<int>((frame.size() + 1) / 3);
        const std::string padded = frame + repeat(" AA", 24 - length);
        // Comparing the whole list also proves that the frame went out in exactly one write.
        EXPECT_EQ(callsNamed("SPI_Write"), std::vector<std::string>{writeCall(padded)});
        // The log shows each byte as "%X ": no leading zeros.
        std::string expectedLog = c.banner;
        std::istringstream bytes(padded);
        // Reads the padded frame back as hex numbers until the text runs out, so 05 is expected as
        // "5 " and AA as "AA ".
        for (unsigned b; bytes >> std::hex >> b;) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "%X ", b);
            expectedLog += buf;
        }
        EXPECT_NE(logText().find(expectedLog), std::string::npos) << logText();
    }
}

TEST_F(CommTest, WriteBufferRejectsArgumentsThatHaveNoFrame) {
    struct Case {
        LONG instruction;
        const char16_t* index;
        LONG offset;
        const char* text;
    };
    // The values sit just outside each limit: 0 and 6 around instructions 1 to 5, three characters
    // where four are needed, and -1 and 100000000 around the eight-digit offsets. The index is
    // checked for 2, 4 and 5, the instructions that send it.
    const Case cases[] = {
        {0, u"0012", 0, "The instruction 0 is unknown: it must be from 1 to 5."},
        {6, u"0012", 0, "The instruction 6 is unknown: it must be from 1 to 5."},
        {2, u"012", 0, "The index must have at least four characters."},
        {4, u"", 0, "The index must have at least four characters."},
        {5, u"001", 0, "The index must have at least four characters."},
        {5, u"0012", -1, "The offset -1 does not fit eight decimal digits."},
        {5, u"0012", 100000000, "The offset 100000000 does not fit eight decimal digits."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        script("");
        auto comm = create();
        ASSERT_EQ(initialise(comm.get()), S_OK);
        EXPECT_EQ(comm->WriteBuffer(c.instruction, Bstr(c.index), c.offset), DISP_E_EXCEPTION);
        EXPECT_EQ(takeError().description, c.text);
        // The adapter is open at this point, so a missing write means the arguments were refused
        // before anything was sent.
        EXPECT_TRUE(callsNamed("SPI_Write").empty());
        EXPECT_NE(logText().find(std::string("Thrown Error ") + c.text), std::string::npos);
    }
}

// Makes the write itself fail with status 20 and follows the library's text for it into the error
// object and to the end of the log.
TEST_F(CommTest, FailingStatusReportsTheLibrarysEnglishTextInAnErrorObject) {
    script("errortext 20 Failed to complete command\nfail SPI_Write 20\n");
    auto comm = create();
    ASSERT_EQ(initialise(comm.get()), S_OK);
    EXPECT_EQ(comm->WriteBuffer(1, Bstr(""), 0), DISP_E_EXCEPTION);
    const ErrorFacts e = takeError();
    ASSERT_TRUE(e.present);
    EXPECT_EQ(e.description, "Failed to complete command");
    EXPECT_EQ(e.source, "Kinterel.Comm.1");
    EXPECT_EQ(e.guid, IID_IComm);
    // The text is fetched once, in English, for the very status that the write returned.
    EXPECT_EQ(callsNamed("SPI_GetErrorCodeString"), std::vector<std::string>{"SPI_GetErrorCodeString EN 20 100"});
    EXPECT_TRUE(logText().ends_with("Thrown Error Failed to complete command"));

    Ref<ISupportErrorInfo> support;
    ASSERT_EQ(comm->QueryInterface(IID_ISupportErrorInfo, support.out()), S_OK);
    EXPECT_EQ(support->InterfaceSupportsErrorInfo(IID_IComm), S_OK);
    // S_OK tells a caller that error objects apply to methods of that interface. Only IComm is
    // vouched for, which agrees with the GUID in the error above.
    EXPECT_EQ(support->InterfaceSupportsErrorInfo(IID_IDispatch), S_FALSE);
}

TEST_F(CommTest, InitialiseOpensTheAdapterTheCountSelects) {
    struct Case {
        const char* script;
        std::vector<std::string> calls;
        const char* logged;
    };
    // With one adapter, index 0 is asked for; with two, index 1. The name and number scripted for
    // that device must then reach SPI_OpenEx unchanged, so opening the wrong one would show.
    const Case cases[] = {
        {"devices 1\ndevice 0 4660 Dual RS232-HS A\n",
         {"SPI_GetNumDevices", "SPI_GetDeviceNameLocID 0 100", "SPI_OpenEx \"Dual RS232-HS A\" 4660",
          "SPI_GetClock 29", "SPI_InitDevice 81 29"},
         "SPI_GetNumDevices\nSPI_GetDeviceNameLocID\nSPI_OpenEx\nSPI_GetClock\nSPI_InitDevice\nSPI_SetMode\nSuccess\n"},
        // With two adapters the second is opened, and the two calls are not logged.
        {"devices 2\ndevice 0 17 First A\ndevice 1 18 Second B\n",
         {"SPI_GetNumDevices", "SPI_GetDeviceNameLocID 1 50", "SPI_OpenEx \"Second B\" 18", "SPI_GetClock 29",
          "SPI_InitDevice 81 29"},
         "SPI_GetNumDevices\nSPI_GetClock\nSPI_InitDevice\nSPI_SetMode\nSuccess\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        script(c.script);
        std::filesystem::remove(logPath());
        auto comm = create();
        ASSERT_EQ(initialise(comm.get()), S_OK);
        // The log names SPI_SetMode although no such call is recorded, so the call list and the
        // log have to be checked separately.
        EXPECT_EQ(calls(), c.calls);
        EXPECT_TRUE(logText().ends_with(c.logged)) << logText();
        // A write through the new handle shows that the object is usable, not just that Initialise
        // returned success.
        ASSERT_EQ(comm->WriteBuffer(3, Bstr(""), 0), S_OK);
        EXPECT_EQ(callsNamed("SPI_Write").size(), 1u);
    }
}

TEST_F(CommTest, InitialiseFailsWithoutAUsableAdapter) {
    struct Case {
        const char* script;
        const char* text;
        const char* logEnd;
        std::vector<std::string> calls;
    };
    // The text for no devices keeps its leading space and line break and is logged without the
    // "Thrown Error" prefix. With three adapters the log still names SPI_InitDevice, but the call
    // list ends at SPI_GetClock, which needs no handle.
    const Case cases[] = {
        {"devices 0\n", " No Devices found\n", "SPI_GetNumDevices\n No Devices found\n", {"SPI_GetNumDevices"}},
        // Three or more: nothing is opened, so nothing may use a handle.
        {"devices 3\n", "More than two adapters are connected, so none was opened.",
         "SPI_GetNumDevices\nSPI_GetClock\nSPI_InitDevice\n Thrown Error More than two adapters are connected, so none was opened.",
         {"SPI_GetNumDevices", "SPI_GetClock 29"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        script(c.script);
        std::filesystem::remove(logPath());
        auto comm = create();
        EXPECT_EQ(initialise(comm.get()), DISP_E_EXCEPTION);
        EXPECT_EQ(takeError().description, c.text);
        EXPECT_TRUE(logText().ends_with(c.logEnd)) << logText();
        EXPECT_EQ(comm->WriteBuffer(3, Bstr(""), 0), DISP_E_EXCEPTION);
        EXPECT_EQ(comm->Uninitialise(), S_OK);
        // Checked after the write and Uninitialise, so it also proves that neither of them reached
        // the library without an open adapter.
        EXPECT_EQ(calls(), c.calls);
    }
}

// A second Initialise that finds three adapters opens none, so the earlier
// adapter must neither stay claimed nor be initialised in its place.
TEST_F(CommTest, RepeatedInitialiseWithThreeAdaptersLeavesNoHandle) {
    auto comm = create();
    ASSERT_EQ(initialise(comm.get()), S_OK);
    script("devices 3\n");
    EXPECT_EQ(initialise(comm.get()), DISP_E_EXCEPTION);
    EXPECT_EQ(takeError().description, "More than two adapters are connected, so none was opened.");
    // Handle 81 from the first Initialise is closed once the new count is known and before the
    // clock is set. The list starts at the second Initialise, so the calls of the first are not in
    // it.
    EXPECT_EQ(calls(), (std::vector<std::string>{"SPI_GetNumDevices", "SPI_Close 81", "SPI_GetClock 29"}));
    EXPECT_EQ(comm->WriteBuffer(3, Bstr(""), 0), DISP_E_EXCEPTION);
    EXPECT_EQ(comm->Uninitialise(), S_OK);
    // Still one close after Uninitialise: the handle was forgotten when it was closed, so it is
    // not closed twice.
    EXPECT_EQ(callsNamed("SPI_Close").size(), 1u);
    EXPECT_TRUE(callsNamed("SPI_Write").empty());
}

TEST_F(CommTest, AFailingCallStopsInitialiseWithItsText) {
    // These are the library calls of an Initialise with one adapter, in the order they are made;
    // each is made to fail in turn.
    const char* steps[] = {"SPI_GetNumDevices", "SPI_GetDeviceNameLocID", "SPI_OpenEx", "SPI_GetClock", "SPI_InitDevice"};
    for (const char* step : steps) {
        SCOPED_TRACE(step);
        script(std::string("errortext 4 IO error\nfail ") + step + " 4\n");
        std::filesystem::remove(logPath());
        auto comm = create();
        EXPECT_EQ(initialise(comm.get()), DISP_E_EXCEPTION);
        EXPECT_EQ(takeError().description, "IO error");
        EXPECT_TRUE(logText().ends_with(" Thrown Error IO error")) << logText();
        const auto made = calls();
        ASSERT_GE(made.size(), 2u);
        // The failing call must be the last but one, followed only by the lookup of its text.
        // Records carry arguments, so only their beginning is compared with the name.
        EXPECT_EQ(made[made.size() - 2].rfind(step, 0), 0u);  // nothing after the failing call
        EXPECT_EQ(made.back(), "SPI_GetErrorCodeString EN 4 100");
        // This must hold even when SPI_GetClock or SPI_InitDevice fails, after the adapter has
        // been opened: an open handle alone does not make the object ready.
        EXPECT_EQ(comm->WriteBuffer(3, Bstr(""), 0), DISP_E_EXCEPTION);
        EXPECT_TRUE(callsNamed("SPI_Write").empty());
    }
}

TEST_F(CommTest, AdapterCallsNeedASuccessfulInitialise) {
    auto comm = create();
    ByteArray array(4);
    EXPECT_EQ(comm->WriteBuffer(3, Bstr(""), 0), DISP_E_EXCEPTION);
    EXPECT_EQ(takeError().description, "The adapter is not open: Initialise must succeed first.");
    EXPECT_EQ(comm->ReadBuffer(array.address(), 4), DISP_E_EXCEPTION);
    EXPECT_EQ(takeError().description, "The adapter is not open: Initialise must succeed first.");
    // Uninitialise succeeds with nothing open and makes no library call, so callers may use it at
    // any time, also twice in a row as below.
    EXPECT_EQ(comm->Uninitialise(), S_OK);
    EXPECT_TRUE(calls().empty());

    ASSERT_EQ(initialise(comm.get()), S_OK);
    EXPECT_EQ(comm->Uninitialise(), S_OK);
    EXPECT_EQ(callsNamed("SPI_Close"), std::vector<std::string>{"SPI_Close 81"});
    EXPECT_EQ(comm->WriteBuffer(3, Bstr(""), 0), DISP_E_EXCEPTION);
    EXPECT_EQ(comm->Uninitialise(), S_OK);
    EXPECT_EQ(callsNamed("SPI_Close").size(), 1u);
    EXPECT_TRUE(callsNamed("SPI_Write").empty());
    // The refused read must leave no lock on the caller's array, because a locked SAFEARRAY cannot
    // be destroyed.
    EXPECT_EQ(array.get()->cLocks, 0u);
}

TEST_F(CommTest, LogOfAShortSessionIsExact) {
    // This line has to stay at the top of the result, which shows that the log is appended to and
    // not replaced.
    writeFile(logPath(), "earlier run\n");
    script("miso AC 01 FE 3A\n");
    auto comm = create();
    ByteArray array(3);
    ASSERT_EQ(initialise(comm.get()), S_OK);
    ASSERT_EQ(comm->WriteBuffer(1, Bstr(""), 0), S_OK);
    ASSERT_EQ(comm->ReadBuffer(array.address(), 3), S_OK);
    ASSERT_EQ(comm->Uninitialise(), S_OK);

    // Matches the layout of ctime, where a day below 10 is padded with a space and the text ends
    // in a line break. The replacement therefore puts the line break back.
    const std::regex stamp("[A-Z][a-z]{2} [A-Z][a-z]{2} [ 123]\\d \\d{2}:\\d{2}:\\d{2} \\d{4}\n");
    const std::string text = std::regex_replace(logText(), stamp, "<time>\n");
    // Headers are the two bytes 05 10, so 22 bytes of AA fill the frame to 24. A logged frame has
    // no line break of its own; the one opening the next entry ends it. The reply's 01 is logged
    // as 1.
    EXPECT_EQ(text,
              "earlier run\n"
              "\nREVISED DRIVER PROTOCOL\n\n"
              "CComm::Initialise() <time>\n"
              "SPI_GetNumDevices\nSPI_GetDeviceNameLocID\nSPI_OpenEx\nSPI_GetClock\nSPI_InitDevice\nSPI_SetMode\nSuccess\n"
              "\nCComm::WriteBuffer() <time>\n"
              "*** Request Headers           ***  5 10 " + repeat("AA ", 22) +
              "\nCComm::ReadBuffer() <time>\n"
              "Poll:AC 1 FE 3A \n"
              "\nCComm::UnInitialise() <time>\n");
}

TEST_F(CommTest, FilesThatCannotBeOpenedFailInitialise) {
    auto comm = create();
    const std::string missingDir = (dir / "no" / "such").string();
    EXPECT_EQ(comm->Initialise(Bstr(missingDir + "/x.log"), Bstr(""), 0, 0), DISP_E_EXCEPTION);
    EXPECT_EQ(takeError().description, "The log file " + missingDir + "/x.log could not be opened.");
    // Modes 1 and 2 both need the simulation file, while elsewhere mode 0 succeeds with an empty
    // name.
    for (LONG mode : {1, 2}) {
        EXPECT_EQ(comm->Initialise(Bstr(""), Bstr(missingDir + "/x.sim"), mode, 0), DISP_E_EXCEPTION);
        EXPECT_EQ(takeError().description, "The simulation file " + missingDir + "/x.sim could not be opened.");
    }
    // Both kinds of file are opened before the first library call, so a bad path leaves the
    // adapter untouched.
    EXPECT_TRUE(calls().empty());
}

TEST_F(CommTest, MissingFtcspiLibraryIsReported) {
    setenv(kFtcspiEnv, "/nonexistent/libFTCSPI.so", 1);
    auto comm = create();
    EXPECT_EQ(initialise(comm.get()), DISP_E_EXCEPTION);
    const std::string text = takeError().description;
    // Only the beginning is compared, since the rest is the loader's own reason and varies between
    // systems.
    EXPECT_EQ(text.rfind("The FTCSPI library /nonexistent/libFTCSPI.so could not be loaded: ", 0), 0u) << text;
}

}  // namespace
}  // namespace kt
