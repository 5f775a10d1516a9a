// The firmware update as a user runs it: a local HTTPS server with a certificate made for the run,
// meter-sim on a pseudo-terminal, jentrix-cli with the real adapters and libRomwriter.
#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include <gtest/gtest.h>

#include <QCoreApplication>

#include "cli_run.h"
#include "qt_platform/qt_http_client.h"
#include "sim_process.h"
#include "support/intel_hex_builder.h"

namespace jx {
namespace {

namespace fs = std::filesystem;

// A file that cannot be opened gives an empty string, the same as an empty file. Tests that care
// about absence therefore ask fs::exists, and a comparison of two contents needs to know that at
// least one is not empty.
std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// True only for exit status 0. Steps joined with && stop at the first that fails, so one result
// covers the whole chain.
bool Sh(const std::string& command) { return std::system((command + " >/dev/null 2>&1").c_str()) == 0; }

// What libRomwriter makes of a file, asked directly.
std::pair<std::string, uint32_t> FlashWriterImage(const fs::path& hex, const fs::path& dir,
                                                  const char* routine = "WriteFileFunction") {
    // RTLD_NOW resolves the library's symbols while loading, so an unresolved function shows up
    // here and not in the middle of a call. RTLD_LOCAL keeps its names from serving other
    // libraries.
    void* lib = dlopen(ROMWRITER_PATH, RTLD_NOW | RTLD_LOCAL);
    EXPECT_NE(lib, nullptr);
    // ASSERT cannot be used in a function that returns a value, so the failure is recorded above
    // and an empty image with a CRC of 0 goes back.
    if (!lib) return {};
    // dlsym gives an untyped address. This signature must agree with the exported routine, since
    // neither compiler nor loader can check it.
    const auto write = reinterpret_cast<int32_t (*)(const char*, const char*)>(dlsym(lib, routine));
    const fs::path target = dir / "expected.img";
    // The routine returns its CRC as a signed number. Converted, -1 becomes 4294967295, the
    // unsigned decimal form that the meter's closing record is compared with.
    const auto crc = static_cast<uint32_t>(write(hex.c_str(), target.c_str()));
    dlclose(lib);
    return {ReadAll(target), crc};
}

// Each test gets its own instance, and with it a fresh directory, newly made certificates and a
// server of its own, so a test may overwrite the version list freely. Only the process environment
// carries over from one test to the next.
class FirmwareE2eTest : public ::testing::Test {
protected:
    // The order matters: the server needs its certificate and key, and WriteList needs the address
    // that ServerStart finds out. After a fatal failure here, including one inside ServerStart,
    // GoogleTest skips the test body but still calls TearDown.
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("jentrix-fw-e2e-" + std::to_string(getpid()));
        // An interrupted run may have left a directory under the same process id, and an old
        // received.img in it would upset the checks for an untouched meter.
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "root/fwversions");
        fs::create_directories(dir_ / "root/fw");
        fs::create_directories(dir_ / "config");
        const std::string d = dir_.string();
        // An authority of our own, a server certificate it signs for 127.0.0.1, and a stranger's authority.
        ASSERT_TRUE(Sh("cd " + d +
                       " && openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=TestCA"
                       " -keyout ca.key -out ca.pem"
                       " && openssl req -newkey rsa:2048 -nodes -subj /CN=127.0.0.1 -keyout server.key -out server.csr"
                       " && printf 'subjectAltName=IP:127.0.0.1\\n' > san.ext"
                       " && openssl x509 -req -in server.csr -CA ca.pem -CAkey ca.key -CAcreateserial -days 2"
                       " -extfile san.ext -out server.pem"
                       " && openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=OtherCA"
                       " -keyout other.key -out other.pem"));
        ServerStart();
        // This is the hex text of a 1000-byte image. The text itself is longer than the image, and
        // it is the text that the server sends.
        hex_ = test::HexFirmware(1000);
        std::ofstream(dir_ / "root/fw/solvane300.hex", std::ios::binary) << hex_;
        WriteList("solvane", "/fw/solvane300.hex");
        // No settings of the user's: the server and authorities come from the command line.
        setenv("XDG_CONFIG_HOME", (dir_ / "config").c_str(), 1);
        // The environment outlasts a single test. The test of a flash writer that cannot be loaded
        // sets this variable, so it is cleared again before each test, whatever their order.
        unsetenv("JENTRIX_ROMWRITER");
    }
    void TearDown() override {
        // The process id stays -1 if the server was never started, and kill with -1 would signal
        // every process the user is allowed to signal.
        if (server_ > 0) {
            kill(server_, SIGTERM);
            // Waiting reaps the child and makes sure it no longer writes its logs while the
            // directory is being removed.
            waitpid(server_, nullptr, 0);
        }
        fs::remove_all(dir_);
    }

    void ServerStart() {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const std::string d = dir_.string();
        // Refused handshakes make the server print tracebacks; they belong in its own log.
        const int errors = open((d + "/server.err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        server_ = sim::Spawn({"/usr/bin/python3", HTTPS_SERVER_PATH, "--root", d + "/root", "--cert", d + "/server.pem",
                              "--key", d + "/server.key", "--log", d + "/requests.log"},
                             fds[1], errors);
        // The parent's copy of the write end has to go before reading. While it is open the pipe
        // never reports its end, and a server that died without printing would leave the loop
        // below waiting forever.
        close(fds[1]);
        close(errors);
        std::string line;
        char c;
        while (read(fds[0], &c, 1) == 1 && c != '\n') line += c;
        // The server's standard output has no reader from here on, so only that first line can be
        // used to pass something to the test.
        close(fds[0]);
        ASSERT_FALSE(line.empty()) << "the HTTPS server did not start";
        base_ = "https://127.0.0.1:" + line;
    }
    void WriteList(const std::string& word, const std::string& path, int number = 300) {
        // The list offers 250 without a minimum and the given number with a minimum of 200. SetUp
        // creates no old.hex, so a run that picked the 250 entry would fail to download. The
        // stream is a temporary, closed at the end of the statement, so the list is complete
        // before the program starts.
        std::ofstream(dir_ / "root/fwversions/version.xml")
            << "<?xml version=\"1.0\"?>\n<firmware>\n  <instrument name=\"" << word << "\">\n"
            << "    <version><minimum></minimum><number>250</number><location>" << base_
            << "/fw/old.hex</location></version>\n"
            << "    <version><minimum>200</minimum><number>" << number << "</number><location>" << base_ << path
            << "</location></version>\n  </instrument>\n</firmware>\n";
    }
    e2e::CliRun Firmware(const std::string& device, const std::vector<std::string>& extra = {},
                            const std::string& ca = "ca.pem") {
        std::vector<std::string> args{"firmware", "--port", device, "--server", base_, "--ca", (dir_ / ca).string()};
        args.insert(args.end(), extra.begin(), extra.end());
        return e2e::RunCli(args);
    }
    std::vector<std::string> SimArgs(const std::vector<std::string>& extra = {}) const {
        std::vector<std::string> a{"--firmware-out", (dir_ / "received.img").string()};
        a.insert(a.end(), extra.begin(), extra.end());
        return a;
    }
    // The meter received no image, and nothing told it an image is complete.
    void ExpectMeterUntouched() const {
        EXPECT_FALSE(fs::exists(dir_ / "received.img"));
        EXPECT_FALSE(fs::exists(dir_ / "received.img.closing"));
    }
    static std::string Example(const std::string& name) { return std::string(METER_SIM_EXAMPLES) + "/" + name; }

    fs::path dir_;
    pid_t server_ = -1;
    // Scheme, host and port without a closing slash; paths added to it begin with one.
    std::string base_;
    std::string hex_;
};

// The whole output is compared, so any additional progress line would fail the test. The list's
// 300 is shown to the user as 3, just as 400 is shown as 4 for the A(8) meter.
TEST_F(FirmwareE2eTest, CheckOnlyPrintsTheOutcome) {
    sim::MeterSimProcess sim(METER_SIM_PATH, Example("linear_hav.txt"), SimArgs());
    const auto r = Firmware(sim.device(), {"--check"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "A newer firmware version exists than is currently installed and will be updated to 3\n");
    ExpectMeterUntouched();
}

TEST_F(FirmwareE2eTest, LinearMeterReceivesTheFlashWritersImageAndItsCrc) {
    {
        sim::MeterSimProcess sim(METER_SIM_PATH, Example("linear_hav.txt"), SimArgs());
        const auto r = Firmware(sim.device());
        ASSERT_EQ(r.status, 0) << r.err << r.out;
        EXPECT_NE(r.out.find("Downloaded 100%"), std::string::npos) << r.out;
        EXPECT_NE(r.out.find("Flashed 100%"), std::string::npos) << r.out;
        EXPECT_NE(r.out.find("Firmware update complete. Please restart instrument."), std::string::npos);
    }  // the simulator has written all it received once it is stopped
    const auto [image, crc] = FlashWriterImage(dir_ / "root/fw/solvane300.hex", dir_);
    // The size guards the comparison that follows: a library that failed to load and an image
    // never received would both read as empty strings and so count as equal.
    ASSERT_EQ(image.size(), 1000u);
    EXPECT_EQ(ReadAll(dir_ / "received.img"), image);
    EXPECT_EQ(ReadAll(dir_ / "received.img.closing"), "4096 4 " + std::to_string(crc) + " ok\n");
    const std::string log = ReadAll(dir_ / "requests.log");
    // The newline in the searched text pins down the end of the log line: the list is requested
    // with no range at all, the firmware file with an open range from byte 0.
    EXPECT_NE(log.find("GET /fwversions/version.xml Range=\n"), std::string::npos) << log;
    EXPECT_NE(log.find("GET /fw/solvane300.hex Range=bytes=0-\n"), std::string::npos) << log;
}

// The list has to offer more than the meter's 312, and the 300 written by SetUp would not be an
// update. The expected image comes from the library's Quadrix routine instead of its default one.
TEST_F(FirmwareE2eTest, A8MeterReceivesTheImageInByteArraysWithoutClosingBlock) {
    // The example A(8) meter reports product 143 and firmware 312.
    WriteList("Quadrix", "/fw/solvane300.hex", 400);
    {
        sim::MeterSimProcess sim(METER_SIM_PATH, Example("a8_meter.txt"), SimArgs());
        const auto r = Firmware(sim.device());
        ASSERT_EQ(r.status, 0) << r.err << r.out;
        EXPECT_NE(r.out.find("will be updated to 4\n"), std::string::npos) << r.out;
    }
    const auto [image, crc] = FlashWriterImage(dir_ / "root/fw/solvane300.hex", dir_, "WriteFileQuadrix");
    EXPECT_EQ(ReadAll(dir_ / "received.img"), image);
    EXPECT_FALSE(fs::exists(dir_ / "received.img.closing"));
}

// other.pem is a valid authority, merely not the one that signed the server's certificate. The
// failure therefore comes from checking the certificate, which the search for "SSL" tells apart
// from a server that cannot be reached.
TEST_F(FirmwareE2eTest, ServerCertificateNotTrusted) {
    sim::MeterSimProcess sim(METER_SIM_PATH, Example("linear_hav.txt"), SimArgs());
    const auto r = Firmware(sim.device(), {}, "other.pem");
    EXPECT_EQ(r.status, 2) << r.err;
    EXPECT_NE(r.err.find("Please make sure that you are connected to the internet."), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("SSL"), std::string::npos) << r.err;
    ExpectMeterUntouched();
}

// The version list is good in both cases and only the firmware file fails. The meter must stay
// untouched even when part of the file has arrived, so no block may be sent before the download is
// whole.
TEST_F(FirmwareE2eTest, DownloadFaults) {
    const std::pair<const char*, const char*> cases[] = {
        {"/fw/missing.hex", "status 404"},
        {"/cut/fw/solvane300.hex", "could not be downloaded"},
    };
    for (const auto& [path, message] : cases) {
        SCOPED_TRACE(path);
        WriteList("solvane", path);
        sim::MeterSimProcess sim(METER_SIM_PATH, Example("linear_hav.txt"), SimArgs());
        const auto r = Firmware(sim.device());
        EXPECT_EQ(r.status, 2) << r.err;
        EXPECT_NE(r.err.find(message), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("The instrument still holds its old firmware."), std::string::npos) << r.err;
        EXPECT_EQ(r.out.find("complete"), std::string::npos) << r.out;
        ExpectMeterUntouched();
    }
}

TEST_F(FirmwareE2eTest, AServerThatStopsSendingIsNamedWithoutQtNoise) {
    int argc = 1;
    char name[] = "firmware_e2e_test";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);
    // A message handler is a plain function pointer, so the lambda cannot capture; a static
    // variable is within its reach without that.
    static std::vector<std::string> messages;
    const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext&, const QString& text) { messages.push_back(text.toStdString()); });
    QtHttpClient http((dir_ / "ca.pem").string(), 1000);
    const auto transfer = http.Get(base_ + "/stall/fw/solvane300.hex", {});
    std::string body;
    // The turn limit keeps a transfer that never finishes from hanging the test. 200 waits of 100
    // ms come to 20 s, well beyond the client's limit of 1 s without data.
    for (int turn = 0; turn < 200 && !transfer->Finished(); ++turn) {
        transfer->Wait(100);
        body += transfer->ReadChunk(1024);
    }
    // The loop ends as soon as the transfer is finished, even if bytes are still unread, so one
    // more chunk is taken.
    body += transfer->ReadChunk(1024);
    // The earlier handler is put back before the checks, so that nothing logged later lands in the
    // list.
    qInstallMessageHandler(previous);
    EXPECT_TRUE(transfer->Finished());
    EXPECT_EQ(transfer->Error(), "The server stopped sending: nothing arrived for 1 s");
    EXPECT_LE(body.size(), hex_.size() / 2);
    // The streamed text is evaluated only when the check fails, so front() is not called on an
    // empty vector.
    EXPECT_TRUE(messages.empty()) << messages.front();
}

// The lists are written directly because WriteList can only produce well-formed ones. In the
// second, the sole instrument has another name than the meter's "solvane". In the third, the
// number has 20 digits and exceeds even an unsigned 64-bit integer, so it must be reported and not
// wrapped into some smaller version.
TEST_F(FirmwareE2eTest, VersionListFaults) {
    const std::pair<const char*, const char*> cases[] = {
        {"<html><body>Please sign in", "The version list is not XML"},
        {"<firmware><instrument name=\"quadrix\"/></firmware>", "Could not find latest firmware for your device."},
        {"<firmware><instrument name=\"solvane\"><version><minimum/><number>99999999999999999999</number>"
         "<location>https://127.0.0.1:1/x.hex</location></version></instrument></firmware>",
         "The list's number \"99999999999999999999\" is not a version; its entry was left out."},
    };
    for (const auto& [list, message] : cases) {
        SCOPED_TRACE(message);
        std::ofstream(dir_ / "root/fwversions/version.xml") << list;
        sim::MeterSimProcess sim(METER_SIM_PATH, Example("linear_hav.txt"), SimArgs());
        const auto r = Firmware(sim.device());
        EXPECT_EQ(r.status, 2) << r.err;
        EXPECT_NE(r.err.find(message), std::string::npos) << r.err;
        ExpectMeterUntouched();
    }
}

// Blocks carry 136 bytes, so 1000 bytes need 8: seven full ones make 952 and the last holds 48.
// Falling silent at block 3 leaves two stored, 272 bytes. Since the old firmware is now partly
// replaced, the message asks for another update instead of saying that the old one is still there.
TEST_F(FirmwareE2eTest, MeterSilentInTheMiddleOfTheBlocks) {
    {
        sim::MeterSimProcess sim(METER_SIM_PATH, Example("linear_hav.txt"), SimArgs({"--misbehave", "firmware-stop 3"}));
        const auto r = Firmware(sim.device());
        EXPECT_EQ(r.status, 2) << r.err;
        EXPECT_NE(r.err.find("The instrument did not take block 3 of 8 (ERROR - TIMED OUT)."), std::string::npos)
            << r.err;
        EXPECT_NE(r.err.find("must be updated again"), std::string::npos) << r.err;
    }
    EXPECT_EQ(ReadAll(dir_ / "received.img").size(), 2u * 136u);
    EXPECT_FALSE(fs::exists(dir_ / "received.img.closing"));
}

// The override is set after SetUp has cleared it, and the program started below inherits it. The
// library has to be found missing before the first block goes out, which the untouched meter
// confirms.
TEST_F(FirmwareE2eTest, FlashWriterThatCannotBeLoadedIsReported) {
    setenv("JENTRIX_ROMWRITER", (dir_ / "nowhere/libRomwriter.so").c_str(), 1);
    sim::MeterSimProcess sim(METER_SIM_PATH, Example("linear_hav.txt"), SimArgs());
    const auto r = Firmware(sim.device());
    EXPECT_EQ(r.status, 2) << r.err;
    EXPECT_NE(r.err.find("48: Cannot load the flash writer"), std::string::npos) << r.err;
    // The path asked for, not one of the variants the loader tried.
    EXPECT_NE(r.err.find((dir_ / "nowhere/libRomwriter.so").string() + ": no such file"), std::string::npos) << r.err;
    ExpectMeterUntouched();
}

}  // namespace
}  // namespace jx
