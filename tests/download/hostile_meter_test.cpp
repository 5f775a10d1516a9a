// Meters and lines that send more, or claim more, than a log holds: nothing made up is filed.
#include <climits>

#include "download/download_test_fixture.h"
#include "download/serial_link.h"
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
        // Far beyond any meter: refused before a chunk is asked for.
        for (const int64_t claim : {int64_t{INT_MAX}, kMaxLogLength + 1}) {
            test::DownloadSession s;
            auto& engine = s.Attach(Meter(f, 1, "claim-length 1 " + std::to_string(claim)));
            GiveUpAfter(s, 60000);
            s.prompts.ExpectMsgBox("Error Downloading Data:\r\nLog 1 claims a length of " + std::to_string(claim) +
                                   " bytes, more than any meter holds: the line may be noisy. Nothing was saved.");
            s.Acquire();
            s.prompts.VerifyAllAsked();
            EXPECT_EQ(LogDataRequests(engine), 0) << f.name << " " << claim;
            EXPECT_EQ(s.state.workspace.FolderCount(), 0);
        }
        // At or below the body's offset, down to INT_MIN: an empty body, filed as such.
        for (const int64_t claim : {int64_t{INT_MIN}, int64_t{-1}, int64_t{0}, int64_t{f.bodyOffset}}) {
            test::DownloadSession s;
            auto& engine = s.Attach(Meter(f, 1, "claim-length 1 " + std::to_string(claim)));
            GiveUpAfter(s, 60000);
            s.Acquire();
            s.prompts.VerifyAllAsked();
            EXPECT_EQ(LogDataRequests(engine), 0) << f.name << " " << claim;
            ASSERT_EQ(s.state.workspace.FolderCount(), 1) << f.name << " " << claim;
            auto& group = s.state.workspace.folder(1).Groups(1);
            ASSERT_EQ(group.Measurements.Count(), 1);
            if (const auto* a8 = AsA8(&group.Measurements(1))) {
                EXPECT_EQ(a8->TimeHistory.Count(), 0);
            }
        }
    }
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
