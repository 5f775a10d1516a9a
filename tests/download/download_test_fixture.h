/*
 * Lets a test run a complete download with one call to Acquire(). The session's members are wired
 * to one another: the port and link run on one clock, and the link and progress model share one
 * download state, so a cancel in the window reaches the link. A test attaches a meter, scripts the
 * expected prompts and then calls Acquire(), during which ScriptedDialog plays the user.
 */
#pragma once
// A whole download against simulated meters in-process: fake clock, scripted prompts and dialog.
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "state/app_state.h"
#include "download/acquire_from_instrument.h"
#include "download/download_services.h"
#include "engine/sim_serial_port.h"
#include "support/fake_clock.h"
#include "support/recording_download_host.h"
#include "support/recording_window.h"
#include "support/scripted_prompts.h"

namespace jx::test {

// Runs the user's part of the download dialog.
class ScriptedDialog : public AcquireDialogRunner {
public:
    void ShowModal(AcquireModel& dialog) override {
        ++shown;
        if (onShow) onShow(dialog);
        // The copy is taken after onShow, so it holds the dialog as the user left it.
        seen.emplace(dialog);
    }
    std::function<void(AcquireModel&)> onShow;
    int shown = 0;
    std::optional<AcquireModel> seen;
};

// Everything one download needs, with a meter behind port 1 once attached. By default the user
// ticks every log and confirms.
struct DownloadSession {
    DownloadSession() {
        state.edition.AppTitle = "Hexamon";
        state.prefs.UsePort = 1;
        dialog.onShow = [this](AcquireModel& d) {
            d.SelectByMode(0, true);
            // OK refuses a list without ticks, so a test that shows an empty list needs its own
            // onShow.
            EXPECT_TRUE(d.OK(prompts));
        };
    }
    // The onShow lambda holds this and members refer to each other, so a copy would still point
    // into the original session.
    DownloadSession(const DownloadSession&) = delete;
    DownloadSession& operator=(const DownloadSession&) = delete;

    sim::MeterEngine& Attach(sim::SimMeter meter, int16_t at = 1) { return port.AttachMeter(at, std::move(meter)); }
    DownloadResult Acquire() { return AcquireFromInstrument(services); }

    // Members are built in the order declared, and later ones are given references to earlier
    // ones. Keep each below whatever it is built from.
    AppState state;
    FakeClock clock;
    sim::SimSerialPort port{clock};
    SerialLink link{port, clock, clock, state.download};
    ScriptedPrompts prompts;
    ProgressModel progress{state.download, "Download Progress", "Cancel"};
    ScriptedDialog dialog;
    RecordingDownloadHost host;
    RecordingWindow window;
    DownloadServices services{state, link, prompts, progress, dialog, host, window};
};

class DownloadTest : public ::testing::Test, public DownloadSession {
protected:
    // A prompt that was scripted but never asked fails the test here.
    ~DownloadTest() override { prompts.VerifyAllAsked(); }

    static std::string Examples(const std::string& name) {
        return std::string(JENTRIX_TEST_DATA) + "/../../tools/meter-sim/examples/" + name;
    }
    static sim::SimMeter Example(const std::string& name) {
        std::string error;
        auto m = sim::LoadMeter(Examples(name), error);
        // ASSERT cannot be used in a function that returns a value. The failure is recorded with
        // the loader's message, and a default meter is returned in place of reading an empty
        // result.
        EXPECT_TRUE(m) << error;
        return m ? *m : sim::SimMeter{};
    }
};

}  // namespace jx::test
