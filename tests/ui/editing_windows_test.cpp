// The editing dialogs, the group menu and dropping Calculator rows on the tree, offscreen.
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "analysis/measurement_view.h"
#include "app/edition_profile.h"
#include "platform/posix_file_system.h"
#include "state/app_state.h"
#include "support/fake_locale.h"
#include "support/memory_settings_store.h"
#include "support/view_fixture_folder.h"
#include "tree/tree_manager.h"
#include "ui/exposure_dialog.h"
#include "ui/log_details_dialog.h"
#include "ui/main_window.h"
#include "ui/grid_widget.h"
#include "ui/measurement_rows_mime.h"
#include "ui/measurement_view_widget.h"
#include "ui/tree_widget.h"
#include "shown_main_window.h"
#include "ui_test_prompts.h"

using namespace jx;

// These tests share one main window holding the same survey twice, as folders 1 and 2, and drive
// it through menu actions, mouse events and hand-made drag events. The dialogs are tried alone
// first, then through the window, with results read from the widgets and from the shared state. Qt
// runs the slots in declaration order on one object, so a change to a record, tab or prompt path
// carries over to the later tests unless it is undone. GroupKey finds a tree node by folder and
// caption, and Click selects it before a test acts on the current group.
class EditingWindowsTest : public QObject, protected jx::test::ShownMainWindow {
    Q_OBJECT
private slots:
    // Runs once before the other tests. Q_INIT_RESOURCE registers the compiled resources by hand,
    // as is needed when they are linked from a static library, and it cannot be used inside a
    // namespace.
    void initTestCase() {
        Q_INIT_RESOURCE(resources);
        ShowWith("survey.cd5", jx::test::WriteSurveyFile);
        // The same survey twice: two folders with like groups.
        window->mnuFileOpen->trigger();
        window->mnuFileOpen->trigger();
        QCOMPARE(state.workspace.FolderCount(), 2);
    }
    // Runs after each test, so an unexpected prompt is reported against the test that caused it.
    void cleanup() { jx::test::VerifyNoUnexpectedPrompts(prompts); }

    void exposureDialogGivesHoursAndMinutesOnlyAfterOK() {
        ExposureDialog d;
        QCOMPARE(d.windowTitle(), QString("Edit Exposure Time"));
        QVERIFY(d.cmdOK->isDefault());
        d.SetText("01:30");
        QCOMPARE(d.Text(), QString("01:30"));
        d.show();
        d.txtTime->setFocus();
        // Typing starts at the first position, so the four digits replace 01:30 with 00:75. OK
        // carries the surplus minutes over: 75 minutes become 1 hour and 15 minutes.
        d.txtTime->setCursorPosition(0);
        QTest::keyClicks(d.txtTime, "0075");
        QTest::mouseClick(d.cmdOK, Qt::LeftButton);
        QVERIFY(d.bUpdated);
        QCOMPARE(d.result(), int(QDialog::Accepted));
        QCOMPARE(d.iHours, int16_t(1));
        QCOMPARE(d.iMins, int16_t(15));

        // Cancel is tried on a new dialog, as bUpdated is already true in the first one.
        ExposureDialog c;
        c.SetText("02:00");
        c.show();
        QTest::mouseClick(c.cmdCancel, Qt::LeftButton);
        QVERIFY(!c.bUpdated);
        QCOMPARE(c.result(), int(QDialog::Rejected));
    }

    void logDialogRewritesTheDateAndStaysOpenOnAnInvalidOne() {
        jx::test::FakeLocale locale;
        LogDetailsDialog d(prompts, locale);
        QCOMPARE(d.windowTitle(), QString("Edit Log Information"));
        d.txtEmployee->setText("Smith, J");
        d.txtRecord->setText("Record 1");
        d.GroupDate->setText("5/3/19");
        d.show();
        // Qt gives keyboard focus only to widgets in the active window. Without this the focus
        // handlers would not run, and neither the selection nor the date rewrite would happen.
        QApplication::setActiveWindow(&d);
        d.txtEmployee->setFocus();
        // Entering the box selects its whole text. The check retries because focus changes may
        // arrive through the event loop.
        QTRY_COMPARE(d.txtEmployee->selectedText(), QString("Smith, J"));
        d.GroupDate->setFocus();
        d.txtTool->setFocus();  // the date box loses the focus
        QTRY_COMPARE(d.GroupDate->text(), QString("05/03/19"));

        d.GroupDate->setText("someday");
        // The expected message is registered first because the click runs the OK handler before it
        // returns.
        prompts.ExpectMsgBox("Invalid Date entered", "");
        QTest::mouseClick(d.cmdOK, Qt::LeftButton);
        QVERIFY(d.isVisible());
        QVERIFY(!d.bUpdated);
        QCOMPARE(prompts.shown.back().style, int(MsgExclamation));

        // OK accepts the corrected date and writes it back padded, 9/4/19 as 09/04/19, besides
        // storing it as a MeterDate.
        d.GroupDate->setText("9/4/19");
        d.txtTool->setText("Saw");
        QTest::mouseClick(d.cmdOK, Qt::LeftButton);
        QVERIFY(d.bUpdated);
        QVERIFY(!d.isVisible());
        QCOMPARE(d.GroupDate->text(), QString("09/04/19"));
        QCOMPARE(d.dDate, (MeterDate{9, 4, 19}));
        QCOMPARE(d.sTool, std::string("Saw"));
        QCOMPARE(d.sEmployee, std::string("Smith, J"));

        LogDetailsDialog c(prompts, locale);
        c.show();
        QTest::mouseClick(c.cmdCancel, Qt::LeftButton);
        QVERIFY(!c.bUpdated);
    }

    void groupMenuReadsByTabAndGrouping() {
        MainWindow& w = *window;
        Click(GroupKey(1, "Smith, J"));
        QCOMPARE(w.VisibleEditMenu(), w.mnuPopupGroup);
        // Captions and enabled states are refreshed when the menu is about to open. Emitting the
        // signal does this without a popup, and it must be repeated after each change before the
        // actions are read.
        emit w.mnuPopupGroup->aboutToShow();
        QCOMPARE(w.mnuPopupGroupNewGroup->text(), QString("New Employee"));
        QCOMPARE(w.mnuPopupGroupRename->text(), QString("Rename Employee"));
        QCOMPARE(w.mnuPopupGroupDelete->text(), QString("Delete Employee"));
        QCOMPARE(w.mnupopupAddPicture->text(), QString("Add Picture"));
        QCOMPARE(w.mnuPopupGroupIncExc->text(), QString("Exclude Measurement"));
        // These actions are enabled on tab 0 and disabled on tab 2. Edit exposure is checked
        // separately below and behaves the same on those two tabs.
        const QList<QAction*> tab0Only = {w.mnuPopupGroupNewGroup, w.mnupopupAddPicture, w.mnuPopupGroupRename,
                                          w.mnuPopupGroupDelete, w.mnuPopupGroupDelMeasure, w.mnupopupGroupCopyMeasure,
                                          w.mnupopupGroupPasteMeasure, w.mnuPopupGroupIncExc, w.mnuPopupGroupEditNote};
        // The caption is passed along so that a failure tells which action was wrong.
        for (QAction* a : tab0Only) QVERIFY2(a->isEnabled(), qPrintable(a->text()));
        QVERIFY(w.mnuPopupGroupEditExposure->isEnabled());
        QVERIFY(w.mnupopupGroupCopy->isEnabled());
        QVERIFY(w.mnuPopupGroupPrint->isEnabled());

        w.measurementView->tabMeasurement->setCurrentIndex(2);
        QCOMPARE(state.view.Display.SelectedTab, 2);
        emit w.mnuPopupGroup->aboutToShow();
        for (QAction* a : tab0Only) QVERIFY2(!a->isEnabled(), qPrintable(a->text()));
        QVERIFY(!w.mnuPopupGroupEditExposure->isEnabled());
        // Back to tab 0, which the rest of this test and the later ones work on.
        w.measurementView->tabMeasurement->setCurrentIndex(0);

        // Exclude from the menu: the caption turns.
        emit w.mnuPopupGroup->aboutToShow();
        w.mnuPopupGroupIncExc->trigger();
        emit w.mnuPopupGroup->aboutToShow();
        QCOMPARE(w.mnuPopupGroupIncExc->text(), QString("Include Measurement"));
        // The second trigger includes the measurement again, so later tests find the survey as it
        // was.
        w.mnuPopupGroupIncExc->trigger();
    }

    void theToolPictureAddsAPictureOrOpensTheGroupMenu() {
        MainWindow& w = *window;
        Click(GroupKey(1, "Jones, A"));
        QLabel* pic = w.measurementView->toolPic;
        QTest::mouseClick(pic, Qt::RightButton);
        // The menu may open only after the event loop has run, so the check retries. It is then
        // closed, because an open popup would take the next click.
        QTRY_VERIFY(w.mnuPopupGroup->isVisible());
        w.mnuPopupGroup->close();

        // Without a picture a left click offers to add one, from the picture folder.
        const QString folder = dir.path() + "/pictures";
        QVERIFY(QDir().mkpath(folder));
        QImage img(40, 30, QImage::Format_RGB32);
        img.fill(Qt::blue);
        QVERIFY(img.save(folder + "/saw.png"));
        // The preference is stored without a trailing slash, while the dialog is expected to start
        // in the folder with one.
        state.prefs.ImagePath = folder.toStdString();
        // The prompts object answers file requests with this path. The survey's path is kept and
        // put back after the click, since the later tests use the same object.
        const std::string survey = prompts.path;
        prompts.path = (folder + "/saw.png").toStdString();
        // A reference to the record itself, so the checks below see the picture name being set and
        // cleared.
        MeasurementBase& m = state.workspace.currentGroup()->Measurements(state.workspace.currentMeasurementIndex());
        QVERIFY(m.Image.empty());
        QTest::mouseClick(pic, Qt::LeftButton);
        prompts.path = survey;
        QCOMPARE(prompts.request.title, std::string("Add Picture"));
        QCOMPARE(prompts.request.initialDir, (folder + "/").toStdString());
        // The record keeps only the file name. The full path is formed from the picture folder
        // when the picture is shown.
        QCOMPARE(m.Image, std::string("saw.png"));
        QCOMPARE(pic->property("picturePath").toString(), folder + "/saw.png");
        emit w.mnuPopupGroup->aboutToShow();
        QCOMPARE(w.mnupopupAddPicture->text(), QString("Delete Picture"));
        // With a picture present the same action deletes it, which also leaves the record as it
        // was found.
        w.mnupopupAddPicture->trigger();
        QVERIFY(m.Image.empty());
    }

    void editExposureTimeFromTheMenuOpensTheDialog() {
        MainWindow& w = *window;
        Click(GroupKey(1, "Smith, J"));
        // AsLinear may give null, so the pointer is checked before use. It points into the
        // workspace and therefore shows the edit made by the dialog.
        auto* rec = AsLinear(&state.workspace.currentGroup()->Measurements(1));
        QVERIFY(rec);
        const MeterTime before = rec->ExpTime;
        // Queued before the trigger, which blocks while the dialog is open; the lambda runs in the
        // dialog's own event loop. A failed QVERIFY here leaves only the lambda, not the test.
        QTimer::singleShot(0, this, [] {
            auto* d = qobject_cast<ExposureDialog*>(QApplication::activeModalWidget());
            QVERIFY(d);
            d->txtTime->setText("03:45");
            QTest::mouseClick(d->cmdOK, Qt::LeftButton);
        });
        w.mnuPopupGroupEditExposure->trigger();
        QCOMPARE(rec->ExpTime.Hour, 3);
        QCOMPARE(rec->ExpTime.Minute, int16_t(45));
        QVERIFY(!state.workspace.currentFolder()->File->DataSaved);
        // Only the exposure time is restored; the folder stays marked as unsaved.
        rec->ExpTime = before;
    }

    void droppingTwoRowsOnAGroupNodeCopiesThem() {
        MainWindow& w = *window;
        // The target has the same caption as the source but lies in the other folder, so the key
        // has to carry the folder's tree id.
        const std::string target = GroupKey(2, "Smith, J");
        const int before = state.workspace.folder(2).Groups(KeyGroup(target)).Measurements.Count();
        Click(GroupKey(1, "Smith, J"));
        GridWidget* grid = w.measurementView->gridCalculator[0];
        // The user presses on row 1 and moves down over row 2 with the button held: both are selected
        // and the drag has begun. (Leaving the grid hands the rows to Qt's drag, which the offscreen
        // platform cannot run: the tree gets the drag's events from the test.)
        auto centre = [&](int row) { return grid->visualRect(grid->model()->index(row, 3)).center(); };
        QTest::mousePress(grid->viewport(), Qt::LeftButton, {}, centre(0));
        // In a move event no button has changed, so the button is NoButton, and the held left
        // button is given in the buttons argument. Without it this would be plain hovering and no
        // selection would grow.
        QMouseEvent over(QEvent::MouseMove, centre(1), grid->viewport()->mapToGlobal(centre(1)), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(grid->viewport(), &over);
        QApplication::processEvents();
        QCOMPARE(SelectedRecordRange(state), (std::pair<int, int>{1, 2}));
        QVERIFY(state.tree.dragInProgress);

        TreeWidget* tree = w.tvTreeView;
        QTreeWidgetItem* item = tree->itemOf(target);
        QVERIFY(item);
        // Scrolling comes first, because visualItemRect depends on the scroll position and the
        // events need a point inside the viewport.
        tree->scrollToItem(item);
        const QPoint at = tree->visualItemRect(item).center();
        // The drag events keep only a pointer to this object, so it has to outlive them all.
        QMimeData rows;
        rows.setData(kMeasurementRowsMime, "0");
        // The events follow the order of a real drag: enter, move, then drop. The enter event must
        // be accepted for the tree to count as a target for this data type.
        QDragEnterEvent enter(at, Qt::CopyAction, &rows, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(tree->viewport(), &enter);
        QVERIFY(enter.isAccepted());
        QDragMoveEvent move(at, Qt::CopyAction, &rows, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(tree->viewport(), &move);
        QCOMPARE(state.tree.tvTreeView.DropHighlight, target);
        QCOMPARE(item->background(0), tree->palette().brush(QPalette::Highlight));
        QDropEvent drop(at, Qt::CopyAction, &rows, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(tree->viewport(), &drop);

        QCOMPARE(state.workspace.folder(2).Groups(KeyGroup(target)).Measurements.Count(), before + 2);
        // The drop also moves the selection to the folder that received the rows.
        QCOMPARE(state.workspace.currentFolder(), &state.workspace.folder(2));
        QVERIFY(state.tree.tvTreeView.DropHighlight.empty());
        QVERIFY(!state.tree.dragInProgress);
        // The node is looked up again by key, since the drop may have rebuilt the tree and the
        // earlier item pointer may no longer be valid.
        QVERIFY(tree->itemOf(target));
        QCOMPARE(tree->itemOf(target)->background(0), QBrush());
        // Each record has a row and the totals take one more: with 3 records before, the grid
        // would show 3 + 2 + 1 = 6.
        QCOMPARE(grid->model()->rowCount(), before + 2 + 1);  // the target's rows and totals shown
        // Ends the press made at the start, so the next test does not begin with the button still
        // held.
        QTest::mouseRelease(grid->viewport(), Qt::LeftButton, {}, centre(1));
    }

    void aDragThatLeavesTheTreeClearsTheHighlight() {
        MainWindow& w = *window;
        Click(GroupKey(1, "Smith, J"));
        // Set by hand in place of a press and move in the grid, as this test is about the tree's
        // side of the drag.
        state.tree.dragInProgress = true;
        TreeWidget* tree = w.tvTreeView;
        QTreeWidgetItem* item = tree->itemOf(GroupKey(1, "Jones, A"));
        QVERIFY(item);
        tree->scrollToItem(item);
        const QPoint at = tree->visualItemRect(item).center();
        QMimeData rows;
        rows.setData(kMeasurementRowsMime, "0");
        QDragEnterEvent enter(at, Qt::CopyAction, &rows, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(tree->viewport(), &enter);
        QDragMoveEvent move(at, Qt::CopyAction, &rows, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(tree->viewport(), &move);
        QVERIFY(!state.tree.tvTreeView.DropHighlight.empty());
        // Leaving removes the highlight from the state and from the item, but the drag is still
        // on, so the pointer can come back.
        QDragLeaveEvent leave;
        QApplication::sendEvent(tree->viewport(), &leave);
        QVERIFY(state.tree.tvTreeView.DropHighlight.empty());
        QCOMPARE(item->background(0), QBrush());

        // Back over the node, then Escape (or a drop outside the tree) ends Qt's drag untaken.
        QDragEnterEvent again(at, Qt::CopyAction, &rows, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(tree->viewport(), &again);
        QApplication::sendEvent(tree->viewport(), &move);
        QVERIFY(!state.tree.tvTreeView.DropHighlight.empty());
        const int records = state.workspace.currentGroup()->Measurements.Count();
        // The signal stands in for the end of Qt's drag, with false for a drop nobody took. It has
        // to end the drag state, clear the highlight and stop the scroll timer without copying
        // rows.
        emit w.measurementView->gridCalculator[0]->rowDragFinished(false);
        QVERIFY(!state.tree.dragInProgress);
        QVERIFY(state.tree.tvTreeView.DropHighlight.empty());
        QCOMPARE(item->background(0), QBrush());
        QVERIFY(!tree->treeScrollTimer->isActive());
        QCOMPARE(state.workspace.currentGroup()->Measurements.Count(), records);
    }

    void draggingNearTheTreesBottomEdgeRunsTheScrollTimer() {
        MainWindow& w = *window;
        Click(GroupKey(1, "Smith, J"));
        state.tree.dragInProgress = true;
        TreeWidget* tree = w.tvTreeView;
        QMimeData rows;
        rows.setData(kMeasurementRowsMime, "0");
        // Three pixels above the lower edge, close enough to start scrolling. The position is
        // taken from the viewport height, so it holds for any window size.
        const QPoint low(20, tree->viewport()->height() - 3);
        QDragEnterEvent enter(low, Qt::CopyAction, &rows, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(tree->viewport(), &enter);
        QDragMoveEvent move(low, Qt::CopyAction, &rows, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(tree->viewport(), &move);
        QVERIFY(tree->treeScrollTimer->isActive());
        QCOMPARE(tree->treeScrollTimer->interval(), 200);
        const QPoint middle(20, tree->viewport()->height() / 2);
        // Away from the edge the timer must stop, or the tree would go on scrolling under a
        // resting pointer.
        QDragMoveEvent away(middle, Qt::CopyAction, &rows, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(tree->viewport(), &away);
        QVERIFY(!tree->treeScrollTimer->isActive());
        // Ends the drag that was started by hand, so the shared state is not left in the middle of
        // one.
        emit w.measurementView->gridCalculator[0]->rowDragFinished(false);
    }

private:
    // Returns the key of the first node in tree order that lies under the folder and has this
    // caption, or an empty string if there is none. The prefix uses the folder's iTreeID, not its
    // number, and its closing slash keeps id 1 from matching id 12.
    std::string GroupKey(int folder, const std::string& name) {
        const std::string prefix = "E/" + std::to_string(state.workspace.folder(folder).iTreeID) + "/";
        for (const TreeNode* n : state.tree.tvTreeView.InTreeOrder())
            if (n->Key.rfind(prefix, 0) == 0 && n->Text == name) return n->Key;
        return "";
    }
    // Takes the number after the last slash, so E/3/2 gives 2. An empty key, as GroupKey returns
    // when it finds nothing, makes std::stoi throw.
    static int KeyGroup(const std::string& key) { return std::stoi(key.substr(key.rfind('/') + 1)); }
    void Click(const std::string& key) { ClickNode(key); }

};

QTEST_MAIN(EditingWindowsTest)
#include "editing_windows_test.moc"
