/*
 * Runs whole downloads through Acquire() and checks how they end when no meter answers, the
 * identity is malformed, the user cancels or a second call comes in. The fixture's fake clock
 * calls onTurn while the download waits, which is where a test can watch the progress text or act
 * as the user.
 */
#include "download/acquire_from_instrument.h"

#include "download/download_test_fixture.h"

namespace jx {
namespace {

class AcquireTest : public test::DownloadTest {};

TEST_F(AcquireTest, NoMeterAnywhere) {
    port.AddEmptyPort(2);
    prompts.ExpectMsgBox(
        "Hexamon failed to connect to your instrument.  Please ensure your download cable is connected and try again.");
    EXPECT_EQ(Acquire().outcome, DownloadOutcome::NoMeter);
    EXPECT_EQ(prompts.shown[0].style, MsgExclamation);
    EXPECT_FALSE(progress.loaded());
    // The entry points are switched off at the start and on again at the end, even when the
    // download fails.
    EXPECT_EQ(host.entryPointsEnabled, (std::vector<bool>{false, true}));
}

TEST_F(AcquireTest, TheProgressTextNamesThePortBeingIdentified) {
    port.AddEmptyPort(2);
    port.AddEmptyPort(5);
    std::vector<std::string> texts;
    clock.onTurn = [&] {
        // The hook can run many times with the same text, so only changes are recorded.
        if (texts.empty() || texts.back() != progress.progressLabel()) texts.push_back(progress.progressLabel());
    };
    prompts.ExpectMsgBox("failed to connect to your instrument");
    Acquire();
    EXPECT_EQ(texts, (std::vector<std::string>{"Identifying Instrument. (COM2)", "Identifying Instrument. (COM5)"}));
}

TEST_F(AcquireTest, IdentityOfTheWrongLengthIsShown) {
    sim::SimMeter m;
    m.product = 1;
    ASSERT_TRUE(sim::ApplyMisbehaviour(m.misbehave, "identity-length 18"));
    Attach(m);
    prompts.ExpectMsgBox("ERROR - Unexpected USB_INFO length returned");
    Acquire();
}

TEST_F(AcquireTest, CancelDuringIdentificationReadsAsNoConnection) {
    port.AddEmptyPort(1);
    // A cancel at this stage ends in the same message as a missing meter.
    clock.onTurn = [&] { progress.CancelClicked(); };
    prompts.ExpectMsgBox("failed to connect to your instrument");
    Acquire();
}

TEST_F(AcquireTest, NoSecondConversationWhileOneRuns) {
    sim::SimMeter m;
    m.product = 1;
    m.logs.assign(1, sim::SimLog(sim::Family::A8));
    Attach(m);
    int nested = 0;
    // The start value differs from the expected Busy, so the test fails if the hook never makes
    // the second call.
    DownloadOutcome second = DownloadOutcome::Downloaded;
    clock.onTurn = [&] {
        // The counter goes up before the inner call, so further turns do not start another one.
        if (nested++ == 0) second = Acquire().outcome;  // a menu click while we wait
    };
    EXPECT_EQ(Acquire().outcome, DownloadOutcome::Downloaded);
    EXPECT_EQ(second, DownloadOutcome::Busy);
    EXPECT_EQ(dialog.shown, 1);
    // A single off and on pair shows that the refused call did not touch the entry points.
    EXPECT_EQ(host.entryPointsEnabled, (std::vector<bool>{false, true}));
}

}  // namespace
}  // namespace jx
