// Meters and lines that send more, or claim more, than a log holds: nothing made up is filed.
#include <climits>

#include "download/download_test_fixture.h"
#include "download/serial_link.h"
#include "files/data_file_io.h"
#include "engine/sim_log.h"
#include "model/folder.h"

namespace jx {
namespace {

struct Family {
    const char* name;
    sim::Family family;
    std::optional<int32_t> product;
    int bodyOffset;
};
const Family kFamilies[] = {
    {"A(8)", sim::Family::A8, 143, 152},
    {"linear", sim::Family::Linear, std::nullopt, 52},
};

sim::SimMeter Meter(const Family& f, int logs, const std::string& misbehave) {
    sim::SimMeter m;
    m.family = f.family;
    m.product = f.product;
    m.model = f.family == sim::Family::A8 ? 3 : 1;
    for (int i = 0; i < logs; ++i) {
        sim::SimLog log(f.family);
        EXPECT_TRUE(log.Set("Model", std::to_string(m.model)));
        EXPECT_TRUE(log.Set("Start", "15/03/24 0" + std::to_string(i + 1) + ":00:00"));
        if (f.family == sim::Family::A8) {
            EXPECT_TRUE(log.Set("EnableTimeInterval", "1"));
            log.samples = 6;  // 1084 body bytes: five chunks
        }
        m.logs.push_back(log);
    }
    if (!misbehave.empty()) {
        EXPECT_TRUE(sim::ApplyMisbehaviour(m.misbehave, misbehave)) << misbehave;
    }
    return m;
}

int LogDataRequests(const sim::MeterEngine& engine) {
    int n = 0;
    for (const auto& frame : engine.frames()) n += frame[1] == '\x04';
    return n;
}

// A stuck wait fails the test instead of hanging it.
void GiveUpAfter(test::DownloadSession& s, int64_t ms) {
    s.clock.onTurn = [&s, ms] {
        if (s.clock.now > ms) s.state.download.bCancelDownload = true;
    };
}

TEST(HostileMeter, RepliesLongerThanAskedForFailTheDownload) {
    for (const Family& f : kFamilies) {
        const bool a8 = f.family == sim::Family::A8;
        struct Case {
            std::string misbehave;
            std::string shown;
        };
        const Case cases[] = {
            // Runs on with the rest of the log and then line noise.
            {"endless-reply", "The meter's reply to log 1 at offset " + std::to_string(f.bodyOffset) +
                                  " was longer than asked for: the line may be noisy. Nothing was saved."},
            // The header claims less than the meter then sends: the last chunk asked for is 45 (A(8)) or
            // 100 bytes, the meter answers with all it holds from there.
            {"claim-length 2 " + std::to_string(f.bodyOffset + (a8 ? 300 : 100)),
             "The meter's reply to log 2 at offset " + std::to_string(f.bodyOffset + (a8 ? 255 : 0)) +
                 " was longer than asked for: the line may be noisy. Nothing was saved."},
        };
        for (const Case& c : cases) {
            test::DownloadSession s;
            s.Attach(Meter(f, 2, c.misbehave));
            GiveUpAfter(s, 60000);
            s.prompts.ExpectMsgBox("Error Downloading Data:\r\n" + c.shown);
            s.Acquire();
            s.prompts.VerifyAllAsked();
            EXPECT_EQ(s.dialog.shown, 0) << f.name << " " << c.misbehave;
            EXPECT_EQ(s.state.workspace.FolderCount(), 0) << f.name << " " << c.misbehave;
            EXPECT_FALSE(s.port.PortOpen());
        }
    }
}

TEST(HostileMeter, ClaimedLengthsAreBounded) {
    for (const Family& f : kFamilies) {
        struct Claim {
            int64_t length;
            const char* why;
        };
        const std::string tooShort = " bytes, too short to hold any data: the line may be noisy. Nothing was saved.";
        const std::string tooLong = " bytes, more than any meter holds: the line may be noisy. Nothing was saved.";
        // Beyond the largest meter's memory, or leaving nothing after the header (down to INT_MIN):
        // refused before a chunk is asked for, and nothing is filed.
        const Claim claims[] = {
            {int64_t{INT_MAX}, tooLong.c_str()},      {kMaxLogLength + 1, tooLong.c_str()},
            {int64_t{INT_MIN}, tooShort.c_str()},     {-1, tooShort.c_str()},
            {0, tooShort.c_str()},                    {f.bodyOffset, tooShort.c_str()},
        };
        for (const Claim& c : claims) {
            test::DownloadSession s;
            auto& engine = s.Attach(Meter(f, 1, "claim-length 1 " + std::to_string(c.length)));
            GiveUpAfter(s, 60000);
            s.prompts.ExpectMsgBox("Error Downloading Data:\r\nLog 1 claims a length of " +
                                   std::to_string(c.length) + c.why);
            s.Acquire();
            s.prompts.VerifyAllAsked();
            EXPECT_EQ(LogDataRequests(engine), 0) << f.name << " " << c.length;
            EXPECT_EQ(s.state.workspace.FolderCount(), 0) << f.name << " " << c.length;
        }
        // Each within bounds, but not together: the logs of one meter share its memory.
        test::DownloadSession s;
        sim::SimMeter meter = Meter(f, 2, "claim-length 2 " + std::to_string(kMaxLogLength - 100));
        const int64_t first = meter.logs[0].Length();
        auto& engine = s.Attach(std::move(meter));
        GiveUpAfter(s, 60000);
        s.prompts.ExpectMsgBox("Error Downloading Data:\r\nLog 2 claims a length of " +
                               std::to_string(kMaxLogLength - 100) + " bytes, more than any meter holds beside the " +
                               std::to_string(first) + " bytes of the logs before it: the line may be noisy. "
                               "Nothing was saved.");
        s.Acquire();
        s.prompts.VerifyAllAsked();
        EXPECT_EQ(LogDataRequests(engine), (first - f.bodyOffset + 254) / 255) << f.name << ": log 1's chunks only";
        EXPECT_EQ(s.state.workspace.FolderCount(), 0) << f.name;
    }
}

TEST(HostileMeter, StartSecondsBeyondAMinuteKeepTheOrderTheSavedFileGivesBack) {
    // The A(8) file keeps hours and minutes only: a meter's second byte of 200 must not order a
    // record after one that starts two minutes later, which a re-read file would put after it.
    const Family& f = kFamilies[0];
    sim::SimMeter m = Meter(f, 3, "");
    ASSERT_TRUE(m.logs[0].Set("Start", "15/03/24 10:02:00"));
    ASSERT_TRUE(m.logs[1].Set("Start", "15/03/24 10:00:200"));
    ASSERT_TRUE(m.logs[2].Set("Start", "15/03/24 10:01:59"));
    test::DownloadSession s;
    s.state.prefs.GroupBy = "Date";
    s.Attach(std::move(m));
    s.Acquire();
    ASSERT_EQ(s.state.workspace.FolderCount(), 1);
    const Folder& downloaded = s.state.workspace.folder(1);
    ASSERT_EQ(downloaded.Groups.Count(), 1);
    const auto records = [](const Folder& folder) {
        std::vector<std::string> out;
        for (const auto& r : folder.Groups(1).Measurements) out.push_back(r.Record + "#" + std::to_string(r.Number));
        return out;
    };
    const auto file = std::make_shared<DataFile>();
    file->IsQuadrix = true;
    const std::string first = WriteA8Layout({&downloaded}, *file, downloaded.GroupBy);
    const FolderReadResult read = ReadA8Layout(first, file);
    ASSERT_TRUE(read.complete);
    EXPECT_EQ(records(*read.folders[0]), records(downloaded));
    EXPECT_TRUE(WriteA8Layout({read.folders[0].get()}, *file, read.folders[0]->GroupBy) == first)
        << "the second write differs";
    // The instant the meter gave is kept: 10:00 and 200 seconds is 10:03:20.
    const auto& late = downloaded.Groups(1).Measurements(3);
    EXPECT_EQ(late.Record, "0002");
    EXPECT_EQ(late.StartTime.ToDateTime().minute, 3);
    EXPECT_EQ(late.StartTime.ToDateTime().second, 20);
}

TEST(HostileMeter, IdentificationEndsWhenTheLineKeepsTalking) {
    for (const Family& f : kFamilies) {
        for (const std::string flood : {"flood-identify 1 20", "flood-identify 4096 10"}) {
            test::DownloadSession s;
            s.Attach(Meter(f, 1, flood));
            GiveUpAfter(s, 600000);
            std::string message;
            EXPECT_FALSE(FindInstrument(s.link, 1, message)) << f.name << " " << flood;
            EXPECT_EQ(message, "ERROR - Unexpected USB_INFO length returned") << f.name << " " << flood;
            EXPECT_TRUE(s.state.download.bMeterResponded);
            EXPECT_LT(s.clock.now, 1000) << f.name << " " << flood;
        }
    }
}

}  // namespace
}  // namespace jx
