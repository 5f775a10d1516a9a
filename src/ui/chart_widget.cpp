/*
 * Shows one chart model as a flat chart, a 3D graph or a text saying why no chart can be drawn,
 * with a footnote below. setChart() and refresh() decide whether a drawing is due, and draw()
 * picks the form. The flat view is made late by makeView(), so a blank chart drawn while hidden
 * stays undone until showEvent() or picture() calls drawLeftOver(). The revision and plot width of
 * the last drawing are kept for later refreshes to compare against.
 */
#include "ui/chart_widget.h"

#include "qt_platform/charts_module.h"
#include "ui/chart_3d.h"

#include <QAbstractScrollArea>
#include <QContextMenuEvent>
#include <QFontDatabase>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>
#include <algorithm>

namespace jx {

ChartWidget::ChartWidget(QWidget* parent) : QWidget(parent) {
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
    layout->addWidget(footnote_);
}

void ChartWidget::setChart(const ChartModel* model) {
    model_ = model;
    refresh(true);
}

void ChartWidget::refresh(bool force) {
    if (!model_) return;
    // The width matters only for a thinned chart; otherwise an unchanged revision is enough to
    // skip the drawing.
    const bool resized = thinned_ && drawnWidth_ != plotWidthPx();
    if (!force && !resized && drawnRevision_ == model_->revision) return;
    draw();
}

QString ChartWidget::unavailableNote() const { return unavailable_ ? unavailable_->text() : QString(); }

bool ChartWidget::makeView() {
    if (view_) return true;
    // One failed load is final for this widget: the label keeps the view's place and the module is
    // not asked for again.
    if (unavailable_) return false;
    std::string error;
    charts_ = LoadChartsModule(&error);
    auto* layout = static_cast<QVBoxLayout*>(this->layout());
    if (!charts_) {
        unavailable_ = new QLabel(QString::fromStdString(error), this);
        unavailable_->setObjectName("ChartUnavailable");
        unavailable_->setAlignment(Qt::AlignCenter);
        unavailable_->setWordWrap(true);
        unavailable_->installEventFilter(this);
        layout->insertWidget(0, unavailable_, 1);
        return false;
    }
    view_ = charts_->makeView(this, &chart_);
    view_->setObjectName("Chart");
    // A scroll area gets its mouse events on its viewport, so the filter goes there and not on the
    // view.
    viewport_ = qobject_cast<QAbstractScrollArea*>(view_)->viewport();
    viewport_->installEventFilter(this);
    layout->insertWidget(0, view_, 1);
    // Made while shown: laid out now, as a view made with the widget would have been.
    if (isVisible()) layout->activate();
    return true;
}

// A plot of 10 pixels or less counts as not laid out. The estimate then takes 80 off the wider of
// view and widget, with 100 as the least: with no view, a widget of 640 gives 560 and one of 150
// gives 100.
int ChartWidget::plotWidthPx() const {
    const int w = chart_ ? static_cast<int>(charts_->plotWidth(chart_)) : 0;
    // Not laid out yet: the widget's own width stands for the view's.
    return w > 10 ? w : std::max(100, std::max(view_ ? view_->width() : 0, width()) - 80);
}

void ChartWidget::draw() {
    // Recorded before the early returns, so a blank chart left undrawn counts as drawn for
    // refresh(); drawLeftOver() later builds it with this width.
    drawnRevision_ = model_->revision;
    drawnWidth_ = plotWidthPx();
    thinned_ = false;
    QString foot = QString::fromStdString(model_->footnote);
    foot.replace("\r\n", "\n");
    footnote_->setText(foot);
    footnote_->setVisible(!foot.isEmpty());
    // Cleared as well as deleted, because eventFilter(), picture() and drawLeftOver() test this
    // pointer.
    delete graph3D_;
    graph3D_ = nullptr;
    flatNote_ = model_->threeD && !model_->series.empty() ? Bars3DRefusal(*model_) : QString();
    const bool threeD = model_->threeD && !model_->series.empty() && flatNote_.isEmpty();
    if (view_) view_->setVisible(!threeD);
    if (unavailable_) unavailable_->setVisible(!threeD);
    if (!flatNote_.isEmpty()) emit drawnFlat(flatNote_);
    if (threeD) {
        graph3D_ = MakeBars3D(*model_, this);
        Graph3DWindow(graph3D_)->installEventFilter(this);
        static_cast<QVBoxLayout*>(layout())->insertWidget(0, graph3D_, 1);
        return;
    }
    // A blank chart out of sight loads no charts module: the view is made when the widget shows.
    const bool blank = model_->series.empty() && model_->rowLabels.empty() && model_->title.empty();
    if (!view_ && blank && !isVisible()) return;
    if (!makeView()) return;
    view_->setVisible(true);
    thinned_ = charts_->build(chart_, model_, drawnWidth_);
}

void ChartWidget::drawLeftOver() {
    if (view_ || graph3D_ || !makeView()) return;
    view_->setVisible(true);
    if (model_) thinned_ = charts_->build(chart_, model_, drawnWidth_);
}

QImage ChartWidget::picture() {
    // Grabbing a 3D graph's window container gives a blank picture: the graph renders itself.
    if (graph3D_) return Render3D(graph3D_);
    drawLeftOver();
    return view_ ? view_->grab().toImage() : QImage();
}

void ChartWidget::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    if (thinned_) refresh();
}

void ChartWidget::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    drawLeftOver();
}

// Right-button releases are reported but not consumed: the base filter returns false, so the
// watched widget still receives them.
bool ChartWidget::eventFilter(QObject* watched, QEvent* e) {
    const bool graph = graph3D_ && watched == Graph3DWindow(graph3D_);
    if ((watched == viewport_ || watched == footnote_ || watched == unavailable_ || graph) &&
        e->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(e)->button() == Qt::RightButton)
        emit rightClicked();
    return QWidget::eventFilter(watched, e);
}

}  // namespace jx
