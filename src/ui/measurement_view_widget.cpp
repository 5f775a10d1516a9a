/*
 * Builds and lays out the measurement view: a row of tabs with grids, history pages and alarm
 * tables, above a frame holding a rich text summary and a tool picture. The constructor creates
 * the widgets once and hands the grids and charts pointers into the model, which must therefore
 * outlive the view. After a model change, refresh() brings the widgets up to date and ends in
 * SizeControls(), which also runs on resize, on show and on a tab change. Positions are given in
 * twips and converted to pixels. User actions leave as signals, and the code here does not itself
 * write to the model.
 */
#include "ui/measurement_view_widget.h"

#include <QContextMenuEvent>
#include <QLabel>
#include <QPixmap>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QTabBar>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QVBoxLayout>

#include "analysis/alarm_view.h"
#include "shell/home_page_layout.h"
#include "ui/chart_widget.h"
#include "ui/grid_widget.h"
#include "ui/history_pages.h"
#include "ui/twips.h"

namespace jx {
namespace {

// The order is fixed: a tab's index picks its caption here as well as its visibility flag, scroll
// area and calculator grid.
const char* const kTabCaptions[kTabCount] = {"Calculator", "VDV Calculator", "Cumulative Data", "History (Table)",
                                             "History (Graph)", "Trend Analysis", "Alarms"};
// Marker symbols: check boxes for the good grades, a cross for warning and danger.
const char* const kGradeSymbols[4] = {"\u2611", "\u2611", "\u2716", "\u2612"};

// A twip is 1/1440 inch, so 2200 twips come to about 147 pixels at 96 dpi.
QPoint TwipsPoint(double x, double y) { return {TwipsToPx(x), TwipsToPx(y)}; }

}  // namespace

void SummaryTextEdit::setRightMargin(int px) {
    // New viewport margins make the text area lay itself out again, so an unchanged value is
    // skipped.
    if (viewportMargins().right() != px) setViewportMargins(0, 0, px, 0);
}

// Makes the coloured symbol box used by both the legend and the alarm markers, which keeps the two
// alike. The grade indexes kGradeSymbols directly and must be 0 to 3. The parent owns the label.
QLabel* MakeGradeBox(int grade, QWidget* parent) {
    auto* box = new QLabel(QString::fromUtf8(kGradeSymbols[grade]), parent);
    const Rgb c = GradeColour(grade);
    box->setAlignment(Qt::AlignCenter);
    box->setStyleSheet(QString("background-color: rgb(%1,%2,%3); border: 1px solid #606060; font-weight: bold;")
                           .arg(c.r).arg(c.g).arg(c.b));
    return box;
}

// Replaces the whole content of the box: plain text first, then character formats span by span,
// then tab stops. Painting is held back so the half-formatted text is not seen.
void ApplyRichText(QTextEdit* box, const RichText& text) {
    box->setUpdatesEnabled(false);
    box->clear();
    box->setPlainText(QString::fromStdString(text.Text));
    QTextCursor cursor(box->document());
    // Spans count bytes of UTF-8 while the cursor counts UTF-16 units, so the text before the
    // offset is converted and measured. In "é5" the digit starts at byte 2 but at cursor position
    // 1. Offsets past the end are cut to the text's length.
    auto position = [&](std::size_t bytes) {
        return static_cast<int>(QString::fromUtf8(text.Text.data(), static_cast<qsizetype>(std::min(bytes, text.Text.size()))).size());
    };
    // pointSizeF() is not positive for a font sized in pixels; 8 points then serve as the base.
    // With that base a sizeDelta of 2 gives 10 points.
    const qreal baseSize = box->font().pointSizeF() > 0 ? box->font().pointSizeF() : 8;
    for (const RichTextSpan& span : text.Spans) {
        cursor.setPosition(position(span.start));
        cursor.setPosition(position(span.start + span.length), QTextCursor::KeepAnchor);
        QTextCharFormat f;
        if (span.bold) f.setFontWeight(QFont::Bold);
        if (span.sizeDelta) f.setFontPointSize(baseSize + span.sizeDelta);
        if (span.colour) f.setForeground(QColor(span.colour->r, span.colour->g, span.colour->b));
        // Merging changes just the properties set in f, so overlapping spans add up: a bold span
        // inside a coloured one keeps its colour.
        cursor.mergeCharFormat(f);
    }
    QList<QTextOption::Tab> tabs;
    for (int stop : text.TabStops) tabs.append(QTextOption::Tab(TwipsToPx(stop), QTextOption::LeftTab));
    // Tab stops belong to the paragraph format, and setPlainText makes one block per line, so each
    // block is given them. Starting from the block's own format keeps its other settings.
    for (QTextBlock b = box->document()->begin(); b.isValid(); b = b.next()) {
        QTextCursor c(b);
        QTextBlockFormat bf = b.blockFormat();
        bf.setTabPositions(tabs);
        c.setBlockFormat(bf);
    }
    box->setVisible(text.Visible);
    box->setUpdatesEnabled(true);
}

// Order matters here: the tab loop has to fill picBox and gridCalculator before
// buildHistoryPages() uses them, and refresh() comes last because it touches the widgets made
// above it.
MeasurementViewWidget::MeasurementViewWidget(const MeasurementViewModel& model, QWidget* parent)
    : QWidget(parent), model_(model) {
    setObjectName("MeasurementView");
    splitterHorizontal = new QSplitter(Qt::Vertical, this);
    splitterHorizontal->setObjectName("imgSplitterHorizontal");
    splitterHorizontal->setChildrenCollapsible(false);
    splitterHorizontal->setHandleWidth(TwipsToPx(80));

    tabMeasurement = new QTabWidget(splitterHorizontal);
    tabMeasurement->setObjectName("tabMeasurement");
    tabMeasurement->setTabPosition(QTabWidget::South);
    tabMeasurement->tabBar()->setFixedHeight(TwipsToPx(350));
    tabMeasurement->tabBar()->setFocusPolicy(Qt::StrongFocus);
    for (int t = 0; t < kTabCount; ++t) {
        auto* area = new QScrollArea;
        area->setObjectName(QString("picBox%1").arg(t));
        // SizeControls() sets the size of the content itself, and the area scrolls when that
        // exceeds the space. The history pages switch this to true later.
        area->setWidgetResizable(false);
        area->setBackgroundRole(QPalette::Window);
        auto* box = new QWidget;
        box->setObjectName(QString("picContent%1").arg(t));
        area->setWidget(box);
        picBox[static_cast<std::size_t>(t)] = area;
        auto* grid = new GridWidget(t, box);
        grid->setObjectName(QString("gridCalculator%1").arg(t));
        grid->setGrid(&model_.gridCalculator[static_cast<std::size_t>(t)]);
        gridCalculator[static_cast<std::size_t>(t)] = grid;
        tabMeasurement->addTab(area, kTabCaptions[t]);
    }
    buildHistoryPages();
    // The cumulative tab has a second grid besides its calculator grid; the alarm tab below gets
    // two more, with a caption and the legend.
    gridCumulative2 = new GridWidget(kTabCumulative, content(kTabCumulative));
    gridCumulative2->setObjectName("gridCumulative2");
    gridCumulative2->setGrid(&model_.gridCumulative[kTabCumulative]);
    QWidget* alarms = content(kTabAlarms);
    gridCumulative6 = new GridWidget(kTabAlarms, alarms);
    gridCumulative6->setObjectName("gridCumulative6");
    gridCumulative6->setGrid(&model_.gridCumulative[kTabAlarms]);
    gridAlarms = new GridWidget(kTabAlarms, alarms);
    gridAlarms->setObjectName("gridAlarms");
    gridAlarms->setGrid(&model_.gridAlarms);
    alarmCaptionLabel = new QLabel(alarms);
    alarmCaptionLabel->setObjectName("alarmCaptionLabel");
    QFont bold = alarmCaptionLabel->font();
    bold.setBold(true);
    alarmCaptionLabel->setFont(bold);
    for (int g = 0; g < 4; ++g) {
        rtbLegend[static_cast<std::size_t>(g)] = MakeGradeBox(g, alarms);
        legendLabel[static_cast<std::size_t>(g)] = new QLabel(GradeLegend(g), alarms);
    }
    // Connected after the tabs were added, since adding the first one already emits
    // currentChanged. Changes made by refresh() are ignored through updatingTabs_, so tabChosen
    // does not report the model's own selection back.
    connect(tabMeasurement, &QTabWidget::currentChanged, this, [this](int tab) {
        if (updatingTabs_) return;
        SizeControls();
        emit tabChosen(tab);
    });

    frameRTB = new QWidget(splitterHorizontal);
    frameRTB->setObjectName("frameRTB");
    rtfSummary = new SummaryTextEdit(frameRTB);
    rtfSummary->setObjectName("rtfSummary");
    rtfSummary->setReadOnly(true);
    rtfSummary->setTabChangesFocus(true);
    // Without wrapping, the columns made by the tab stops stay aligned on long lines.
    rtfSummary->setLineWrapMode(QTextEdit::NoWrap);
    rtfSummary->setFont(QFont("Arial", 8));
    rtfSummary->setContextMenuPolicy(Qt::NoContextMenu);
    // Mouse events of a text edit arrive at its viewport, so the filter has to sit there to see
    // right clicks.
    rtfSummary->viewport()->installEventFilter(this);
    toolPic = new QLabel(frameRTB);
    toolPic->setObjectName("toolPic");
    toolPic->setAlignment(Qt::AlignCenter);
    toolPic->setFrameShape(QFrame::Box);
    // A QLabel has no click signal; eventFilter() makes one from the mouse release.
    toolPic->installEventFilter(this);
    frameRTB->installEventFilter(this);
    // Adding a widget that is already in the splitter moves it to the end, so these two calls fix
    // the order: tabs at 0, frame at 1. The stretch factors below and the sizes in SizeControls()
    // rely on it. Extra height goes to the tabs.
    splitterHorizontal->addWidget(tabMeasurement);
    splitterHorizontal->addWidget(frameRTB);
    splitterHorizontal->setStretchFactor(0, 1);
    splitterHorizontal->setStretchFactor(1, 0);
    refresh();
}

// Gives the widget now inside the tab's scroll area; for the history and trend tabs that is the
// page put in by buildHistoryPages().
QWidget* MeasurementViewWidget::content(int tab) const { return picBox[static_cast<std::size_t>(tab)]->widget(); }

// Carries the model's state into the widgets. Call it after the model changes; the order of the
// last steps matters, because SizeControls() measures the refreshed grids and places the rebuilt
// markers.
void MeasurementViewWidget::refresh() {
    // Hiding a tab or setting the index can emit currentChanged; the flag keeps the slot from
    // treating that as a choice by the user.
    updatingTabs_ = true;
    for (int t = 0; t < kTabCount; ++t) {
        const bool shown = model_.TabVisible[static_cast<std::size_t>(t)];
        tabMeasurement->setTabVisible(t, shown);
        // Qt 6.4's arrow keys and wheel skip disabled tabs but not hidden ones.
        tabMeasurement->setTabEnabled(t, shown);
    }
    // A selection outside the tab range leaves the current tab as it is.
    if (model_.SelectedTab >= 0 && model_.SelectedTab < kTabCount) tabMeasurement->setCurrentIndex(model_.SelectedTab);
    updatingTabs_ = false;
    for (GridWidget* g : gridCalculator) g->refresh();
    historyTable->refresh();
    historyGraph->refresh();
    chartTrend->refresh();
    for (GridWidget* g : {gridCumulative2, gridCumulative6, gridAlarms}) g->refresh();
    alarmCaptionLabel->setText(QString::fromStdString(model_.AlarmCaption));
    for (int g = 0; g < 4; ++g) {
        legendLabel[static_cast<std::size_t>(g)]->setText(GradeLegend(g));
        rtbLegend[static_cast<std::size_t>(g)]->setText(QString::fromUtf8(kGradeSymbols[g]));
    }
    alarmCaptionLabel->adjustSize();
    rebuildMarkers();
    refreshSummary();
    refreshToolPicture();
    SizeControls();
}

// Swaps the plain content of the history and trend tabs for full pages and forwards the signals of
// those pages.
void MeasurementViewWidget::buildHistoryPages() {
    // The pages fill their tabs; tab 3 scrolls with its own bars, the vertical one paging through
    // the samples.
    historyTable = new HistoryTablePage(model_, gridCalculator[kTabHistoryTable]);
    historyGraph = new HistoryGraphPage(model_, gridCalculator[kTabHistoryGraph]);
    auto* trend = new QWidget;
    trend->setObjectName("picContent5");
    // QScrollArea::setWidget deletes the widget it replaces along with its children. The grid
    // moves to the new page first, since gridCalculator still points to it and refresh() uses it.
    // It stays hidden because the chart fills the tab.
    gridCalculator[kTabTrend]->setParent(trend);
    gridCalculator[kTabTrend]->hide();
    chartTrend = new ChartWidget(trend);
    chartTrend->setObjectName("chartTrend");
    chartTrend->setChart(&model_.chartTrend);
    auto* trendLayout = new QVBoxLayout(trend);
    trendLayout->setContentsMargins(0, 0, 0, 0);
    trendLayout->addWidget(chartTrend);
    const std::pair<int, QWidget*> pages[] = {
        {kTabHistoryTable, historyTable}, {kTabHistoryGraph, historyGraph}, {kTabTrend, trend}};
    for (auto [tab, page] : pages) {
        QScrollArea* area = picBox[static_cast<std::size_t>(tab)];
        area->setWidget(page);
        // These pages follow the size of the tab, so SizeControls() leaves them out.
        area->setWidgetResizable(true);
        // The table page has its own bars; the chart page scrolls when the window is too low for it.
        const bool chart = tab == kTabHistoryGraph;
        area->setVerticalScrollBarPolicy(chart ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
        area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    }
    // Both pages report just a position; the tab index is added so that one signal can serve the
    // two.
    connect(historyTable, &HistoryTablePage::displayChosen, this,
            [this](int position) { emit historyDisplayChosen(kTabHistoryTable, position); });
    connect(historyGraph, &HistoryGraphPage::displayChosen, this,
            [this](int position) { emit historyDisplayChosen(kTabHistoryGraph, position); });
    connect(historyTable, &HistoryTablePage::scrolled, this, &MeasurementViewWidget::historyScrolled);
    // The grid reports each button released, so the right one is picked out here. The two charts
    // already have a signal for it, and all three sources end in historyRightClicked.
    connect(historyTable->gridHistory, &GridWidget::mouseReleased, this, [this](Qt::MouseButton b) {
        if (b == Qt::RightButton) emit historyRightClicked();
    });
    connect(historyGraph->chartHistory, &ChartWidget::rightClicked, this, &MeasurementViewWidget::historyRightClicked);
    connect(chartTrend, &ChartWidget::rightClicked, this, &MeasurementViewWidget::historyRightClicked);
}

void MeasurementViewWidget::refreshSummary() { ApplyRichText(rtfSummary, model_.rtfSummary); }

void MeasurementViewWidget::refreshToolPicture() {
    const QString path = QString::fromStdString(model_.ToolPicturePath);
    // An empty path shows the built-in default picture, while the property and tooltip set below
    // keep the empty path.
    QPixmap pic(path.isEmpty() ? QString(":/artwork/common/toolPicDefault.svg") : path);
    toolPic->setProperty("picturePath", path);
    toolPic->setToolTip(path);
    // A file that cannot be loaded gives a null pixmap and the label is left blank. Otherwise the
    // picture is fitted into 2200 by 1600 twips with its proportions kept: at 96 dpi an 800 by 400
    // picture becomes about 147 by 73 pixels.
    toolPic->setPixmap(pic.isNull() ? QPixmap() : pic.scaled(TwipsToPx(2200), TwipsToPx(1600), Qt::KeepAspectRatio,
                                                             Qt::SmoothTransformation));
}

// Makes one label for each marker in the model, grouped by grade. The old labels are deleted first
// and their pointers cleared. The new ones get their place in PositionAlarmMarkers().
void MeasurementViewWidget::rebuildMarkers() {
    for (auto& list : rtbMarkers) {
        qDeleteAll(list);
        list.clear();
    }
    for (int g = 0; g < 4; ++g)
        for (std::size_t k = 0; k < model_.AlarmMarkers[static_cast<std::size_t>(g)].size(); ++k) {
            QLabel* m = MakeGradeBox(g, content(kTabAlarms));
            m->setObjectName(QString("alarmMarker%1").arg(g));
            rtbMarkers[static_cast<std::size_t>(g)].push_back(m);
        }
}

// Lays the markers over the coloured cells of the alarm table, skipping column 0. The cell's
// background colour gives the grade, and next counts the labels used per grade. If grade 2 colours
// cells (0,3) and (1,1), they take its labels 0 and 1. Cells beyond the number of labels get none.
void MeasurementViewWidget::PositionAlarmMarkers() {
    const GridModel& grid = model_.gridAlarms;
    std::array<std::size_t, 4> next{};
    for (int r = 0; r < grid.Rows(); ++r)
        for (int c = 1; c < grid.Cols(); ++c) {
            const auto back = grid.CellBackColor(r, c);
            const int g = back ? GradeOfColour(*back) : -1;
            if (g < 0) continue;
            auto& list = rtbMarkers[static_cast<std::size_t>(g)];
            auto& k = next[static_cast<std::size_t>(g)];
            if (k >= list.size()) continue;
            QLabel* m = list[k++];
            const int inset = TwipsToPx(10);
            // The markers are children of the tab's content and not of the grid, so the cell is
            // shifted by the grid's position. raise() then keeps them above the grid, their
            // sibling.
            const QRect cell = gridAlarms->cellRect(r, c).translated(gridAlarms->pos());
            m->setGeometry(cell.adjusted(inset, inset, -inset, -inset));
            m->show();
            m->raise();
        }
}

// Moves to the next usable tab in the given direction and wraps at the ends. With seven tabs, a
// step of -1 from tab 0 gives (0 - 1 + 7) % 7 = 6. The loop is bounded by the tab count, so it
// ends even when no other tab can be chosen.
void MeasurementViewWidget::StepTab(int step) {
    const int count = tabMeasurement->count();
    int t = tabMeasurement->currentIndex();
    for (int k = 0; k < count; ++k) {
        t = (t + step + count) % count;
        if (tabMeasurement->isTabVisible(t) && tabMeasurement->isTabEnabled(t)) {
            tabMeasurement->setCurrentIndex(t);
            return;
        }
    }
}

void MeasurementViewWidget::SizeControls() {
    // The summary frame keeps 2200 twips under the splitter bar; the tabs take the rest.
    const int total = splitterHorizontal->height();
    // 2200 less the 80 twips of the splitter bar. At 96 dpi this is about 141 pixels, so a height
    // of 600 leaves about 454 for the tabs after the 5-pixel bar. When too little height remains,
    // the split is left alone.
    const int bottom = TwipsToPx(2200 - 80);
    if (total > bottom + 50) splitterHorizontal->setSizes({total - bottom - splitterHorizontal->handleWidth(), bottom});

    const int t = tabMeasurement->currentIndex();
    if (t < 0 || (t >= kTabHistoryTable && t <= kTabTrend)) return;  // the history pages lay themselves out
    QWidget* box = content(t);
    GridWidget* grid = gridCalculator[static_cast<std::size_t>(t)];
    grid->move(0, 0);
    // Grows to enclose what is placed on the tab; at the end it decides how far the content can
    // scroll.
    QRect used = QRect(QPoint(0, 0), grid->size());
    auto placeCumulative = [&](GridWidget* g) {
        g->setFixedSize(g->contentSize(100, 100));
        g->move(TwipsPoint(0, 2200));
        used |= g->geometry();
    };
    if (t == kTabCumulative) placeCumulative(gridCumulative2);
    if (t == kTabAlarms) {
        placeCumulative(gridCumulative6);
        gridAlarms->setFixedSize(gridAlarms->contentSize(100, 100));
        // The alarm table starts 1400 twips below the cumulative grid but not higher than 4500. A
        // grid ending at 2900 gives 4300, so 4500 is taken; one ending at 3500 gives 4900. The
        // added 1 is needed because QRect::bottom() is the last row inside the rectangle.
        const int top = std::max(gridCumulative6->geometry().bottom() + 1 + TwipsToPx(1400), TwipsToPx(4500));
        gridAlarms->move(0, top);
        // An empty table is hidden, yet its geometry still anchors the caption and the legend.
        gridAlarms->setVisible(model_.gridAlarms.Rows() > 0);
        alarmCaptionLabel->move(TwipsToPx(240), top - TwipsToPx(600));
        int y = gridAlarms->geometry().bottom() + 1 + TwipsToPx(600);
        const int cellHeight = TwipsToPx(GridModel::kRowHeight);
        for (int g = 0; g < 4; ++g) {
            QLabel* m = rtbLegend[static_cast<std::size_t>(g)];
            m->setGeometry(0, y, TwipsToPx(1035), cellHeight);
            QLabel* label = legendLabel[static_cast<std::size_t>(g)];
            label->adjustSize();
            // Centres the label on its box: a 12-pixel label in a 16-pixel row sits 2 pixels lower
            // than the row's top.
            label->move(m->geometry().right() + 1 + TwipsToPx(100), y + (cellHeight - label->height()) / 2);
            used |= label->geometry();
            y += cellHeight;
        }
        used |= gridAlarms->geometry();
    }
    box->resize(used.width() + TwipsToPx(200), used.height() + TwipsToPx(200));
    // Must follow the placing of gridAlarms, whose position and cell rectangles the markers use.
    if (t == kTabAlarms) PositionAlarmMarkers();
}

// The summary fills the whole frame and the picture lies on top of it; a right margin in the text
// area keeps the text clear of the picture.
void MeasurementViewWidget::placeToolPicture() {
    const QRect f = frameRTB->rect();
    rtfSummary->setGeometry(f);
    // Room for both bars whether or not they show: showing one must not move the picture onto it.
    const int bar = rtfSummary->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, rtfSummary) +
                    rtfSummary->frameWidth();
    // The last argument is the number of pixels per twip, 96 / 1440 or about 0.067 at 96 dpi.
    const SummaryFrameLayout l = LayoutSummaryFrame(f.width(), f.height(), bar, ScreenDpi() / 1440.0);
    toolPic->setGeometry(static_cast<int>(l.pictureLeft), static_cast<int>(l.pictureTop),
                         static_cast<int>(l.pictureWidth), static_cast<int>(l.pictureHeight));
    // The viewport margin is measured from inside the edit's border, so the border's width is
    // taken off.
    rtfSummary->setRightMargin(static_cast<int>(l.textRightMargin) - rtfSummary->frameWidth());
    toolPic->raise();
}

// The splitter is in no layout, so it has to be fitted to the widget by hand before the parts
// inside it are sized.
void MeasurementViewWidget::resizeEvent(QResizeEvent*) {
    splitterHorizontal->setGeometry(rect());
    SizeControls();
}

// Repeats the layout on each show, so that sizes worked out while the view was hidden are not
// relied on.
void MeasurementViewWidget::showEvent(QShowEvent*) {
    splitterHorizontal->setGeometry(rect());
    SizeControls();
}

// Turns events of the watched children into layout calls and signals. The pointers are tested
// because the first filter is installed before toolPic exists. Events are passed on to the base
// class and not swallowed, so selecting text in the summary still works. The summary reacts to the
// press, the picture to the release.
bool MeasurementViewWidget::eventFilter(QObject* watched, QEvent* e) {
    if (frameRTB && watched == frameRTB && e->type() == QEvent::Resize) placeToolPicture();
    if (rtfSummary && watched == rtfSummary->viewport() && e->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(e)->button() == Qt::RightButton)
        emit summaryRightClicked();
    if (toolPic && watched == toolPic && e->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton)
        emit toolPictureClicked();
    if (toolPic && watched == toolPic && e->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(e)->button() == Qt::RightButton)
        emit toolPictureRightClicked();
    return QWidget::eventFilter(watched, e);
}

}  // namespace jx
