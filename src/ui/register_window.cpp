#include "ui/register_window.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QFileDialog>
#include <QFutureWatcher>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

#include "export/spreadsheet_export.h"
#include "export/spreadsheet_file.h"
#include "platform/posix_file_system.h"
#include "platform/prompts.h"
#include "qt_platform/qt_clipboard.h"
#include "qt_platform/qt_database.h"
#include "qt_platform/qt_printer.h"
#include "register/register_address.h"
#include "register/register_report.h"
#include "register/register_schema.h"
#include "state/app_state.h"
#include "ui/chart_widget.h"
#include "ui/register_read.h"

namespace jx {
namespace {

// Sorts by the figure behind a cell, a date by its day, anything else by its text.
class SortItem : public QTableWidgetItem {
public:
    SortItem(const QString& text, QVariant key) : QTableWidgetItem(text), key_(std::move(key)) {}
    bool operator<(const QTableWidgetItem& other) const override {
        const auto* o = dynamic_cast<const SortItem*>(&other);
        if (!o) return QTableWidgetItem::operator<(other);
        if (key_.typeId() == QMetaType::Double && o->key_.typeId() == QMetaType::Double)
            return key_.toDouble() < o->key_.toDouble();
        if (key_.typeId() == QMetaType::Double) return true;  // figures before empty cells
        if (o->key_.typeId() == QMetaType::Double) return false;
        return QString::compare(key_.toString(), o->key_.toString(), Qt::CaseInsensitive) < 0;
    }

private:
    QVariant key_;
};

QTableWidget* NewTable(QWidget* parent) {
    auto* t = new QTableWidget(parent);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->setAlternatingRowColors(true);
    t->verticalHeader()->setVisible(false);
    t->horizontalHeader()->setStretchLastSection(true);
    return t;
}

QString Iso(const QDate& d) { return d.toString("yyyy-MM-dd"); }

}  // namespace

void FillTableWidget(QTableWidget& widget, const RegisterTable& table) {
    widget.setSortingEnabled(false);
    widget.clear();
    widget.setColumnCount(static_cast<int>(table.headings.size()));
    widget.setRowCount(static_cast<int>(table.rows.size()));
    QStringList headings;
    for (const auto& h : table.headings) headings << QString::fromStdString(h);
    widget.setHorizontalHeaderLabels(headings);
    for (int r = 0; r < widget.rowCount(); ++r) {
        const auto& row = table.rows[static_cast<std::size_t>(r)];
        for (int c = 0; c < widget.columnCount() && c < static_cast<int>(row.size()); ++c) {
            const RegisterCell& cell = row[static_cast<std::size_t>(c)];
            const QString text = QString::fromStdString(cell.text);
            QVariant key = cell.number ? QVariant(*cell.number) : QVariant(text);
            // dd/mm/yyyy sorts by its day.
            if (!cell.number && text.size() >= 10 && text[2] == '/' && text[5] == '/')
                key = text.mid(6, 4) + text.mid(3, 2) + text.mid(0, 2) + text.mid(10);
            auto* item = new SortItem(text, key);
            item->setData(Qt::UserRole, r);
            if (cell.number) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            if (cell.colour) item->setBackground(QColor(cell.colour->r, cell.colour->g, cell.colour->b));
            widget.setItem(r, c, item);
        }
    }
    widget.resizeColumnsToContents();
    widget.setSortingEnabled(true);
}

RegisterWindow::RegisterWindow(AppState& state, Prompts& prompts,
                               std::function<void(const StoredMeasurement&)> openMeasurement, QWidget* parent)
    : QWidget(parent, Qt::Window), state_(state), prompts_(prompts), open_(std::move(openMeasurement)) {
    setWindowTitle("Register");
    setObjectName("RegisterWindow");
    resize(1000, 640);
    auto* layout = new QVBoxLayout(this);
    auto* bar = new QHBoxLayout;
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
    daysTable = NewTable(this);
    toolsTable = NewTable(this);
    exceedancesTable = NewTable(this);
    tabs->addTab(daysTable, "Worker days");
    tabs->addTab(toolsTable, "Tools");
    tabs->addTab(exceedancesTable, "Exceedances");
    auto* history = new QWidget(this);
    auto* historyLayout = new QVBoxLayout(history);
    historyEmployee = new QComboBox(history);
    historyChart = new ChartWidget(history);
    historyTable = NewTable(history);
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
            if (f.from != requested_.from || f.to != requested_.to) Refresh();
        });
    connect(copy, &QPushButton::clicked, this, &RegisterWindow::CopyCurrent);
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
    connect(daysTable, &QTableWidget::cellDoubleClicked, this, [this](int row, int) {
        if (auto* item = daysTable->item(row, 0)) ShowDayMeasurements(item->data(Qt::UserRole).toInt());
    });
    Refresh();
}

RegisterWindow::~RegisterWindow() {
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

std::unique_ptr<Database> RegisterWindow::OpenRegister() const {
    const AddressParse parsed =
        ParseRegisterAddress(state_.prefs.RegisterDatabase, DefaultRegisterPath(JENTRIX_PRODUCT_NAME));
    if (!parsed.address) throw DatabaseError(DbFailure::Other, parsed.error);
    auto db = OpenQtDatabase(*parsed.address);
    const SchemaResult schema = EnsureRegisterSchema(*db);
    if (!schema.ok) throw DatabaseError(DbFailure::Other, schema.message);
    return db;
}

void RegisterWindow::Refresh() {
    if (cancel_) cancel_->store(true);
    cancel_ = std::make_shared<std::atomic<bool>>(false);
    const int generation = ++generation_;
    requested_ = filter();
    RegisterReadRequest request{state_.prefs.RegisterDatabase, DefaultRegisterPath(JENTRIX_PRODUCT_NAME), requested_, rules(),
                                {state_.edition.DecimalSeparator, state_.edition.ThousandsSeparator, false}};
    reading_ = true;
    status->setText("Reading the register...");
    busy->show();
    setCursor(Qt::BusyCursor);
    // The watcher goes with the window: a read that ends after it is dropped with its result, and
    // the task holds nothing of the window's.
    auto* watcher = new QFutureWatcher<RegisterReadResult>(this);
    connect(watcher, &QFutureWatcher<RegisterReadResult>::finished, this, [this, watcher, generation, request] {
        watcher->deleteLater();
        if (generation != generation_) return;  // a newer read is on its way
        RegisterReadResult result = watcher->future().takeResult();
        shown_ = request.filter;
        showRead(result);
    });
    watcher->setFuture(QtConcurrent::run(
        [request = std::move(request), cancel = cancel_] { return ReadRegister(request, *cancel); }));
}

void RegisterWindow::showRead(RegisterReadResult& result) {
    reading_ = false;
    busy->hide();
    unsetCursor();
    status->setText(result.read ? QString("%1: %2 measurements in the range")
                                      .arg(QString::fromStdString(result.location))
                                      .arg(result.measurements)
                                : QString("The register cannot be read: %1").arg(QString::fromStdString(result.error)));
    days_ = std::move(result.days);
    daysTable_ = std::move(result.daysTable);
    toolsTable_ = std::move(result.toolsTable);
    exceedancesTable_ = std::move(result.exceedancesTable);
    FillTableWidget(*daysTable, daysTable_);
    FillTableWidget(*toolsTable, toolsTable_);
    FillTableWidget(*exceedancesTable, exceedancesTable_);
    const QString chosen = historyEmployee->currentText();
    historyEmployee->blockSignals(true);
    historyEmployee->clear();
    for (const auto& e : result.employees) historyEmployee->addItem(QString::fromStdString(e));
    const int at = historyEmployee->findText(chosen);
    historyEmployee->setCurrentIndex(at >= 0 ? at : 0);
    historyEmployee->blockSignals(false);
    showHistory();
    emit refreshed();
}

void RegisterWindow::showHistory() {
    std::vector<WorkerDay> days;
    const std::string who = historyEmployee->currentText().toStdString();
    for (const auto& d : days_)
        if (d.employee == who) days.push_back(d);
    chart_ = WorkerHistoryChart(days);
    historyChart->setChart(&chart_);
    historyChart->refresh(true);
    const NumberFormat format{state_.edition.DecimalSeparator, state_.edition.ThousandsSeparator, false};
    historyDays_ = WorkerDaysTable(days, format);
    historyDays_.title = "Worker history: " + who;
    FillTableWidget(*historyTable, historyDays_);
}

RegisterTable RegisterWindow::CurrentTable() const {
    switch (tabs->currentIndex()) {
        case 0: return daysTable_;
        case 1: return toolsTable_;
        case 2: return exceedancesTable_;
        default: return historyDays_;
    }
}

void RegisterWindow::CopyCurrent() {
    QtClipboard clipboard;
    clipboard.Clear();
    clipboard.SetText(RegisterTableText(CurrentTable()));
}

bool RegisterWindow::PrintCurrent(const QString& pdfPath) {
    std::unique_ptr<QtPrinter> printer =
        pdfPath.isEmpty() ? std::make_unique<QtPrinter>(this) : std::make_unique<QtPrinter>(pdfPath);
    const RegisterTable table = CurrentTable();
    const RegisterFilter& f = shown_;
    const std::string title = "Register: " + table.title;
    RegisterTable titled = table;
    titled.title += " " + DayText(f.from) + " to " + DayText(f.to);
    return PrintRegisterTables(state_, prompts_, *printer, title, {titled}, tabs->currentIndex() == 3 ? &chart_ : nullptr);
}

bool RegisterWindow::ExportSpreadsheet(const QString& path) {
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
    if (!path.isEmpty()) PrintCurrent(path.endsWith(".pdf", Qt::CaseInsensitive) ? path : path + ".pdf");
}

void RegisterWindow::ShowDayMeasurements(int row) {
    if (row < 0 || row >= static_cast<int>(days_.size())) return;
    const WorkerDay& day = days_[static_cast<std::size_t>(row)];
    auto chosen = std::make_shared<std::vector<StoredMeasurement>>();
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
    auto* table = NewTable(dialog);
    FillTableWidget(*table, MeasurementsTable(*chosen, rules(), format));
    layout->addWidget(table);
    layout->addWidget(new QLabel("Double-click a measurement to open its file at its group.", dialog));
    connect(table, &QTableWidget::cellDoubleClicked, dialog, [this, table, chosen](int r, int) {
        const auto* item = table->item(r, 0);
        if (!item || !open_) return;
        open_((*chosen)[static_cast<std::size_t>(item->data(Qt::UserRole).toInt())]);
    });
    dialog->show();
}

}  // namespace jx
