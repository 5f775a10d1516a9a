// The update flow against a simulated meter: the version check on load, the download, the flash
// writer's call and the blocks on the serial link, with every fault that must stop it.
#include <filesystem>

#include <gtest/gtest.h>

#include "download/byte_conversions.h"
#include "download/download_test_fixture.h"
#include "firmware/firmware_settings.h"
#include "firmware/firmware_upload.h"
#include "firmware/update_firmware.h"
#include "support/fake_flash_writer.h"
#include "support/fake_http_client.h"
#include "support/memory_settings_store.h"

namespace jx {
namespace {

namespace fs = std::filesystem;

// The fake client looks answers up by full address, so kList must stay equal to kServer plus the
// path the update appends to it, "/fwversions/version.xml". If the two drift apart, the version
// check finds no answer.
constexpr const char* kServer = "https://fw.example.com";
constexpr const char* kList = "https://fw.example.com/fwversions/version.xml";
constexpr const char* kFile = "https://fw.example.com/files/fw130.hex";

// Both entries leave the minimum empty, so an installed 123 qualifies for either and 130 wins over
// 120. `location` replaces only the address of the 130 entry, the one these tests expect to be
// fetched.
std::string ListFor(const std::string& word, const std::string& location = kFile) {
    return "<firmware><instrument name=\"" + word +
           "\"><version><minimum></minimum><number>120</number>"
           "<location>https://fw.example.com/old.hex</location></version><version><minimum></minimum>"
           "<number>130</number><location>" +
           location + "</location></version></instrument></firmware>";
}

// Runs the window as the user would: loaded, then Update pressed when `press` is set.
class ScriptedFirmwareWindow : public FirmwareWindowRunner {
public:
    // Stands in for the modal window: it returns only when the whole run is over, so the tests
    // read the copies kept here and not the update itself. The hook is set before Load so that
    // changes made while loading are recorded too.
    void ShowModal(FirmwareUpdate& update) override {
        ++shown;
        current = &update;
        update.model.changed = [this, &update] {
            const auto& m = update.model;
            // A value is stored only when it differs from the last one stored. The expected lists
            // therefore describe the steps of the bar, such as 0, 50, 100, and do not depend on
            // how often the model reports a change.
            if (downloadBars.empty() || downloadBars.back() != m.downloadProgressBar)
                downloadBars.push_back(m.downloadProgressBar);
            if (uploadBars.empty() || uploadBars.back() != m.uploadProgressBar)
                uploadBars.push_back(m.uploadProgressBar);
        };
        update.Load();
        afterLoad = update.model;
        // A user cannot press a disabled button, so the click depends on what Load left enabled. A
        // version check that offers nothing thus ends with NotRun even though `press` is true.
        if (press && update.model.cmdGetFirmwareEnabled) update.cmdGetFirmware_Click();
        final = update.model;
        result = update.result();
        // The turn hooks of the Exit tests reach the update through this pointer. It is cleared
        // before the update goes out of reach, and the hooks test it for null before they click.
        current = nullptr;
    }
    bool press = true;
    int shown = 0;
    FirmwareUpdate* current = nullptr;
    FirmwareUpdateModel afterLoad, final;
    UpdateResult result = UpdateResult::NotRun;
    std::vector<int> downloadBars, uploadBars;
};

class FirmwareTest : public test::DownloadTest {
protected:
    // The default is a run that succeeds: a list offering 130 and a file whose Content-Length
    // matches its 34 bytes. Tests overwrite single answers to bring in one fault at a time.
    FirmwareTest() {
        http.responses[kList] = {200, {}, ListFor("solvane")};
        http.responses[kFile] = {200, {{"Content-Length", std::to_string(hexFile.size())}}, hexFile};
        cwd = fs::current_path();
    }
    // Checked after each test of this fixture, failed and cancelled updates included: whatever the
    // update does on its way, the process must end up in the working directory it started from.
    ~FirmwareTest() override { EXPECT_EQ(fs::current_path(), cwd); }

    // `misbehave` is a line of the simulator's fault script. The check on ApplyMisbehaviour makes
    // a mistyped line fail the test; otherwise the meter would behave well and the fault would
    // never be exercised.
    sim::MeterEngine& AttachLinear(int32_t firmware = 123, const std::string& misbehave = "") {
        sim::SimMeter m;
        m.family = sim::Family::Linear;
        m.firmware = firmware;
        if (!misbehave.empty()) {
            EXPECT_TRUE(sim::ApplyMisbehaviour(m.misbehave, misbehave));
        }
        return Attach(m);
    }
    sim::MeterEngine& AttachA8(int32_t product) {
        sim::SimMeter m;
        m.family = sim::Family::A8;
        m.firmware = 123;
        m.product = product;
        return Attach(m);
    }
    FirmwareResult Run() { return UpdateInstrument(fw, runner); }

    // The frames the meter got after identification.
    static std::vector<std::string> FirmwareFrames(const sim::MeterEngine& e) {
        // The second byte of a frame is its command. Keeping only the start and block commands
        // drops the identification traffic, so an empty result means that the update sent the
        // meter nothing. It is static so that tests with their own session can pass their own
        // meter.
        std::vector<std::string> out;
        for (const auto& f : e.frames())
            if (f[1] == kCmdStartFirmware || f[1] == kCmdFirmwareBlock) out.push_back(f);
        return out;
    }
    std::string Warning() const {
        for (const auto& m : prompts.shown)
            if (m.style == MsgExclamation) return m.prompt;
        return "";
    }

    // One data record of four bytes and the end record, 21 + 13 = 34 bytes with the line ends. The
    // fake writer does not derive its image from this text: what goes to the meter is set
    // separately in writer.image.
    std::string hexFile = ":0400000001020304F2\r\n:00000001FF\r\n";
    test::FakeHttpClient http;
    test::FakeFlashWriterLoader writer;
    // Built from http and writer, which are declared above it, and from the members of the base
    // fixture. A test may still change a field before Run, as the one with the plain http server
    // does.
    FirmwareServices fw{state, link, prompts, http, writer, progress, host, window, kServer};
    ScriptedFirmwareWindow runner;
    fs::path cwd;
};

TEST_F(FirmwareTest, LinearMeterTakesTwoBlocksAndTheClosingCrc) {
    sim::MeterEngine& meter = AttachLinear(123);
    std::string image;
    // 272 bytes are exactly two blocks of 136. The step of 7 gives 256 different values before the
    // pattern repeats, so the second block starts with 184 (136 * 7 modulo 256) and not with 0,
    // and swapped or repeated blocks would show.
    for (int i = 0; i < 272; ++i) image += static_cast<char>(i * 7);
    writer.image = image;
    // The top bit is set, so the number is negative as an int32_t. It has to reach the meter with
    // its bits unchanged, which the check of firmwareClosingCrc further down confirms.
    writer.number = static_cast<int32_t>(0xCAFEF00Du);
    const FirmwareResult result = Run();
    EXPECT_EQ(result.outcome, FirmwareOutcome::Updated);
    EXPECT_EQ(result.message, kUpdateComplete);

    ASSERT_EQ(runner.shown, 1);
    // The installed version is shown as the meter reports it, 123, while the version on offer goes
    // through FormatVersion and 130 becomes 1.3.
    EXPECT_EQ(runner.afterLoad.mainMessageLabel, "Your instrument has firmware version 123");
    EXPECT_EQ(runner.afterLoad.updateNotificationLabel,
              "A newer firmware version exists than is currently installed and will be updated to 1.3");
    EXPECT_TRUE(runner.afterLoad.cmdGetFirmwareEnabled);
    EXPECT_EQ(runner.result, UpdateResult::Complete);
    EXPECT_EQ(runner.final.firmwareUpdateLabel, "Firmware update complete. Please restart instrument.");
    EXPECT_EQ(runner.final.uploadProgressBar, 100);
    EXPECT_FALSE(runner.final.cmdGetFirmwareEnabled);
    EXPECT_EQ(runner.final.downloadProgressLabel, "Downloaded 100%");
    // The bar moves once per data block: 136 of 272 bytes is 50, then 100. The closing block adds
    // no step of its own.
    EXPECT_EQ(runner.uploadBars, (std::vector<int>{0, 50, 100}));

    // The file was fetched whole with a Range header free of line breaks.
    ASSERT_EQ(http.requests.size(), 2u);
    EXPECT_EQ(http.requests[1].url, kFile);
    EXPECT_EQ(http.requests[1].headers, (HttpHeaders{{"Range", "bytes=0-"}}));
    ASSERT_EQ(writer.calls.size(), 1u);
    EXPECT_EQ(writer.calls[0].routine, "WriteFileFunction");
    // The bytes and the folder's permissions must be noted during the writer's call, because the
    // update removes the folder before Run returns and nothing is left to look at here.
    EXPECT_EQ(writer.calls[0].sourceBytes, hexFile);
    EXPECT_EQ(fs::path(writer.calls[0].source).filename(), "firmware_update");
    EXPECT_EQ(fs::path(writer.calls[0].target).filename(), "NewFile.txt");
    // A folder of the update's own, for this user alone, gone afterwards with both files.
    EXPECT_EQ(writer.calls[0].folderPerms, fs::perms::owner_all);
    EXPECT_FALSE(fs::exists(fs::path(writer.calls[0].source).parent_path()));

    const auto frames = FirmwareFrames(meter);
    ASSERT_EQ(frames.size(), 4u);
    EXPECT_EQ(frames[0], MakeFrame(kCmdStartFirmware));
    EXPECT_EQ(frames[1], MakeFrame(kCmdFirmwareBlock, image.substr(0, 136)));
    EXPECT_EQ(frames[2], MakeFrame(kCmdFirmwareBlock, image.substr(136)));
    // The closing block travels under the same command as the data blocks, so its place as the
    // last frame matters. It carries 4096, 4 and the writer's number, in that order.
    EXPECT_EQ(frames[3], MakeFrame(kCmdFirmwareBlock, LongToBytes(4096) + LongToBytes(4) + LongToBytes(writer.number)));
    EXPECT_EQ(meter.firmwareImage(), image);
    EXPECT_EQ(meter.firmwareClosingCrc(), 0xCAFEF00Du);
    EXPECT_EQ(port.settings(), "115200,N,8,1");
    // After a success the port stays open. The tests that break off in the middle of the blocks
    // expect it closed.
    EXPECT_TRUE(port.PortOpen());
    EXPECT_TRUE(prompts.shown.empty());
    // The entry points were off for the whole conversation.
    EXPECT_EQ(host.entryPointsEnabled, (std::vector<bool>{false, true}));
}

TEST_F(FirmwareTest, ImageOf137BytesIsOneFullBlockAndOneByte) {
    sim::MeterEngine& meter = AttachLinear();
    writer.image = std::string(137, 'a');
    Run();
    const auto frames = FirmwareFrames(meter);
    ASSERT_EQ(frames.size(), 4u);
    // The third byte of a block frame is the length of its data. 136 does not fit a signed char
    // and would compare as -120 without the cast.
    EXPECT_EQ(static_cast<unsigned char>(frames[1][2]), 136);
    EXPECT_EQ(frames[2], MakeFrame(kCmdFirmwareBlock, "a"));
    // 136 of 137 bytes is 99.3 percent, cut to 99. The last block holds a single byte, and the bar
    // must still end at 100 and not run past it.
    EXPECT_EQ(runner.uploadBars, (std::vector<int>{0, 99, 100}));
    // The arguments are the image size and the offset of the block, and the result counts that
    // block as sent: (0 + 136) / 272 is 50, (136 + 136) / 272 is 100, and (408 + 136) / 1000 is
    // 54.4, cut to 54.
    EXPECT_EQ(BlockProgress(272, 0), 50);
    EXPECT_EQ(BlockProgress(272, 136), 100);
    EXPECT_EQ(BlockProgress(1000, 408), 54);
}

TEST_F(FirmwareTest, ProductStar142IsMardelWithTheA8RoutineAndByteArrays) {
    sim::MeterEngine& meter = AttachA8(142);
    // The list spells the name with a capital while the device word for product *142 is "mardel",
    // so this run also depends on names being compared without regard to case.
    http.responses[kList].body = ListFor("Mardel");
    writer.image = std::string(300, 'q');
    Run();
    EXPECT_EQ(runner.result, UpdateResult::Complete);
    ASSERT_EQ(writer.calls.size(), 1u);
    EXPECT_EQ(writer.calls[0].routine, "WriteFileQuadrix");
    EXPECT_EQ(port.inputMode(), SerialPort::InputMode::Binary);
    // No closing block for the A(8) family.
    const auto frames = FirmwareFrames(meter);
    // The start frame and three blocks, as 300 = 136 + 136 + 28. A fifth frame would mean that the
    // closing block of the linear family had been sent here too.
    ASSERT_EQ(frames.size(), 4u);
    EXPECT_EQ(frames[3], MakeFrame(kCmdFirmwareBlock, std::string(28, 'q')));
    EXPECT_EQ(meter.firmwareImage(), *writer.image);
}

TEST_F(FirmwareTest, WithoutContentLengthTheDownloadBarStaysAtZero) {
    AttachLinear();
    // A missing length is no fault. There is no total to take a percentage of, so the bar and its
    // label stay at 0 while the body, 5034 bytes in pieces of 700, still has to arrive whole.
    http.responses[kFile].headers.clear();
    http.responses[kFile].body = hexFile + std::string(5000, '\n');
    http.responses[kFile].bytesPerTurn = 700;
    Run();
    EXPECT_EQ(runner.result, UpdateResult::Complete);
    EXPECT_EQ(runner.downloadBars, (std::vector<int>{0}));
    EXPECT_EQ(runner.final.downloadProgressLabel, "Downloaded 0%");
    EXPECT_EQ(writer.calls.at(0).sourceBytes, http.responses[kFile].body);
}

TEST_F(FirmwareTest, BodyIsReadToItsLastByte) {
    AttachLinear();
    // 1024 + 1: the last chunk is a single byte.
    const std::string body = std::string(1024, '#') + "!";
    // Status 206 counts as success just as 200 does, since the request carries a Range header and
    // a server may answer it with partial content.
    http.responses[kFile] = {206, {{"Content-Length", "1025"}}, body, 1025};
    Run();
    EXPECT_EQ(runner.result, UpdateResult::Complete);
    EXPECT_EQ(writer.calls.at(0).sourceBytes, body);
}

TEST_F(FirmwareTest, DownloadFaultsSendNothingToTheMeter) {
    struct Case {
        const char* what;
        test::FakeResponse response;
        const char* message;
    };
    const std::string len = std::to_string(hexFile.size());
    // Each message is a part of the warning's text. The two length cases use the 34-byte file
    // against a stated 500 and 10. The cut connection states no length, so only the transport
    // error can reveal that 9 bytes are not the whole file.
    const Case cases[] = {
        {"not found", {404, {}, "<html>Not Found</html>"}, "status 404"},
        {"redirected elsewhere", {302, {}, ""}, "status 302"},
        {"shorter than its length", {200, {{"Content-Length", "500"}}, hexFile}, "incomplete: 34 of 500 bytes"},
        {"longer than its length", {200, {{"Content-Length", "10"}}, hexFile}, "longer than its Content-Length"},
        {"connection cut",
         {200, {}, hexFile.substr(0, 9), 4096, "Remote host closed the connection"},
         "Remote host closed the connection"},
        {"empty", {200, {{"Content-Length", "0"}}, ""}, "is empty"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh session, client and writer for each case: frames, warnings or writer calls left
        // over from one fault must not decide the checks of the next.
        test::DownloadSession session;
        session.state.prefs.UsePort = 1;
        sim::SimMeter m;
        m.family = sim::Family::Linear;
        m.firmware = 123;
        sim::MeterEngine& meter = session.Attach(m);
        test::FakeHttpClient client;
        client.responses[kList] = {200, {}, ListFor("solvane")};
        client.responses[kFile] = c.response;
        test::FakeFlashWriterLoader flash;
        FirmwareServices sessionServices{session.state,    session.link, session.prompts, client, flash,
                                  session.progress, session.host, session.window,  kServer};
        session.prompts.ExpectMsgBox(c.message);
        ScriptedFirmwareWindow w;
        UpdateInstrument(sessionServices, w);
        EXPECT_EQ(w.result, UpdateResult::Failed);
        // The text tells the user that the meter was left alone. It holds because the download
        // ends before the writer is called and before the start frame is sent, as the next two
        // checks confirm.
        EXPECT_EQ(w.final.firmwareUpdateLabel, kUpdateFailedUntouched);
        EXPECT_TRUE(flash.calls.empty());
        EXPECT_TRUE(FirmwareFrames(meter).empty());
        // Fails when the expected box never appeared, so a fault that stops the update without
        // telling the user does not pass.
        session.prompts.VerifyAllAsked();
        EXPECT_EQ(session.prompts.shown.at(0).style, MsgExclamation);
    }
}

TEST_F(FirmwareTest, PlainHttpFirmwareAddressIsRefused) {
    sim::MeterEngine& meter = AttachLinear();
    http.responses[kList].body = ListFor("solvane", "http://fw.example.com/files/fw130.hex");
    prompts.ExpectMsgBox("not an https address");
    Run();
    EXPECT_EQ(runner.result, UpdateResult::Failed);
    // The one request is the version list. The list itself came over https, yet the address it
    // names is checked again before anything is fetched from it.
    EXPECT_EQ(http.requests.size(), 1u);
    EXPECT_TRUE(FirmwareFrames(meter).empty());
}

TEST_F(FirmwareTest, MeterSilentInTheMiddleStopsTheBlocksAndClosesThePort) {
    // The meter falls silent at the second block. 400 bytes make three blocks (136 + 136 + 128),
    // so one would still be due and the message can name block 2 of 3.
    sim::MeterEngine& meter = AttachLinear(123, "firmware-stop 2");
    writer.image = std::string(400, 'z');
    prompts.ExpectMsgBox("The instrument did not take block 2 of 3 (ERROR - TIMED OUT).");
    const FirmwareResult result = Run();
    EXPECT_EQ(result.outcome, FirmwareOutcome::Failed);
    // The start frame and a block have already gone out, so the outcome needs the text for a meter
    // that was touched, unlike the faults found before the start frame.
    EXPECT_EQ(result.message, kUpdateFailedTouched);
    EXPECT_EQ(runner.result, UpdateResult::Failed);
    EXPECT_EQ(runner.final.firmwareUpdateLabel, kUpdateFailedTouched);
    EXPECT_NE(runner.final.firmwareUpdateLabel, kUpdateComplete);
    // Start and two blocks; neither the third block nor the closing block.
    EXPECT_EQ(FirmwareFrames(meter).size(), 3u);
    EXPECT_FALSE(meter.firmwareClosed());
    EXPECT_FALSE(port.PortOpen());
    EXPECT_FALSE(fs::exists(fs::path(writer.calls.at(0).source).parent_path()));
}

TEST_F(FirmwareTest, FlashWriterFaultsLeaveTheMeterUntouched) {
    struct Case {
        const char* what;
        bool loads;
        std::optional<std::string> image;
        const char* message;
    };
    // The library case has a usable image, so only the failed load can stop it. The other two
    // differ in the file: nullopt means that the writer leaves none, an empty string that it
    // leaves one without bytes.
    const Case cases[] = {
        {"library missing", false, std::string(10, 'x'), "48: Cannot load /opt/jentrix/libRomwriter.so"},
        {"no image written", true, std::nullopt,
         "-4: The flash writer made no image: the firmware file has no end record"},
        {"empty image", true, std::string(), "File was created but not populated in Romwriter"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::DownloadSession session;
        sim::SimMeter m;
        m.family = sim::Family::Linear;
        m.firmware = 123;
        sim::MeterEngine& meter = session.Attach(m);
        test::FakeHttpClient client;
        // Takes over the fixture's good list and file, so the download succeeds and the flow gets
        // as far as the flash writer.
        client.responses = http.responses;
        test::FakeFlashWriterLoader flash;
        flash.loads = c.loads;
        flash.image = c.image;
        FirmwareServices sessionServices{session.state,    session.link, session.prompts, client, flash,
                                  session.progress, session.host, session.window,  kServer};
        session.prompts.ExpectMsgBox(c.message);
        ScriptedFirmwareWindow w;
        UpdateInstrument(sessionServices, w);
        EXPECT_EQ(w.result, UpdateResult::Failed);
        EXPECT_EQ(w.final.firmwareUpdateLabel, kUpdateFailedUntouched);
        EXPECT_TRUE(FirmwareFrames(meter).empty());
        session.prompts.VerifyAllAsked();
        // The private folder must be gone after a failure too. If the writer was never called,
        // there is no path to look at and the loop checks nothing.
        for (const auto& call : flash.calls) EXPECT_FALSE(fs::exists(fs::path(call.source).parent_path()));
    }
}

TEST_F(FirmwareTest, ExitDuringTheDownloadAbortsItQuietly) {
    sim::MeterEngine& meter = AttachLinear();
    // The answer never finishes, so the run can end only through Exit. At 8 bytes a turn the 34
    // bytes need five turns, and the hook waits for the second request, the file, before it
    // clicks.
    http.responses[kFile].hang = true;
    http.responses[kFile].bytesPerTurn = 8;
    http.onTurn = [this] {
        if (http.requests.size() == 2 && http.turns > 8 && runner.current) runner.current->cmdExit_Click();
    };
    Run();
    EXPECT_TRUE(http.aborted);
    EXPECT_EQ(runner.result, UpdateResult::Cancelled);
    EXPECT_NE(runner.final.firmwareUpdateLabel, kUpdateComplete);
    EXPECT_TRUE(runner.final.closed);
    EXPECT_TRUE(writer.calls.empty());
    EXPECT_TRUE(FirmwareFrames(meter).empty());
    EXPECT_TRUE(prompts.shown.empty());
}

TEST_F(FirmwareTest, ExitDuringTheBlocksStopsAtTheNextBlock) {
    sim::MeterEngine& meter = AttachLinear();
    writer.image = std::string(136 * 5, 'k');
    clock.onTurn = [&] {
        // Three frames are the start and two blocks, so Exit falls in the middle of the five
        // blocks of this image. The test of `closed` keeps later turns from clicking again.
        if (runner.current && !runner.current->model.closed && FirmwareFrames(meter).size() == 3)
            runner.current->cmdExit_Click();
    };
    Run();
    EXPECT_EQ(runner.result, UpdateResult::Cancelled);
    // Leaving here is the user's choice, so the result is Cancelled and no box appears. The label
    // still has to say that the meter was touched, because only part of the image reached it.
    EXPECT_EQ(runner.final.firmwareUpdateLabel, kUpdateFailedTouched);
    EXPECT_EQ(FirmwareFrames(meter).size(), 3u);
    EXPECT_FALSE(meter.firmwareClosed());
    EXPECT_FALSE(port.PortOpen());
    EXPECT_TRUE(prompts.shown.empty());
}

TEST_F(FirmwareTest, VersionCheckOutcomesLeaveUpdateDisabled) {
    struct Case {
        const char* what;
        std::optional<test::FakeResponse> list;
        const char* notification;
    };
    // nullopt registers no answer at all, which the client reports as an unknown host. Status 0
    // with an error text is a connection that failed before any HTTP answer. The remaining cases
    // get an answer whose content offers no update.
    const Case cases[] = {
        {"server unreachable", std::nullopt,
         "Please make sure that you are connected to the internet.\nHost not found"},
        {"certificate refused",
         test::FakeResponse{0, {}, "", 4096, "SSL handshake failed: The issuer certificate could not be found"},
         "Please make sure that you are connected to the internet.\nSSL handshake failed"},
        {"list missing", test::FakeResponse{404, {}, "nope"},
         "Please make sure that you are connected to the internet.\nThe firmware server answered status 404"},
        {"not XML", test::FakeResponse{200, {}, "<html><p>portal"},
         "Please make sure that you are connected to the internet.\nThe version list is not XML"},
        {"no root", test::FakeResponse{200, {}, "  "},
         "Could not find firmware update file.  Please contact your supplier."},
        {"no entry", test::FakeResponse{200, {}, ListFor("quadrix")},
         "Could not find latest firmware for your device."},
        {"latest", test::FakeResponse{200, {}, ListFor("solvane")},
         "The currently installed firmare is the latest version."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::DownloadSession session;
        sim::SimMeter m;
        m.family = sim::Family::Linear;
        // The case is picked by its text, so renaming "latest" would give that meter 123 and turn
        // the case into an ordinary update.
        m.firmware = std::string(c.what) == "latest" ? 130 : 123;
        sim::MeterEngine& meter = session.Attach(m);
        test::FakeHttpClient client;
        if (c.list) client.responses[kList] = *c.list;
        test::FakeFlashWriterLoader flash;
        FirmwareServices sessionServices{session.state,    session.link, session.prompts, client, flash,
                                  session.progress, session.host, session.window,  kServer};
        ScriptedFirmwareWindow w;
        UpdateInstrument(sessionServices, w);
        // The notification is compared only up to the length of the expected text, because errors
        // from the network or the parser may add details after it.
        EXPECT_EQ(w.afterLoad.updateNotificationLabel.substr(0, std::string(c.notification).size()), c.notification);
        EXPECT_FALSE(w.final.cmdGetFirmwareEnabled);
        EXPECT_EQ(w.result, UpdateResult::NotRun);
        // The list is asked for once: a failed check is not repeated, and without a newer version
        // no file is requested.
        EXPECT_EQ(client.requests.size(), 1u);
        EXPECT_TRUE(FirmwareFrames(meter).empty());
    }
}

TEST_F(FirmwareTest, ServerThatIsNotHttpsIsNotAsked) {
    AttachLinear();
    fw.server = "http://fw.example.com";
    runner.press = false;
    EXPECT_EQ(Run().outcome, FirmwareOutcome::Checked);
    EXPECT_TRUE(http.requests.empty());
    // The refusal appears in the window's notification, not in a message box, and the run counts
    // as Checked and not as Failed.
    EXPECT_NE(runner.afterLoad.updateNotificationLabel.find("not an https address"), std::string::npos);
}

TEST_F(FirmwareTest, MenuEntryWithoutAMeterShowsTheDownloadsMessage) {
    state.edition.AppTitle = "Hexamon";
    prompts.ExpectMsgBox(
        "Hexamon failed to connect to your instrument.  Please ensure your download cable is connected and try again.");
    port.AddEmptyPort(2);
    std::vector<std::string> texts;
    // Notes the progress text once per change. The single entry expected below means that the scan
    // named COM2, the only port added, and showed nothing else on the way.
    clock.onTurn = [&] {
        if (texts.empty() || texts.back() != progress.progressLabel()) texts.push_back(progress.progressLabel());
    };
    EXPECT_EQ(Run().outcome, FirmwareOutcome::NoMeter);
    EXPECT_EQ(runner.shown, 0);
    EXPECT_TRUE(http.requests.empty());
    EXPECT_EQ(texts, std::vector<std::string>{"Identifying Instrument. (COM2)"}) << "the scan names the port it tries";
}

TEST(FirmwareSettings, ServerAndAuthoritiesFromTheSettingsSection) {
    test::MemorySettingsStore store;
    // With nothing stored the built-in server address applies. Values saved later under the same
    // application name and section replace it, and a port number in the address is kept.
    EXPECT_EQ(ReadFirmwareSettings(store, "Hexamon").server, "https://firmware.example.com");
    EXPECT_EQ(ReadFirmwareSettings(store, "Hexamon").caCertificates, "");
    store.SaveSetting("Hexamon", "Settings", "FirmwareServer", "https://fw.corp.example:8443");
    store.SaveSetting("Hexamon", "Settings", "FirmwareCaCertificates", "/etc/corp-ca.pem");
    const FirmwareSettings s = ReadFirmwareSettings(store, "Hexamon");
    EXPECT_EQ(s.server, "https://fw.corp.example:8443");
    EXPECT_EQ(s.caCertificates, "/etc/corp-ca.pem");
}

TEST_F(FirmwareTest, NoSecondConversationWhileOneRuns) {
    AttachLinear();
    // The flag belongs to the download's state, so an update also gives way to a running download.
    // It is tested before the window opens, hence no window is shown.
    state.download.bConversationActive = true;
    EXPECT_EQ(Run().outcome, FirmwareOutcome::Busy);
    EXPECT_EQ(runner.shown, 0);
}

}  // namespace
}  // namespace jx
