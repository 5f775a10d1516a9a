/*
 * Shows one ChartModel either as a flat Qt chart or as a 3D graph, with the footnote below.
 * setChart and refresh decide whether a new drawing is due; draw then rebuilds the footnote and
 * one of the two views from the model. The model is borrowed through a pointer, so it must stay
 * alive until setChart replaces it or the widget is done with it. Right clicks on the chart, the
 * footnote and the 3D graph all meet in eventFilter and leave as one signal.
 */
#include "ui/chart_widget.h"

#include "ui/chart_3d.h"

#include <QChart>
#include <QChartView>
#include <QContextMenuEvent>
#include <QFontDatabase>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>
#include <algorithm>

namespace jx {

ChartWidget::ChartWidget(QWidget* parent) : QWidget(parent) {
    chart_ = new QChart;
    chart_->setAnimationOptions(QChart::NoAnimation);
    view_ = new QChartView(chart_, this);
    view_->setRenderHint(QPainter::Antialiasing, false);
    view_->setObjectName("Chart");
    // A chart view is a scroll area: its mouse events arrive at the viewport, so the filter has to
    // sit there and not on the view.
    view_->viewport()->installEventFilter(this);
    footnote_ = new QLabel(this);
    footnote_->setObjectName("ChartFootnote");
    // Fixed pitch: the octave footnote sets its band entries in columns of characters.
    QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    fixed.setPointSize(8);
    footnote_->setFont(fixed);
    footnote_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // A long note wraps within the pane instead of running past its edge.
    footnote_->setWordWrap(true);
    footnote_->installEventFilter(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(view_, 1);
    layout->addWidget(footnote_);
}

void ChartWidget::setChart(const ChartModel* model) {
    model_ = model;
    refresh(true);
}

void ChartWidget::refresh(bool force) {
    if (!model_) return;
    // A new width matters only if the last drawing was thinned to fit the old one; other charts
    // just rescale.
    const bool resized = thinned_ && drawnWidth_ != plotWidthPx();
    if (!force && !resized && drawnRevision_ == model_->revision) return;
    draw();
}

int ChartWidget::plotWidthPx() const {
    // A plot area of 10 pixels or less counts as not laid out. A widget 500 wide then gives 500 -
    // 80 = 420, and the result never drops below 100.
    const int w = static_cast<int>(chart_->plotArea().width());
    // Not laid out yet: the widget's own width stands for the view's.
    return w > 10 ? w : std::max(100, std::max(view_->width(), width()) - 80);
}

void ChartWidget::draw() {
    drawnRevision_ = model_->revision;
    drawnWidth_ = plotWidthPx();
    thinned_ = false;
    QString foot = QString::fromStdString(model_->footnote);
    foot.replace("\r\n", "\n");
    footnote_->setText(foot);
    footnote_->setVisible(!foot.isEmpty());
    // The old container goes before every drawing, flat or 3D; picture and eventFilter test this
    // pointer to learn which kind is shown.
    delete graph3D_;
    graph3D_ = nullptr;
    flatNote_ = model_->threeD && !model_->series.empty() ? Bars3DRefusal(*model_) : QString();
    const bool threeD = model_->threeD && !model_->series.empty() && flatNote_.isEmpty();
    view_->setVisible(!threeD);
    if (!flatNote_.isEmpty()) emit drawnFlat(flatNote_);
    if (threeD) {
        graph3D_ = MakeBars3D(*model_, this);
        Graph3DWindow(graph3D_)->installEventFilter(this);
        // Index 0 puts the graph above the footnote, in the space the hidden view leaves.
        static_cast<QVBoxLayout*>(layout())->insertWidget(0, graph3D_, 1);
        // thinned_ stays false here, so a resize does not rebuild a 3D graph.
        return;
    }
    thinned_ = BuildQtChart(*chart_, *model_, drawnWidth_);
}

QImage ChartWidget::picture() {
    // Grabbing a 3D graph's window container gives a blank picture: the graph renders itself.
    if (graph3D_) return Render3D(graph3D_);
    return view_->grab().toImage();
}

void ChartWidget::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    if (thinned_) refresh();
}

bool ChartWidget::eventFilter(QObject* watched, QEvent* e) {
    const bool graph = graph3D_ && watched == Graph3DWindow(graph3D_);
    if ((watched == view_->viewport() || watched == footnote_ || graph) && e->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(e)->button() == Qt::RightButton)
        emit rightClicked();
    // The click is only observed: it still goes on to the watched widget.
    return QWidget::eventFilter(watched, e);
}

}  // namespace jx
