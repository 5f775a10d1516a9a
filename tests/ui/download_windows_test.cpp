// AcquireDialog and ProgressWindow drawn from their models, and the user's clicks reaching the models.
#include <QAction>
#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include "state/app_state.h"
#include "ui/acquire_dialog.h"
#include "ui/progress_window.h"
#include "ui_test_prompts.h"

namespace jx {

// Each test puts a window on a real AcquireModel or ProgressModel and checks both directions: what
// the widgets show comes from the model, and clicks, keys and menu actions end up in the model's
// outcome and in the download flags. Fill gives the model three logs, and ShownAcquire ties the
// state, model and visible dialog together for one test. The prompts object is shared by the
// tests, so a message box has to be announced before the click that raises it, and cleanup checks
// after each test that no other prompt appeared.
class DownloadWindowsTest : public QObject {
    Q_OBJECT

    static AcquireModel& Fill(AcquireModel& m) {
        m.SetDownloadColumns();
        m.solvaneLabel = "Quadrix";
        m.solvaneLabelVisible = true;
        m.menuVisible[3] = m.menuVisible[4] = false;
        // The dates are day first, and the last field holds the same moment as a sortable stamp.
        // Compared as text, the dates would run MIKE (01/05), ZETA (02/04), ALPHA (15/03); by time
        // they run MIKE, ALPHA, ZETA, so a sort on the visible text would be noticed.
        const char* rows[][4] = {{"02/04/24", "ZETA", "HARM", "20240402100000"},
                                 {"15/03/24", "ALPHA", "WBV", "20240315080000"},
                                 {"01/05/23", "MIKE", "HARM", "20230501120000"}};
        for (const auto& r : rows) {
            ListItem it;
            // The size is read before the push, so the keys come out as k1, k2 and k3.
            it.key = "k" + std::to_string(m.items.size() + 1);
            // Nine texts fill columns 0 to 8. The stamp goes into the last one, which lies among
            // the columns 4 to 8 that the dialog must hide.
            it.texts = {r[0], "10:00:00", r[1], r[2], "", "", "", "", r[3]};
            m.items.push_back(it);
        }
        return m;
    }
    // The dialog shown over three listed logs.
    struct ShownAcquire {
        explicit ShownAcquire(Prompts& prompts) : w(Fill(model), prompts) { w.show(); }
        // Members are built in declaration order and destroyed in reverse. The model needs the
        // state and the dialog needs the filled model, so this order must stay whatever the
        // initializer list says.
        AppState state;
        AcquireModel model{state};
        AcquireDialog w;
    };

    // Reads the names from column 2 from top to bottom, so the result shows the order the user
    // sees.
    static QStringList Names(QTreeWidget* list) {
        QStringList out;
        for (int i = 0; i < list->topLevelItemCount(); ++i) out << list->topLevelItem(i)->text(2);
        return out;
    }

    test::UiTestPrompts prompts;

private slots:
    void cleanup() { test::VerifyNoUnexpectedPrompts(prompts); }

    void acquireDrawsTheModel() {
        ShownAcquire shown(prompts);
        // The names bind to the members themselves, in declaration order, so changes made through
        // them reach the shown dialog.
        auto& [state, model, w] = shown;
        QCOMPARE(w.windowTitle(), QString("Download Data"));
        QCOMPARE(w.solvaneLabel()->text(), QString("Quadrix"));
        QVERIFY(!w.captionLabel()->isVisible());
        QVERIFY(!w.chkMergeFolders()->isEnabled());  // no current folder
        QVERIFY(w.chkCombineLogs()->isChecked());
        QCOMPARE(w.listHeaders()->topLevelItemCount(), 3);
        for (int c = 4; c < 9; ++c) QVERIFY(w.listHeaders()->isColumnHidden(c));
        QVERIFY(!w.listHeaders()->isColumnHidden(3));
        QVERIFY(w.mnuSelect(2)->isVisible());
        QVERIFY(!w.mnuSelect(3)->isVisible());
        QVERIFY(!w.mnuClear(4)->isVisible());
        QCOMPARE(w.mnuClear(1)->text(), QString("Hand-Arm Vibration"));
    }

    void clicksGoThroughTheModel() {
        ShownAcquire shown(prompts);
        auto& [state, model, w] = shown;
        QTreeWidget* list = w.listHeaders();

        // Date sorts in time order, twice reverses.
        emit list->header()->sectionClicked(0);
        QCOMPARE(Names(list), (QStringList{"MIKE", "ALPHA", "ZETA"}));
        emit list->header()->sectionClicked(0);
        QCOMPARE(Names(list), (QStringList{"ZETA", "ALPHA", "MIKE"}));
        QCOMPARE(list->headerItem()->text(0), QString(">Date"));

        // A click on a row ticks it once, and only it is selected.
        const QRect r = list->visualItemRect(list->topLevelItem(1));
        // Item views take mouse input on their viewport, and visualItemRect gives viewport
        // coordinates. Row 1 is ALPHA at this point.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, r.center());
        QVERIFY(model.items[1].checked);
        QCOMPARE(list->topLevelItem(1)->checkState(0), Qt::Checked);
        QVERIFY(list->topLevelItem(1)->isSelected());
        QVERIFY(!list->topLevelItem(0)->isSelected());

        // ZETA and MIKE have the mode HARM, so rows 0 and 2 become ticked. Row 1 is WBV and still
        // has its tick from the click.
        w.mnuSelect(1)->trigger();  // hand-arm
        QCOMPARE(list->topLevelItem(0)->checkState(0), Qt::Checked);
        QCOMPARE(list->topLevelItem(2)->checkState(0), Qt::Checked);
        // Entry 0 is not limited to hand-arm: it also removes the tick from the WBV row, which
        // leaves nothing ticked for the OK test below.
        w.mnuClear(0)->trigger();
        QCOMPARE(list->topLevelItem(1)->checkState(0), Qt::Unchecked);

        // OK without a tick warns and stays; with one it hides the dialog and keeps the choices.
        prompts.ExpectMsgBox("At least one file must be selected to download.", "Error");
        w.cmdOK()->click();
        QCOMPARE(prompts.shown.size(), std::size_t(1));
        QCOMPARE(prompts.shown[0].style, int(MsgExclamation));
        QVERIFY(w.isVisible());
        // One tick is enough for OK to go through. It is set through the model, as the mouse path
        // was tested above.
        model.ClickItem(0);
        w.chkCombineLogs()->setChecked(false);
        w.cmdOK()->click();
        QVERIFY(!w.isVisible());
        QCOMPARE(model.outcome(), AcquireModel::Outcome::Confirmed);
        QVERIFY(!state.download.bCombineLogs);
    }

    void escapeCancelsAndEnterConfirmsFromTheList() {
        ShownAcquire shown(prompts);
        auto& [state, model, w] = shown;
        QTest::keyClick(&w, Qt::Key_Escape);
        QVERIFY(state.download.bCancelDownload);
        QCOMPARE(model.outcome(), AcquireModel::Outcome::Cancelled);

        // The first model has already ended as cancelled, so Enter gets a fresh state, model and
        // dialog.
        AppState state2;
        AcquireModel model2(state2);
        Fill(model2);
        AcquireDialog w2(model2, prompts);
        w2.show();
        // Without a tick, OK would warn and leave the dialog open.
        model2.ClickItem(1);
        w2.listHeaders()->setFocus();
        // The key goes to the list and not to a button: Enter has to confirm even while the list
        // has the focus.
        QTest::keyClick(w2.listHeaders(), Qt::Key_Return);
        QCOMPARE(model2.outcome(), AcquireModel::Outcome::Confirmed);
        QVERIFY(!w2.isVisible());
    }

    void columnsHaveTheirWidthsWhenTheDialogFirstShows() {
        ShownAcquire shown(prompts);
        auto& [state, model, w] = shown;
        w.resize(700, 400);
        // The widths depend on the laid-out viewport, so the test waits for the window before
        // measuring.
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QTreeWidget* list = w.listHeaders();
        auto widths = [&] {
            QList<int> out;
            for (int c = 0; c < list->columnCount(); ++c) out << list->columnWidth(c);
            return out;
        };
        const QList<int> first = widths();
        // The cast drops the fraction of a pixel: a 333 pixel viewport at a fraction of 0.5 would
        // give 166.
        const int date = static_cast<int>(list->viewport()->width() * model.columns[0].widthFraction);
        QCOMPARE(first.value(0), date);
        // Ticking a row changes the list, and that must not alter the column widths.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->topLevelItem(0)).center());
        QVERIFY(model.items[0].checked);
        QCOMPARE(widths(), first);
    }

    void runnerShowsModallyUntilConfirmed() {
        AppState state;
        AcquireModel model(state);
        Fill(model);
        QtAcquireDialogRunner runner(prompts, nullptr);
        // The timer is queued before ShowModal because that call does not return until the dialog
        // is closed. The lambda then runs inside the modal event loop, while the locals it
        // captures by reference still exist.
        QTimer::singleShot(0, [&] {
            model.SelectByMode(0, true);
            model.OK(prompts);
            // The window follows the model: find it and press OK as the user would.
            for (QWidget* top : QApplication::topLevelWidgets())
                if (auto* dlg = qobject_cast<AcquireDialog*>(top)) dlg->cmdOK()->click();
        });
        runner.ShowModal(model);
        QCOMPARE(model.outcome(), AcquireModel::Outcome::Confirmed);
    }

    void progressDrawsTheModelAndCancels() {
        DownloadState d;
        ProgressModel model(d, "Download Progress", "Cancel");
        ProgressWindow w(model);
        QVERIFY(!w.isVisible());
        model.SetText("Acquiring list of logs...");
        model.Show();
        QVERIFY(w.isVisible());
        QCOMPARE(w.windowTitle(), QString("Download Progress"));
        QCOMPARE(w.progressLabel()->text(), QString("Acquiring list of logs..."));
        QVERIFY(!w.ProgressBar1()->isVisible());
        // The bar shows a percentage of the total: 150 of 200 gives 75.
        model.ShowBar(200);
        model.UpdateProgress(150);
        QVERIFY(w.ProgressBar1()->isVisible());
        QCOMPARE(w.ProgressBar1()->value(), 75);
        QVERIFY(w.windowFlags() & Qt::WindowStaysOnTopHint);

        model.Close();  // by the program: no cancel
        QVERIFY(!w.isVisible());
        QVERIFY(!d.bCancelDownload);

        model.Show();
        w.cmdCancel()->click();
        QVERIFY(d.bCancelDownload);
        QVERIFY(!w.isVisible());

        // Showing the window again resets the cancel flag left by the button, so a new download
        // does not start out cancelled.
        model.Show();
        QVERIFY(!d.bCancelDownload);
        w.close();  // the close box
        QVERIFY(d.bCancelDownload);

        // Enter never cancels a download; Escape is the Cancel button.
        model.Show();
        // The flag starts out false, so the check after Return depends on that key alone.
        d.bCancelDownload = false;
        QTest::keyClick(&w, Qt::Key_Return);
        QVERIFY(!d.bCancelDownload);
        QTest::keyClick(&w, Qt::Key_Escape);
        QVERIFY(d.bCancelDownload);
        QVERIFY(!w.isVisible());
    }
};

}  // namespace jx

// The class with Q_OBJECT is defined in a source file, so its moc output must be included after
// the definition.
QTEST_MAIN(jx::DownloadWindowsTest)
#include "download_windows_test.moc"
