/*
 * Lets the user filter, view, copy, print and export the register. Refresh() copies the filter and
 * settings into a request and runs the read on a worker thread; its parts come back through a
 * future watcher to showRead(), which fills the tables and lets showHistory() draw the chosen
 * employee from the days kept in days_. requested_ holds the range last asked for, shown_ the one
 * the tables belong to, and titles and the day dialog go by the latter. Copy, print and export all
 * start from CurrentTable(), the table of the tab in front.
 */
#include "ui/register_window.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QFileDialog>
#include <QFutureWatcher>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

#include "export/spreadsheet_export.h"
#include "export/spreadsheet_file.h"
#include "platform/posix_file_system.h"
#include "platform/prompts.h"
#include "qt_platform/qt_clipboard.h"
#include "qt_platform/database_module.h"
#include "qt_platform/print_module.h"
#include "register/register_address.h"
#include "register/register_report.h"
#include "register/register_schema.h"
#include "state/app_state.h"
#include "ui/chart_widget.h"
#include "ui/register_read.h"
#include "ui/register_table_view.h"

namespace jx {
namespace {

QString Iso(const QDate& d) { return d.toString("yyyy-MM-dd"); }

}  // namespace

// Builds the widgets, connects them and starts the first read. The widgets get this window or the
// history page as their parent, so they are deleted with it.
RegisterWindow::RegisterWindow(AppState& state, Prompts& prompts,
                               std::function<void(const StoredMeasurement&)> openMeasurement, QWidget* parent)
    : QWidget(parent, Qt::Window), state_(state), prompts_(prompts), open_(std::move(openMeasurement)) {
    setWindowTitle("Register");
    setObjectName("RegisterWindow");
    resize(1000, 640);
    auto* layout = new QVBoxLayout(this);
    auto* bar = new QHBoxLayout;
    // The range starts 84 days, or twelve weeks, before today.
    fromDate = new QDateEdit(QDate::currentDate().addDays(-84), this);
    toDate = new QDateEdit(QDate::currentDate(), this);
    for (QDateEdit* d : {fromDate, toDate}) {
        d->setCalendarPopup(true);
        d->setDisplayFormat("dd/MM/yyyy");
    }
    employeeFilter = new QLineEdit(this);
    employeeFilter->setPlaceholderText("Employee");
    toolFilter = new QLineEdit(this);
    toolFilter->setPlaceholderText("Tool");
    for (QLineEdit* e : {employeeFilter, toolFilter}) e->setMinimumWidth(110);
    auto* refresh = new QPushButton("&Refresh", this);
    auto* copy = new QPushButton("&Copy", this);
    auto* print = new QPushButton("&Print...", this);
    auto* pdf = new QPushButton("Export Report as &PDF...", this);
    auto* sheet = new QPushButton("Export to &Spreadsheet...", this);
    bar->addWidget(new QLabel("From", this));
    bar->addWidget(fromDate);
    bar->addWidget(new QLabel("to", this));
    bar->addWidget(toDate);
    bar->addWidget(employeeFilter, 1);
    bar->addWidget(toolFilter, 1);
    bar->addWidget(refresh);
    layout->addLayout(bar);
    // The commands on a row of their own, so the filters keep their room in a small window.
    auto* commands = new QHBoxLayout;
    commands->addStretch(1);
    commands->addWidget(copy);
    commands->addWidget(print);
    commands->addWidget(pdf);
    commands->addWidget(sheet);
    layout->addLayout(commands);

    tabs = new QTabWidget(this);
    daysTable = new RegisterTableView(this);
    toolsTable = new RegisterTableView(this);
    exceedancesTable = new RegisterTableView(this);
    // The order of these calls fixes the tab numbers: CurrentTable() picks its table by them, and
    // PrintCurrent() adds the chart for number 3.
    tabs->addTab(daysTable, "Worker days");
    tabs->addTab(toolsTable, "Tools");
    tabs->addTab(exceedancesTable, "Exceedances");
    auto* history = new QWidget(this);
    auto* historyLayout = new QVBoxLayout(history);
    historyEmployee = new QComboBox(history);
    historyChart = new ChartWidget(history);
    historyTable = new RegisterTableView(history);
    historyLayout->addWidget(historyEmployee);
    historyLayout->addWidget(historyChart, 3);
    historyLayout->addWidget(historyTable, 2);
    tabs->addTab(history, "Worker history");
    layout->addWidget(tabs, 1);
    auto* statusBar = new QHBoxLayout;
    status = new QLabel(this);
    status->setTextInteractionFlags(Qt::TextSelectableByMouse);
    busy = new QProgressBar(this);
    busy->setRange(0, 0);  // moving, with no end to show
    busy->setTextVisible(false);
    busy->setMaximumWidth(160);
    busy->hide();
    statusBar->addWidget(status, 1);
    statusBar->addWidget(busy);
    layout->addLayout(statusBar);

    connect(refresh, &QPushButton::clicked, this, &RegisterWindow::Refresh);
    for (QLineEdit* e : {employeeFilter, toolFilter}) connect(e, &QLineEdit::returnPressed, this, &RegisterWindow::Refresh);
    // A date box finishes its editing whenever it loses the focus: read again only for a new range.
    for (QDateEdit* d : {fromDate, toDate})
        connect(d, &QDateEdit::editingFinished, this, [this] {
            const RegisterFilter f = filter();
            // Compared with the range last asked for, not the one shown, so leaving the box while
            // that read still runs does not start it again.
            if (f.from != requested_.from || f.to != requested_.to) Refresh();
        });
    connect(copy, &QPushButton::clicked, this, &RegisterWindow::CopyCurrent);
    // The lambda drops the button's checked flag and leaves the path empty, which selects the
    // printer dialog.
    connect(print, &QPushButton::clicked, this, [this] { PrintCurrent(); });
    connect(pdf, &QPushButton::clicked, this, &RegisterWindow::exportPdf);
    connect(sheet, &QPushButton::clicked, this, [this] {
        const QString path = QFileDialog::getSaveFileName(this, "Export to Spreadsheet", QString(),
                                                          "Excel workbook (*.xlsx);;CSV (*.csv)");
        if (!path.isEmpty()) ExportSpreadsheet(path);
    });
    auto* copyAction = new QAction(this);
    copyAction->setShortcut(QKeySequence::Copy);
    copyAction->setShortcutContext(Qt::WindowShortcut);
    addAction(copyAction);
    connect(copyAction, &QAction::triggered, this, &RegisterWindow::CopyCurrent);
    connect(historyEmployee, &QComboBox::currentTextChanged, this, &RegisterWindow::showHistory);
    // The click gives the row as sorted; tableRow() turns it into the table's row, which is the
    // index into days_.
    connect(daysTable, &QTableView::doubleClicked, this,
            [this](const QModelIndex& at) { ShowDayMeasurements(daysTable->tableRow(at.row())); });
    // Comes last because it reads the filter boxes and sets the status line and progress bar made
    // above. The parts arrive through the event loop, so a caller can still connect to refreshed()
    // after construction.
    Refresh();
}

RegisterWindow::~RegisterWindow() {
    // The worker shares ownership of the flag, so it can still look at it after the window is
    // gone, and stops at its next check.
    if (cancel_) cancel_->store(true);
    // Closing takes the focus from a date box, which would finish its editing and read again.
    for (QDateEdit* d : {fromDate, toDate}) d->blockSignals(true);
}

RegisterFilter RegisterWindow::filter() const {
    RegisterFilter f;
    f.from = Iso(fromDate->date()).toStdString();
    f.to = Iso(toDate->date()).toStdString();
    f.employee = employeeFilter->text().trimmed().toStdString();
    f.tool = toolFilter->text().trimmed().toStdString();
    return f;
}

FigureRules RegisterWindow::rules() const { return {state_.ExposureLimits, state_.prefs.WBV_ExpPoints != 0}; }

// Takes the same steps as ReadRegister(), but on the calling thread and with a connection that the
// caller owns.
std::unique_ptr<Database> RegisterWindow::OpenRegister() const {
    const AddressParse parsed =
        ParseRegisterAddress(state_.prefs.RegisterDatabase, DefaultRegisterPath(JENTRIX_PRODUCT_NAME));
    if (!parsed.address) throw DatabaseError(DbFailure::Other, parsed.error);
    auto db = OpenRegisterDatabase(*parsed.address);
    const SchemaResult schema = EnsureRegisterSchema(*db);
    if (!schema.ok) throw DatabaseError(DbFailure::Other, schema.message);
    return db;
}

// Cancels the running read and starts another with a flag and a number of its own. Both are
// needed: the flag is looked at only between steps, so an old read may still deliver a part, and
// its number then gives it away. With read 3 running, another call makes generation_ 4, and parts
// that carry 3 are dropped.
void RegisterWindow::Refresh() {
    if (cancel_) cancel_->store(true);
    cancel_ = std::make_shared<std::atomic<bool>>(false);
    const int generation = ++generation_;
    requested_ = filter();
    // The settings are copied here, on the window's thread, so the worker does not touch state_.
    RegisterReadRequest request{state_.prefs.RegisterDatabase, DefaultRegisterPath(JENTRIX_PRODUCT_NAME), requested_, rules(),
                                {state_.edition.DecimalSeparator, state_.edition.ThousandsSeparator, false}};
    reading_ = true;
    status->setText("Reading the register...");
    busy->show();
    // This replaces the window's cursor and does not stack, so one unsetCursor() in showRead() is
    // enough however many reads superseded each other.
    setCursor(Qt::BusyCursor);
    // The watcher goes with the window: a read that ends after it is dropped with its result, and
    // the task holds nothing of the window's. Its parts are handed over by pointer, not copied.
    using Part = std::shared_ptr<RegisterReadResult>;
    auto* watcher = new QFutureWatcher<Part>(this);
    // Connected before setFuture(), so that no result is missed. The lambda also takes its copy of
    // the request here, before the task below moves the original away.
    connect(watcher, &QFutureWatcher<Part>::resultReadyAt, this, [this, watcher, generation, request](int at) {
        if (generation != generation_) return;  // a newer read is on its way
        // From here on titles and day dialogs use this filter, even if the boxes have been edited
        // since the read began.
        shown_ = request.filter;
        showRead(*watcher->resultAt(at));
    });
    connect(watcher, &QFutureWatcher<Part>::finished, watcher, &QObject::deleteLater);
    watcher->setFuture(QtConcurrent::run([request = std::move(request), cancel = cancel_](QPromise<Part>& promise) {
        Part last = std::make_shared<RegisterReadResult>(ReadRegister(request, *cancel, [&](RegisterReadResult&& days) {
            promise.addResult(std::make_shared<RegisterReadResult>(std::move(days)));
        }));
        // A cancelled read adds nothing more and leaves the busy display to the read that replaced
        // it. A failed read does add its result, so the error reaches the window.
        if (!last->cancelled) promise.addResult(std::move(last));
    }));
}

// Runs once for each part and moves the tables out of it. In a good read the days come first: they
// fill their tables and the method returns with reading_ still set, then the tools part ends the
// read. A failure has both parts set, so a single call empties the tables, shows the error and
// ends the read.
void RegisterWindow::showRead(RegisterReadResult& part) {
    if (part.hasDays) {
        // Must stay in step with the rows of daysTable, because ShowDayMeasurements() uses the
        // table's row as an index into it.
        days_ = std::move(part.days);
        daysTable->setTable(std::move(part.daysTable));
        exceedancesTable->setTable(std::move(part.exceedancesTable));
        const QString chosen = historyEmployee->currentText();
        // Clearing and refilling the box would signal text changes and redraw the history for
        // passing choices. The signals are held back and showHistory() is called once at the end.
        historyEmployee->blockSignals(true);
        historyEmployee->clear();
        for (const auto& e : part.employees) historyEmployee->addItem(QString::fromStdString(e));
        const int at = historyEmployee->findText(chosen);
        // Keeps the employee chosen before if the new days still have that name, otherwise takes
        // the first.
        historyEmployee->setCurrentIndex(at >= 0 ? at : 0);
        historyEmployee->blockSignals(false);
        showHistory();
        // The tools of an older read are not these days' tools.
        if (!part.hasTools)
            toolsTable->setTable(
                ToolsTable({}, {state_.edition.DecimalSeparator, state_.edition.ThousandsSeparator, false}));
    }
    if (!part.read) {
        status->setText(QString("The register cannot be read: %1").arg(QString::fromStdString(part.error)));
    } else if (!part.hasTools) {
        status->setText("Reading the register: the tools...");
        return;
    } else {
        status->setText(QString("%1: %2 measurements in the range")
                            .arg(QString::fromStdString(part.location))
                            .arg(part.measurements));
    }
    if (part.hasTools) toolsTable->setTable(std::move(part.toolsTable));
    reading_ = false;
    busy->hide();
    unsetCursor();
    // Sent after reading_ is cleared, so a slot that asks IsReading() gets false.
    emit refreshed();
}

// Picks the chosen employee's days out of days_ without going to the database, so changing the
// employee costs no new read.
void RegisterWindow::showHistory() {
    std::vector<WorkerDay> days;
    const std::string who = historyEmployee->currentText().toStdString();
    for (const auto& d : days_)
        if (d.employee == who) days.push_back(d);
    // Kept in a member because the chart widget is given its address, and PrintCurrent() passes
    // the same chart to the printer.
    chart_ = WorkerHistoryChart(days);
    historyChart->setChart(&chart_);
    historyChart->refresh(true);
    const NumberFormat format{state_.edition.DecimalSeparator, state_.edition.ThousandsSeparator, false};
    RegisterTable table = WorkerDaysTable(days, format);
    table.title = "Worker history: " + who;
    historyTable->setTable(std::move(table));
}

// Returns a copy of the table in the order it was given: sorting on screen changes the model's row
// list, not the table.
RegisterTable RegisterWindow::CurrentTable() const {
    switch (tabs->currentIndex()) {
        case 0: return daysTable->cells().table();
        case 1: return toolsTable->cells().table();
        case 2: return exceedancesTable->cells().table();
        default: return historyTable->cells().table();
    }
}

void RegisterWindow::CopyCurrent() {
    QtClipboard clipboard;
    clipboard.Clear();
    clipboard.SetText(RegisterTableText(CurrentTable()));
}

// An empty `pdfPath` asks for a printer by dialog, any other writes to that file. Both then print
// the tab in front in the same way.
bool RegisterWindow::PrintCurrent(const QString& pdfPath) {
    std::string error;
    const std::unique_ptr<Printer> printer =
        pdfPath.isEmpty() ? MakeDialogPrinter(this, &error) : MakePdfPrinter(pdfPath, &error);
    if (!printer) {
        prompts_.MsgBox(error, MsgOkOnly | MsgCritical, "");
        return false;
    }
    const RegisterTable table = CurrentTable();
    // The filter of the tables shown, so the range in the heading fits the figures even when the
    // boxes already hold other dates.
    const RegisterFilter& f = shown_;
    const std::string title = "Register: " + table.title;
    RegisterTable titled = table;
    titled.title += " " + DayText(f.from) + " to " + DayText(f.to);
    // The history tab, number 3, is the one printed with its chart.
    return PrintRegisterTables(state_, prompts_, *printer, title, {titled}, tabs->currentIndex() == 3 ? &chart_ : nullptr);
}

bool RegisterWindow::ExportSpreadsheet(const QString& path) {
    // A failure while writing comes as an exception and ends here as a message and false, so the
    // button's handler has nothing to catch.
    try {
        PosixFileSystem files;
        WriteSpreadsheet(files, path.toStdString(), {RegisterSheet(CurrentTable())}, UserCsvStyle(state_));
        return true;
    } catch (const std::exception& e) {
        prompts_.MsgBox(std::string("The spreadsheet could not be written: ") + e.what(), MsgOkOnly | MsgCritical, "");
        return false;
    }
}

void RegisterWindow::exportPdf() {
    const QString path = QFileDialog::getSaveFileName(this, "Export Report as PDF", QString(), "PDF files (*.pdf)");
    // An empty path, from a cancelled dialog, must not go on, since PrintCurrent() would take it
    // as a request for the printer dialog. May becomes May.pdf, while May.PDF stays as it is.
    if (!path.isEmpty()) PrintCurrent(path.endsWith(".pdf", Qt::CaseInsensitive) ? path : path + ".pdf");
}

// `row` counts in days_, not in the sorted view. The measurements are loaded on the window's own
// thread, and a database failure goes to the status line without opening a dialog.
void RegisterWindow::ShowDayMeasurements(int row) {
    if (row < 0 || row >= static_cast<int>(days_.size())) return;
    const WorkerDay& day = days_[static_cast<std::size_t>(row)];
    // Shared with the double-click handler below, which keeps it alive as long as the dialog. A
    // later refresh that replaces days_ does not affect it.
    auto chosen = std::make_shared<std::vector<StoredMeasurement>>();
    // Starts from the filter shown, so its tool text still applies, then narrows to one day and
    // one exact name. kNoEmployee marks a day without a name and is turned back into an empty one
    // for the query.
    RegisterFilter f = shown_;
    f.from = f.to = day.day;
    f.employee = day.employee == kNoEmployee ? std::string() : day.employee;
    f.exactEmployee = true;
    try {
        auto db = OpenRegister();
        *chosen = LoadMeasurements(*db, f);
    } catch (const DatabaseError& e) {
        status->setText(QString("The register cannot be read: %1").arg(e.what()));
        return;
    }
    const NumberFormat format{state_.edition.DecimalSeparator, state_.edition.ThousandsSeparator, false};
    auto* dialog = new QDialog(this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setObjectName("RegisterDayMeasurements");
    dialog->setWindowTitle(QString::fromStdString(day.employee + ", " + DayText(day.day)));
    dialog->resize(900, 320);
    auto* layout = new QVBoxLayout(dialog);
    auto* table = new RegisterTableView(dialog);
    table->setTable(MeasurementsTable(*chosen, rules(), format));
    layout->addWidget(table);
    layout->addWidget(new QLabel("Double-click a measurement to open its file at its group.", dialog));
    connect(table, &QTableView::doubleClicked, dialog, [this, table, chosen](const QModelIndex& at) {
        if (!at.isValid() || !open_) return;
        // The dialog's table can be sorted too, so the shown row is turned back into the table's
        // row before it indexes the measurements.
        open_((*chosen)[static_cast<std::size_t>(table->tableRow(at.row()))]);
    });
    dialog->show();
}

}  // namespace jx
