/*
 * Builds two history pages over a const view model: a table on a panel shifted by two scroll bars,
 * and a chart filling the space under a fixed top. Both hold a record grid and a display choice
 * passed in or made here, and draw what the model holds. A user's pick and a settled scroll value
 * leave as signals. New contents come back through refresh() or, after a scroll, through place()
 * with a placement worked out from the model and the bar's value.
 */
#include "ui/history_pages.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QCoreApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QScrollBar>
#include <QTimer>

#include "ui/chart_widget.h"
#include "ui/grid_widget.h"
#include "ui/twips.h"

namespace jx {
namespace {

constexpr int kDisplayTop = 1700;  // twips: the "Display" choice sits just above the table
constexpr int kChartTop = 2200;     // twips: the history chart under the grid and the choice
constexpr int kChartMinHeight = 3600;  // twips: below it a small window scrolls the page instead

}  // namespace

DisplayChoice::DisplayChoice(QWidget* parent) : QWidget(parent) {
    label_ = new QLabel("Display", this);
    label_->setObjectName("displayLabel");
    list_ = new QComboBox(this);
    list_->setObjectName("cbDisplay");
    list_->setMinimumWidth(TwipsToPx(1500));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(label_);
    row->addWidget(list_);
    row->addStretch();
    // The activated signal comes from a user's pick, not from an index set in code, so refresh()
    // can move the selection without reporting a choice.
    connect(list_, &QComboBox::activated, this, &DisplayChoice::chosen);
}

void DisplayChoice::refresh(const MeasurementViewModel& model) {
    // The window's texts are filled from string ids when it loads; this label has none.
    label_->setText("Display");
    const QSignalBlocker block(list_);
    QStringList items;
    for (const std::string& c : model.HistoryDisplayChoices) items.append(QString::fromStdString(c));
    QStringList shown;
    for (int i = 0; i < list_->count(); ++i) shown.append(list_->itemText(i));
    // The entries are rebuilt only when their texts differ, so an ordinary refresh leaves the list
    // itself alone and just sets the index.
    if (shown != items) {
        list_->clear();
        list_->addItems(items);
    }
    list_->setCurrentIndex(model.HistoryDisplayIndex);
    // No layout of the pages sizes this widget; they place it with move(), so it has to take its
    // own size once the texts are in.
    adjustSize();
}

HistoryTablePage::HistoryTablePage(const MeasurementViewModel& model, GridWidget* recordGrid, QWidget* parent)
    : QWidget(parent), model_(model), recordGrid_(recordGrid) {
    setObjectName("HistoryTablePage");
    panel_ = new QWidget(this);
    panel_->setObjectName("picContent3");
    // The record's grid has to be a child of the panel to shift with it. Its visibility is then
    // set by place().
    recordGrid_->setParent(panel_);
    display = new DisplayChoice(panel_);
    gridHistory = new GridWidget(kTabHistoryTable, panel_);
    gridHistory->setObjectName("gridHistory");
    gridHistory->setGrid(&model_.gridHistory);
    gridHistory->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    gridHistory->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    VScroll1 = new QScrollBar(Qt::Vertical, this);
    VScroll1->setObjectName("VScroll1");
    // One step a sample; the table is refilled once the bar has settled, not on every pixel of a drag.
    settle_ = new QTimer(this);
    settle_->setSingleShot(true);
    settle_->setInterval(0);
    // The overload without arguments is picked on purpose: the other one would take the bar's
    // value as the timer interval. Each change restarts the timer, so a burst of changes ends in
    // one scrolled signal carrying the value read at the timeout.
    connect(VScroll1, &QScrollBar::valueChanged, settle_, qOverload<>(&QTimer::start));
    connect(settle_, &QTimer::timeout, this, [this] { emit scrolled(VScroll1->value()); });
    // The horizontal bar shifts the panel left by its value.
    HScroll1 = new QScrollBar(Qt::Horizontal, this);
    HScroll1->setObjectName("HScroll1");
    connect(HScroll1, &QScrollBar::valueChanged, this, [this](int x) { panel_->move(-x, -shiftPx_); });
    connect(display, &DisplayChoice::chosen, this, &HistoryTablePage::displayChosen);
    // The table shows its whole window and scrolls nothing itself: its wheel and paging keys move
    // the panel's bar, the one place the position is kept.
    gridHistory->viewport()->installEventFilter(this);
    gridHistory->installEventFilter(this);
}

// Returning true keeps the event from the grid, which would otherwise act on it as well. Events
// not redirected to the bar go on as usual.
bool HistoryTablePage::eventFilter(QObject* watched, QEvent* e) {
    if (watched == gridHistory->viewport() && e->type() == QEvent::Wheel) {
        QCoreApplication::sendEvent(VScroll1, e);
        return true;
    }
    if (watched == gridHistory && e->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(e);
        const bool control = key->modifiers() & Qt::ControlModifier;
        QAbstractSlider::SliderAction action = QAbstractSlider::SliderNoAction;
        if (key->key() == Qt::Key_PageDown) action = QAbstractSlider::SliderPageStepAdd;
        if (key->key() == Qt::Key_PageUp) action = QAbstractSlider::SliderPageStepSub;
        // Home and End count only together with Ctrl; pressed alone they leave the action at
        // SliderNoAction and reach the grid.
        if (control && key->key() == Qt::Key_End) action = QAbstractSlider::SliderToMaximum;
        if (control && key->key() == Qt::Key_Home) action = QAbstractSlider::SliderToMinimum;
        if (action != QAbstractSlider::SliderNoAction) {
            VScroll1->triggerAction(action);
            return true;
        }
    }
    return QWidget::eventFilter(watched, e);
}

void HistoryTablePage::refresh() {
    recordGrid_->refresh();
    display->refresh(model_);
    gridHistory->refresh();
    // With the bar's signals blocked, a new range or the jump to 0 does not start the settle
    // timer. The panel is placed directly below instead.
    const QSignalBlocker block(VScroll1);
    VScroll1->setRange(0, HistoryScrollMaximum(model_));
    VScroll1->setPageStep(20);
    // A fill the bar did not scroll to (another record, another choice, the tab shown again) is
    // the first window of a new view: it starts at the top.
    if (model_.HistoryTableFills != placedFill_) VScroll1->setValue(0);
    place(HistoryTablePlacement(model_, VScroll1->value()));
}

// Takes positions in twips and turns them into pixels. The grid is refreshed before its width is
// read, and the bars are laid out after the panel has its size, because the horizontal range
// depends on it.
void HistoryTablePage::place(const HistoryScroll& p) {
    recordGrid_->move(0, 0);
    recordGrid_->setVisible(p.upperControlsShown);
    display->setVisible(p.upperControlsShown);
    display->move(0, TwipsToPx(kDisplayTop));
    gridHistory->refresh();
    gridHistory->horizontalHeader()->setVisible(!model_.HistoryHeadingCollapsed);
    const int width = TwipsToPx(model_.gridHistory.TotalWidth() + 80);
    gridHistory->setFixedSize(width, TwipsToPx(p.tableHeight));
    gridHistory->move(0, TwipsToPx(p.tableTop));
    const int panelWidth = std::max({width, recordGrid_->width(), display->width()}) + TwipsToPx(200);
    panel_->resize(panelWidth, TwipsToPx(p.panelHeight));
    // Whole rows shifted, less a remainder: 3 rows with a remainder of 0 move the panel up by
    // three row heights. It is stored before layOutBars(), where a shrinking range can change the
    // horizontal value and run the handler that moves the panel with shiftPx_.
    shiftPx_ = p.shiftRows * TwipsToPx(GridModel::kRowHeight) - TwipsToPx(p.shiftLessTwips);
    placedFill_ = model_.HistoryTableFills;
    layOutBars();
    panel_->move(-HScroll1->value(), -shiftPx_);
}

// The bars leave the lower right corner free. On a page of 800 by 600 pixels with bars 16 thick,
// the vertical one is 584 high at x 784, the horizontal one 784 wide at y 584, and a panel 1000
// wide gives a horizontal range of 0 to 216.
void HistoryTablePage::layOutBars() {
    const int v = VScroll1->sizeHint().width();
    const int h = HScroll1->sizeHint().height();
    VScroll1->setGeometry(width() - v, 0, v, height() - h);
    HScroll1->setGeometry(0, height() - h, width() - v, h);
    HScroll1->setRange(0, std::max(0, panel_->width() - (width() - v)));
    HScroll1->setPageStep(std::max(1, width() - v));
    // The panel is a sibling of the bars and can be larger than the page, so the bars are kept on
    // top of it.
    VScroll1->raise();
    HScroll1->raise();
}

void HistoryTablePage::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    layOutBars();
}

HistoryGraphPage::HistoryGraphPage(const MeasurementViewModel& model, GridWidget* recordGrid, QWidget* parent)
    : QWidget(parent), model_(model), recordGrid_(recordGrid) {
    setObjectName("HistoryGraphPage");
    recordGrid_->setParent(this);
    display = new DisplayChoice(this);
    chartHistory = new ChartWidget(this);
    chartHistory->setObjectName("chartHistory");
    chartHistory->setChart(&model_.chartHistory);
    // 2200 plus 3600 twips: the page asks for at least 5800, enough for the top part and the
    // smallest chart.
    setMinimumHeight(TwipsToPx(kChartTop + kChartMinHeight));
    connect(display, &DisplayChoice::chosen, this, &HistoryGraphPage::displayChosen);
}

void HistoryGraphPage::refresh() {
    recordGrid_->refresh();
    display->refresh(model_);
    // The chart gets its geometry before it is refreshed, so it draws for the size it will have.
    layOut();
    chartHistory->refresh();
}

void HistoryGraphPage::layOut() {
    recordGrid_->move(0, 0);
    display->move(0, TwipsToPx(kDisplayTop));
    const int top = TwipsToPx(kChartTop);
    // On a page 7000 twips high the chart gets 4800; on one of 5000 only 2800 would be left, so it
    // keeps 3600 and reaches past the lower edge.
    chartHistory->setGeometry(0, top, width(), std::max(TwipsToPx(kChartMinHeight), height() - top));
}

void HistoryGraphPage::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    layOut();
}

}  // namespace jx
