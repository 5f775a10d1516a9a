/*
 * Exercises the models behind the download dialog and the progress window by calling what a click
 * would call. AcquireModel sorts and ticks its list items and, on OK or cancel, writes the user's
 * choices into the AppState it was built on, where a later dialog finds them. ProgressModel works
 * on a DownloadState alone and shares with its caller the flag that cancels a download. The dialog
 * tests start from four logs whose date texts, names and times each sort differently.
 */
#include <gtest/gtest.h>

#include "state/app_state.h"
#include "download/acquire_model.h"
#include "download/progress_model.h"
#include "support/scripted_prompts.h"

namespace jx {
namespace {

class AcquireModelTest : public ::testing::Test {
protected:
    AcquireModelTest() {
        dialog.SetDownloadColumns();
        // Text order of the dates is not their time order.
        AddItem("02/04/24", "ZETA", "HARM", "20240402100000");
        AddItem("15/03/24", "ALPHA", "WBV", "20240315080000");
        AddItem("01/05/23", "MIKE", "HARM", "20230501120000");
        AddItem("20/01/24", "BRAVO", "Single", "20240120090000");
    }
    void AddItem(const std::string& date, const std::string& name, const std::string& mode, const std::string& order) {
        ListItem it;
        // The key comes from the current size, so keys stay unique as long as items are only
        // added.
        it.key = "k" + std::to_string(dialog.items.size() + 1);
        // The ninth text holds the time with the year first, so comparing it as plain text gives
        // the order in time.
        it.texts = {date, "10:00:00", name, mode, "", "", "", "", order};
        dialog.items.push_back(it);
    }
    std::vector<std::string> Column(int c) const {
        std::vector<std::string> out;
        // The items are read in their present order, so the result shows what a sort did to the
        // list.
        for (const auto& it : dialog.items) out.push_back(it.texts[static_cast<std::size_t>(c)]);
        return out;
    }
    std::vector<bool> Ticks() const {
        std::vector<bool> out;
        for (const auto& it : dialog.items) out.push_back(it.checked);
        return out;
    }

    // The dialog is built on the state and so has to be declared after it.
    AppState state;
    AcquireModel dialog{state};
};

TEST_F(AcquireModelTest, DateSortsChronologicallyThroughTheHiddenKey) {
    dialog.MarkLogHeader("Date");  // the GroupBy mark does not hide the column's name
    // A click on column 0 sorts by the hidden column 8. Sorting the shown dates as text would give
    // MIKE, ZETA, ALPHA, BRAVO, because 02/04/24 comes before 15/03/24.
    dialog.ColumnClick(0);
    EXPECT_EQ(Column(2), (std::vector<std::string>{"MIKE", "BRAVO", "ALPHA", "ZETA"}));
    EXPECT_EQ(dialog.sortKey(), 8);
    dialog.ColumnClick(0);
    EXPECT_EQ(Column(2), (std::vector<std::string>{"ZETA", "ALPHA", "BRAVO", "MIKE"}));
    EXPECT_EQ(dialog.columns[0].caption, ">Date");
}

TEST_F(AcquireModelTest, OtherColumnsSortAsTextAndTakeTheMark) {
    dialog.MarkLogHeader(">Date");
    // The first click on a new column sorts ascending and the second reverses it. The mark moves
    // along, so "Date" loses its ">".
    dialog.ColumnClick(2);
    EXPECT_EQ(Column(2), (std::vector<std::string>{"ALPHA", "BRAVO", "MIKE", "ZETA"}));
    dialog.ColumnClick(2);
    EXPECT_EQ(Column(2), (std::vector<std::string>{"ZETA", "MIKE", "BRAVO", "ALPHA"}));
    EXPECT_EQ(dialog.columns[0].caption, "Date");
    EXPECT_EQ(dialog.columns[2].caption, ">File Name");
    // Another column starts ascending again.
    dialog.ColumnClick(3);
    EXPECT_TRUE(dialog.sortAscending());
    EXPECT_EQ(Column(3).front(), "HARM");
}

TEST_F(AcquireModelTest, SelectAndClearByMode) {
    struct Case {
        std::string label;
        int k;
        std::vector<bool> ticks;
    };
    // The items are HARM, WBV, HARM and Single in that order. Under the first label, k 0 takes
    // them all and 1, 2 and 3 take one mode each. Other labels can override k or, as with the
    // prefixed HAV label, match nothing.
    const Case cases[] = {
        {"Quadrix", 0, {true, true, true, true}},
        {"Quadrix", 1, {true, false, true, false}},
        {"Quadrix", 2, {false, true, false, false}},
        {"Quadrix", 3, {false, false, false, true}},
        {"HAV KT4410H", 1, {true, false, true, false}},
        {"HAV KT4410H", 2, {true, false, true, false}},  // the label decides, not the entry
        {"Dunmar", 1, {true, false, true, false}},
        {"Pendrake-HAV KT4410H", 1, {false, false, false, false}},
        {"Single - KT4410S", 3, {false, false, false, true}},
    };
    for (const auto& c : cases) {
        // Ticks are reset by hand so that each case shows the effect of a single call.
        for (auto& it : dialog.items) it.checked = false;
        dialog.solvaneLabel = c.label;
        dialog.SelectByMode(c.k, true);
        EXPECT_EQ(Ticks(), c.ticks) << c.label << " " << c.k;
    }
    dialog.solvaneLabel = "Quadrix";
    dialog.SelectByMode(0, true);
    // Passing false unticks the two HARM items and leaves the other two as the call before set
    // them.
    dialog.SelectByMode(1, false);
    EXPECT_EQ(Ticks(), (std::vector<bool>{false, true, false, true}));
}

TEST_F(AcquireModelTest, TickingSelectsOnlyTheChangedItem) {
    dialog.items[0].selected = dialog.items[1].selected = true;
    dialog.ClickItem(2);
    EXPECT_TRUE(dialog.items[2].checked);
    EXPECT_TRUE(dialog.items[2].selected);
    EXPECT_FALSE(dialog.items[0].selected);
    EXPECT_FALSE(dialog.items[1].selected);
    // The second click takes away the selection together with the tick.
    dialog.ClickItem(2);
    EXPECT_FALSE(dialog.items[2].checked);
    EXPECT_FALSE(dialog.items[2].selected);
}

TEST_F(AcquireModelTest, OkNeedsATickAndRemembersTheChoices) {
    test::ScriptedPrompts prompts;
    // The message box has to be scripted before the call that shows it. A refused OK leaves the
    // outcome at Open, so the same dialog can be confirmed later.
    prompts.ExpectMsgBox("At least one file must be selected to download.");
    EXPECT_FALSE(dialog.OK(prompts));
    EXPECT_EQ(prompts.shown.back().title, "Error");
    EXPECT_EQ(prompts.shown.back().style, MsgExclamation);
    EXPECT_EQ(dialog.outcome(), AcquireModel::Outcome::Open);

    // The flag stands for a cancel left over from earlier; a confirmed OK has to clear it.
    state.download.bCancelDownload = true;
    dialog.ClickItem(1);
    dialog.chkMergeFolders = false;
    EXPECT_TRUE(dialog.OK(prompts));
    EXPECT_EQ(dialog.outcome(), AcquireModel::Outcome::Confirmed);
    EXPECT_FALSE(state.download.bMergeFolders);
    EXPECT_TRUE(state.download.bCombineLogs);
    EXPECT_FALSE(state.download.bCancelDownload);
    prompts.VerifyAllAsked();

    // The next dialog starts with the remembered choice; without a current folder it cannot merge.
    AcquireModel next(state);
    EXPECT_FALSE(next.chkMergeFolders);
    EXPECT_FALSE(next.chkMergeFoldersEnabled);
    state.workspace.AddFolder();
    state.workspace.SelectFolder(1);
    EXPECT_TRUE(AcquireModel(state).chkMergeFoldersEnabled);
}

TEST_F(AcquireModelTest, CancelAndCloseBoxCancelTheDownload) {
    dialog.Cancel();
    EXPECT_TRUE(state.download.bCancelDownload);
    EXPECT_EQ(dialog.outcome(), AcquireModel::Outcome::Cancelled);
    // The flag is reset so that the check below can only pass if the close box sets it.
    state.download.bCancelDownload = false;
    AcquireModel other(state);
    other.CloseBox();
    EXPECT_TRUE(state.download.bCancelDownload);
}

TEST(ProgressModelTest, BarAndCancel) {
    DownloadState d;
    ProgressModel progress(d, "Download Progress", "Cancel");
    d.bCancelDownload = true;
    progress.Show();  // loading clears the flag
    EXPECT_FALSE(d.bCancelDownload);
    progress.UpdateProgress(10);
    EXPECT_EQ(progress.barValue(), 0);  // hidden bar ignores progress
    progress.ShowBar(300);
    progress.UpdateProgress(299);
    // 299 of 300 is 99.67 percent and is cut to 99, so the bar is not full before the last step.
    EXPECT_EQ(progress.barValue(), 99);
    // A total of 0 must not lead to a division by zero; the bar stays at 0.
    progress.ShowBar(0);
    progress.UpdateProgress(0);
    EXPECT_EQ(progress.barValue(), 0);
    progress.HideBar();
    EXPECT_FALSE(progress.barVisible());

    // Closing from the program hides the window without counting as a cancel.
    progress.Close();
    EXPECT_FALSE(d.bCancelDownload);
    EXPECT_FALSE(progress.visible());
    progress.Show();
    progress.CancelClicked();
    EXPECT_TRUE(d.bCancelDownload);
    EXPECT_FALSE(progress.loaded());
    // The cancel unloaded the window, so this Show loads it again and clears the flag. The close
    // box then has to set it anew.
    progress.Show();
    progress.CloseBoxClicked();
    EXPECT_TRUE(d.bCancelDownload);
    // Showing again while loaded keeps a cancel already made.
    progress.Show();
    // Hiding does not unload the window, so the next Show skips the loading step that would clear
    // the flag.
    progress.Hide();
    d.bCancelDownload = true;
    progress.Show();
    EXPECT_TRUE(d.bCancelDownload);
}

}  // namespace
}  // namespace jx
