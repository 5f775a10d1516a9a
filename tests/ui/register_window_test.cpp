// The register in the window: File > Add to Register on the open file, View > Register's tabs,
// a worker day's measurements opening their group, copy and PDF of a tab; the register read off the
// window's thread: a newer read wins, the window goes while a read hangs, an unreachable register.
#include <QApplication>
#include <QClipboard>
#include <QDate>
#include <QDateEdit>
#include <QLineEdit>
#include <QDialog>
#include <QLabel>
#include <QProcess>
#include <QProgressBar>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTableView>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QThreadPool>

#include "shown_main_window.h"
#include "support/survey_files.h"
#include "ui/download_command.h"
#include "ui/register_commands.h"
#include "ui/register_table_view.h"
#include "ui/register_window.h"

using namespace jx;

namespace {

// Three records of today: Ann's drill twice (one excluded) and Bob's seat.
void WriteTodaysSurvey(const std::string& path) {
    // All three records share one date, so each worker ends up with a single day in the register.
    const QDate today = QDate::currentDate();
    test::SurveyRecord base;
    base.year = today.year(), base.month = today.month(), base.day = today.day();
    test::SurveyRecord a = base, b = base, c = base;
    // Equal axes give a vector sum of 2.5 × √3 = 4.33, from which the expected hand-arm figures
    // follow.
    a.record = "R1", a.x = a.y = a.z = 2.5, a.expHours = 4;
    // Differs from the first record in its number and hour and is excluded by "N". It still counts
    // as a record when added, but adds nothing to the day's figures.
    b.record = "R2", b.hour = 11, b.include = "N";
    c.record = "R3", c.type = 2, c.employee = "Bob", c.tool = "Seat", c.x = 0.2, c.y = 0.3, c.z = 0.9, c.expHours = 6;
    test::WriteSurvey(path, {a, b, c});
}

QString Cell(QTableView* t, int row, const QString& heading) {
    const QAbstractItemModel* m = t->model();
    for (int c = 0; c < m->columnCount(); ++c)
        if (m->headerData(c, Qt::Horizontal).toString() == heading) return m->index(row, c).data().toString();
    return "(no column " + heading + ")";
}

int Rows(QTableView* t) { return t->model()->rowCount(); }

// The window's read has come back.
bool ReadDone(RegisterWindow* r) { return QTest::qWaitFor([r] { return !r->IsReading(); }, 20000); }

// A "PostgreSQL server" that takes connections and never answers: a read of it hangs in its
// connection until release() drops them, and then fails at once.
class HangingServer {
public:
    HangingServer() { server_.listen(QHostAddress::LocalHost); }
    std::string url() const { return "postgresql://nobody@127.0.0.1:" + std::to_string(server_.serverPort()) + "/reg"; }
    // Waits for `n` connections to be taken (the reads are inside their connection's opening).
    bool taken(int n, int ms = 20000) {
        return QTest::qWaitFor([&] {
            while (QTcpSocket* s = server_.nextPendingConnection()) held_.push_back(s);
            return static_cast<int>(held_.size()) >= n;
        }, ms);
    }
    void release() {
        for (QTcpSocket* s : held_) s->abort();
        held_.clear();
    }
    // Every read thread has ended and its result has been handed over.
    static bool settled() {
        if (!QThreadPool::globalInstance()->waitForDone(20000)) return false;
        QTest::qWait(50);
        return true;
    }

private:
    QTcpServer server_;
    std::vector<QTcpSocket*> held_;
};

}  // namespace

class RegisterWindowTest : public QObject, protected test::ShownMainWindow {
    Q_OBJECT
private slots:
    void initTestCase() {
        Q_INIT_RESOURCE(resources);
        QVERIFY(data_.isValid());
        qputenv("XDG_DATA_HOME", data_.path().toUtf8());
        ShowWith("survey.cd5", WriteTodaysSurvey);
    }
    // No read of one test runs on into the next, nor a pool thread into the leak check at exit.
    void cleanup() {
        test::VerifyNoUnexpectedPrompts(prompts);
        QVERIFY(HangingServer::settled());
    }

    void addingTheOpenFileTwiceCountsItOnce() {
        MainWindow& w = *window;
        w.mnuFileOpen->trigger();
        QVERIFY(state.workspace.FolderCount() == 1);
        // An expected box is announced before the trigger, because it appears while the trigger is
        // still running. The count of 3 includes the excluded record.
        prompts.ExpectMsgBox("3 new, 0 updated, 0 unchanged, 0 files failed", "Add to Register");
        w.registerCommands->mnuFileAddToRegister->trigger();
        // Adding the same file again finds its records already there and equal, so none is new or
        // updated.
        prompts.ExpectMsgBox("0 new, 0 updated, 3 unchanged, 0 files failed", "Add to Register");
        w.registerCommands->mnuFileAddToRegister->trigger();
        QVERIFY(QFile::exists(data_.path() + "/Jentrix/register.sqlite"));

        // A finished download goes in without a box when the user asked for it, and not otherwise.
        std::vector<const Folder*> downloaded = {&state.workspace.folder(1)};
        // A known text, so that finding it unchanged after the download proves that nothing was
        // reported.
        w.UpdateStatusText(QString("ready"));
        w.download().onDownloaded(downloaded);
        QCOMPARE(w.StatusText(), QString("ready"));
        state.prefs.AddDownloadsToRegister = true;
        w.download().onDownloaded(downloaded);
        QCOMPARE(w.StatusText(), QString("Register: 0 new, 0 updated, 3 unchanged, 0 files failed"));
        // The state is shared with the tests that follow, so the preference is put back.
        state.prefs.AddDownloadsToRegister = false;
    }

    void theTabsShowTheDaysToolsAndExceedances() {
        RegisterWindow* r = window->registerCommands->ShowRegister();
        QVERIFY(ReadDone(r));
        QVERIFY2(r->status->text().endsWith(": 3 measurements in the range"), qPrintable(r->status->text()));
        QCOMPARE(Rows(r->daysTable), 2);
        // Ann: 2.5 m/s² on each axis (vector sum 4.33) for 4 h: (4.33/2.5)² · 4/8 · 100 = 150 → 151.
        QCOMPARE(Cell(r->daysTable, 0, "Employee"), QString("Ann"));
        QCOMPARE(Cell(r->daysTable, 0, "HAV Points"), QString("151"));
        QCOMPARE(Cell(r->daysTable, 0, "HAV A(8)"), QString("3.06"));
        QCOMPARE(Cell(r->daysTable, 0, "Grade"), QString("Action"));
        QCOMPARE(r->daysTable->model()->index(0, 3).data(Qt::BackgroundRole).value<QBrush>().color(), QColor(255, 128, 0));
        QCOMPARE(Cell(r->daysTable, 1, "WBV A(8)"), QString("0.78"));  // 0.9 · √(6/8)
        QCOMPARE(Rows(r->toolsTable), 2);
        QCOMPARE(Cell(r->toolsTable, 0, "Records"), QString("1"));  // the excluded record is no figure
        QCOMPARE(Rows(r->exceedancesTable), 2);

        r->daysTable->sortByColumn(0, Qt::DescendingOrder);
        QCOMPARE(Cell(r->daysTable, 0, "Employee"), QString("Bob"));
        // Figures sort as numbers, before the empty cell of Bob's day without hand-arm records.
        r->daysTable->sortByColumn(3, Qt::AscendingOrder);
        QCOMPARE(Cell(r->daysTable, 0, "Employee"), QString("Ann"));
        r->employeeFilter->setText("bo");
        r->Refresh();
        QVERIFY(r->IsReading());
        QCOMPARE(r->status->text(), QString("Reading the register..."));
        QVERIFY(r->busy->isVisible());
        QVERIFY(ReadDone(r));
        QVERIFY(!r->busy->isVisible());
        QCOMPARE(Rows(r->daysTable), 1);
        r->employeeFilter->clear();
        r->fromDate->setDate(QDate::currentDate().addDays(1));
        r->Refresh();
        QVERIFY(ReadDone(r));
        QCOMPARE(Rows(r->daysTable), 0);
        r->fromDate->setDate(QDate::currentDate().addDays(-84));
        r->Refresh();
        QVERIFY(ReadDone(r));
    }

    void aDaysMeasurementOpensItsFileAtItsGroup() {
        MainWindow& w = *window;
        w.mnuFileCloseAll->trigger();
        QCOMPARE(state.workspace.FolderCount(), 0);
        RegisterWindow* r = w.registerCommands->ShowRegister();
        QVERIFY(ReadDone(r));
        r->ShowDayMeasurements(0);
        auto* dialog = r->findChild<QDialog*>("RegisterDayMeasurements");
        QVERIFY(dialog);
        auto* table = dialog->findChild<QTableView*>();
        QCOMPARE(Rows(table), 2);
        QCOMPARE(Cell(table, 0, "Points"), QString("151"));
        emit table->doubleClicked(table->model()->index(0, 0));
        QCOMPARE(state.workspace.FolderCount(), 1);
        QVERIFY(state.workspace.currentGroup());
        QCOMPARE(QString::fromStdString(state.workspace.currentGroup()->Name), QString("Hand-arm"));
        QCOMPARE(state.workspace.currentNodeKind(), std::string("E"));
        dialog->close();
    }

    void copyAndPdfOfTheTabInFront() {
        RegisterWindow* r = window->registerCommands->ShowRegister();
        QVERIFY(ReadDone(r));
        r->tabs->setCurrentIndex(2);
        r->CopyCurrent();
        const QString copied = QApplication::clipboard()->text();
        QVERIFY2(copied.startsWith("Employee\tDays at Action\tDays at Limit\tFirst\tLast\r\nAnn\t1\t0\t"), qPrintable(copied));

        r->tabs->setCurrentIndex(3);
        const QString pdf = dir.path() + "/history.pdf";
        QVERIFY(r->PrintCurrent(pdf));
        QProcess text;
        text.start("pdftotext", {"-layout", pdf, "-"});
        QVERIFY(text.waitForFinished());
        const QString out = QString::fromUtf8(text.readAllStandardOutput());
        QVERIFY2(out.contains("Register: Worker history: Ann"), qPrintable(out));
        QVERIFY2(out.contains("Exposure Points"), qPrintable(out));  // the chart's axis
        QVERIFY2(out.contains("Page 1"), qPrintable(out));

        r->tabs->setCurrentIndex(0);
        const QString csv = dir.path() + "/days.csv";
        QVERIFY(r->ExportSpreadsheet(csv));
        QFile written(csv);
        QVERIFY(written.open(QIODevice::ReadOnly));
        const QString lines = QString::fromUtf8(written.readAll());
        QVERIFY2(lines.startsWith("Employee,Date,Records,HAV Points,HAV A(8)"), qPrintable(lines));
        QVERIFY2(lines.contains(",151,3.06,"), qPrintable(lines));
    }

    // Figures as numbers and before texts, dd/mm/yyyy by its day, texts ignoring case, ties in
    // their order; the row's place in the table stays known.
    void theTablesSortAsTheOtherTables() {
        auto text = [](const std::string& t) { return RegisterCell{t, std::nullopt, std::nullopt}; };
        auto figure = [](const std::string& t, double n) { return RegisterCell{t, n, std::nullopt}; };
        RegisterTable table{"t", {"Name", "Date", "Points"}, {}};
        table.rows = {{text("bob"), text("02/01/2025"), figure("10", 10)},
                      {text("Ann"), text("31/12/2024"), figure("9", 9)},
                      {text("ann"), text("01/02/2024"), text("")},
                      {text("Cy"), text("15/06/2025"), figure("100", 100)}};
        RegisterTableView view;
        view.setTable(table);
        auto column = [&](int c) {
            QStringList shown;
            for (int r = 0; r < Rows(&view); ++r) shown << view.model()->index(r, c).data().toString();
            return shown.join(' ');
        };
        QCOMPARE(column(0), QString("bob Ann ann Cy"));  // as given until a column is chosen
        const struct {
            int column;
            Qt::SortOrder order;
            const char* shown;
        } cases[] = {{2, Qt::AscendingOrder, "9 10 100 "}, {2, Qt::DescendingOrder, " 100 10 9"},
                     {1, Qt::AscendingOrder, "01/02/2024 31/12/2024 02/01/2025 15/06/2025"},
                     {0, Qt::AscendingOrder, "ann Ann bob Cy"}, {0, Qt::DescendingOrder, "Cy bob ann Ann"}};
        for (const auto& c : cases) {
            view.sortByColumn(c.column, c.order);
            QCOMPARE(column(c.column), QString(c.shown));
        }
        QCOMPARE(view.tableRow(0), 3);
        view.setTable(table);  // a new read keeps the user's order
        QCOMPARE(column(0), QString("Cy bob Ann ann"));
    }

    // The older read still hangs when the newer one shows; when it ends at last, its result (a
    // failure of another register, with another filter) is dropped.
    void aNewerReadSupersedesOneStillRunning() {
        RegisterWindow* r = window->registerCommands->ShowRegister();
        QVERIFY(ReadDone(r));
        HangingServer hanging;
        QSignalSpy shown(r, &RegisterWindow::refreshed);
        state.prefs.RegisterDatabase = hanging.url();
        r->employeeFilter->setText("bo");
        r->Refresh();
        QVERIFY(hanging.taken(1));
        state.prefs.RegisterDatabase.clear();
        r->employeeFilter->clear();
        r->Refresh();
        QVERIFY(ReadDone(r));
        QCOMPARE(Rows(r->daysTable), 2);
        hanging.release();
        QVERIFY(HangingServer::settled());
        QCOMPARE(shown.count(), 1);
        QCOMPARE(Rows(r->daysTable), 2);
        QCOMPARE(Cell(r->daysTable, 0, "Employee"), QString("Ann"));
        QVERIFY2(r->status->text().endsWith(": 3 measurements in the range"), qPrintable(r->status->text()));
        QVERIFY(!r->IsReading());
    }

    // Closed, then destroyed (a date typed in its box, the focus still there) while its read hangs:
    // it goes at once, and the read ending afterwards touches nothing of it.
    void theWindowGoesWhileItsReadHangs() {
        HangingServer hanging;
        state.prefs.RegisterDatabase = hanging.url();
        auto* r = new RegisterWindow(state, prompts, {});
        r->show();
        QVERIFY(hanging.taken(1));
        r->close();
        QVERIFY(r->IsReading());
        r->show();
        r->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(r));
        r->fromDate->setFocus();
        r->fromDate->setDate(QDate(2020, 1, 1));
        QVERIFY(r->fromDate->hasFocus());
        delete r;
        // Its read was not waited for (it hangs until released), and its going started no other.
        QVERIFY(!hanging.taken(2, 300));
        state.prefs.RegisterDatabase.clear();
        hanging.release();
        QVERIFY(HangingServer::settled());
    }

    void anUnreachableRegisterSaysWhy() {
        QTcpServer closed;
        QVERIFY(closed.listen(QHostAddress::LocalHost));
        const auto port = closed.serverPort();
        closed.close();  // nothing listens there now
        state.prefs.RegisterDatabase = "postgresql://nobody@127.0.0.1:" + std::to_string(port) + "/reg";
        RegisterWindow* r = window->registerCommands->ShowRegister();
        r->Refresh();
        QVERIFY(ReadDone(r));
        state.prefs.RegisterDatabase.clear();
        const QString text = r->status->text();
        QVERIFY2(text.startsWith("The register cannot be read: ") && text.contains("127.0.0.1"), qPrintable(text));
        QCOMPARE(Rows(r->daysTable), 0);
        QCOMPARE(Rows(r->toolsTable), 0);
        r->Refresh();
        QVERIFY(ReadDone(r));
        QCOMPARE(Rows(r->daysTable), 2);
    }

private:
    QTemporaryDir data_;
};

QTEST_MAIN(RegisterWindowTest)
#include "register_window_test.moc"
