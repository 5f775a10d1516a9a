#include "qt_platform/qt_chart.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QCoreApplication>
#include <QFontMetricsF>
#include <QGraphicsLayout>
#include <QGraphicsScene>
#include <QLineSeries>
#include <QPainter>
#include <QScatterSeries>
#include <QSet>
#include <QValueAxis>
#include <algorithm>
#include <cmath>

namespace jx {
namespace {

QColor ToQColor(const Rgb& c) { return QColor(c.r, c.g, c.b); }

void StyleAxis(QAbstractAxis* axis, const ChartAxis& model) {
    axis->setTitleText(QString::fromStdString(model.title));
    axis->setGridLineVisible(model.majorGrid);
    QPen grid(ToQColor(model.gridColour));
    grid.setStyle(Qt::SolidLine);
    axis->setGridLinePen(grid);
}

// A value axis with room above the highest value; a flat or empty series still gets a range.
QValueAxis* ValueAxis(double low, double high) {
    auto* axis = new QValueAxis;
    if (!(high > low)) {
        // One value (or all alike): the range runs from 0 to it, so that it is inside the plot.
        const double v = std::isfinite(high) ? high : 0;
        low = std::min(0.0, v);
        high = std::max(0.0, v);
        if (!(high > low)) high = low + 1;
    }
    axis->setRange(std::min(0.0, low), high + (high - std::min(0.0, low)) * 0.05);
    axis->applyNiceNumbers();
    return axis;
}

// Row labels on every n-th row, each at its row's position. Labels closer than their own
// thickness would be cut to "..." by Qt Charts: then only every k-th of them is kept, so that
// those shown stand at rows the model would label. The axis needs distinct labels: a repeated one
// (two readings at the same minute) gets an invisible mark.
QCategoryAxis* RowAxis(const std::vector<std::string>& labels, int every, int rows, int plotWidthPx, bool& reduced) {
    auto* axis = new QCategoryAxis;
    axis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    QFont font = axis->labelsFont();
    font.setPointSizeF(7);
    axis->setLabelsFont(font);
    every = std::max(1, every);
    const double minSpacingPx = QFontMetricsF(font).height() * 1.6;
    const double spacingPx = plotWidthPx > 0 && rows > 1 ? plotWidthPx * every / static_cast<double>(rows - 1) : minSpacingPx;
    reduced = spacingPx < minSpacingPx;
    if (reduced) every *= static_cast<int>(std::ceil(minSpacingPx / spacingPx));
    QSet<QString> used;
    for (int r = 0; r < rows; r += every) {
        QString label = QString::fromStdString(labels[static_cast<std::size_t>(r)]);
        while (used.contains(label)) label += QChar(0x200b);
        used.insert(label);
        axis->append(label, r);
    }
    // A single row stands in the middle of the axis.
    if (rows == 1) axis->setRange(-1, 1);
    else axis->setRange(0, rows - 1);
    axis->setLabelsAngle(rows > 1 ? -90 : 0);
    return axis;
}

bool DrawLines(QChart& chart, const ChartModel& m, int columns) {
    bool thinned = false;
    bool reduced = false;  // fewer labels than the model asks for: a wider plot shows more
    const double width = std::max(1.0, m.lineWidth / 10.0);
    double low = 0, high = 0;
    bool any = false;
    auto extend = [&](double v) {
        low = any ? std::min(low, v) : v;
        high = any ? std::max(high, v) : v;
        any = true;
    };
    QCategoryAxis* xAxis = nullptr;
    std::vector<QXYSeries*> lines;
    if (m.RowCount() == 1 && m.rowLabels[0].empty()) {
        // One reading per series (a location, one category without a name): drawn as one line
        // through the readings in order.
        auto* line = new QLineSeries;
        line->setName(QString::fromStdString(m.title));
        std::vector<std::string> labels;
        QList<QPointF> points;
        for (std::size_t k = 0; k < m.series.size(); ++k) {
            const double v = m.series[k].values.empty() ? 0 : m.series[k].values[0];
            points.append(QPointF(static_cast<double>(k), v));
            labels.push_back(m.series[k].name);
            extend(v);
        }
        line->replace(points);
        lines.push_back(line);
        xAxis = RowAxis(labels, m.x.labelEvery, static_cast<int>(labels.size()), columns, reduced);
        // A printed page names the location itself: a nameless line needs no legend.
        if (m.title.empty()) chart.legend()->setVisible(false);
    } else {
        for (const ChartSeries& s : m.series) {
            auto* line = new QLineSeries;
            line->setName(QString::fromStdString(s.name));
            const QList<QPointF> points = ThinnedPoints(s.values, columns);
            thinned = thinned || points.size() < static_cast<qsizetype>(s.values.size());
            for (const QPointF& p : points) extend(p.y());
            line->replace(points);
            lines.push_back(line);
        }
        xAxis = RowAxis(m.rowLabels, m.x.labelEvery, m.RowCount(), columns, reduced);
    }
    // A line of one point draws nothing, not even its marker: such a series is a point.
    for (QXYSeries*& line : lines)
        if (line->count() == 1) {
            auto* point = new QScatterSeries;
            point->setName(line->name());
            point->append(line->at(0));
            point->setMarkerSize(9);
            delete line;
            line = point;
        }
    StyleAxis(xAxis, m.x);
    QValueAxis* yAxis = ValueAxis(low, high);
    StyleAxis(yAxis, m.y);
    chart.addAxis(xAxis, Qt::AlignBottom);
    chart.addAxis(yAxis, Qt::AlignLeft);
    for (std::size_t k = 0; k < lines.size(); ++k) {
        QXYSeries* line = lines[k];
        // The theme colours a series as it is added; the width and the model's colour go on top.
        chart.addSeries(line);
        QPen pen = line->pen();
        pen.setWidthF(width);
        if (k < m.series.size() && m.series[k].colour && lines.size() == m.series.size()) {
            pen.setColor(ToQColor(*m.series[k].colour));
            line->setColor(pen.color());
        }
        line->setPen(pen);
        // Few points (a trend, a location) are marked; a history is a plain line.
        line->setPointsVisible(line->count() <= 60);
        line->attachAxis(xAxis);
        line->attachAxis(yAxis);
    }
    return thinned || reduced;
}

// The bands are the categories along the axis and each row (snapshot) one set of bars, so every
// bar is named on the axis; the legend names the snapshots of a comparison.
void DrawBars(QChart& chart, const ChartModel& m) {
    auto* bars = new QBarSeries;
    double low = 0, high = 0;
    for (int r = 0; r < m.RowCount(); ++r) {
        auto* set = new QBarSet(QString::fromStdString(m.rowLabels[static_cast<std::size_t>(r)]));
        // The theme's labels are white, unseen above the bars yet present in a printed page's text.
        set->setLabelColor(Qt::black);
        for (const ChartSeries& s : m.series) {
            const double v = static_cast<std::size_t>(r) < s.values.size() ? s.values[static_cast<std::size_t>(r)] : 0;
            set->append(v);
            low = std::min(low, v);
            high = std::max(high, v);
        }
        bars->append(set);
    }
    bars->setLabelsVisible(true);
    bars->setLabelsPosition(QAbstractBarSeries::LabelsOutsideEnd);
    bars->setLabelsPrecision(5);
    auto* xAxis = new QBarCategoryAxis;
    QStringList categories;
    for (const ChartSeries& s : m.series) categories.append(QString::fromStdString(s.name));
    xAxis->append(categories);
    StyleAxis(xAxis, m.x);
    QValueAxis* yAxis = ValueAxis(low, high);
    StyleAxis(yAxis, m.y);
    chart.addSeries(bars);
    chart.addAxis(xAxis, Qt::AlignBottom);
    chart.addAxis(yAxis, Qt::AlignLeft);
    bars->attachAxis(xAxis);
    bars->attachAxis(yAxis);
    chart.legend()->setVisible(m.legend || m.RowCount() > 1);
    chart.legend()->setAlignment(Qt::AlignTop);
}

}  // namespace

QList<QPointF> ThinnedPoints(const std::vector<double>& values, int columns) {
    QList<QPointF> points;
    const std::size_t n = values.size();
    columns = std::max(1, columns);
    if (n <= static_cast<std::size_t>(columns) * kChartPointsPerPixel) {
        points.reserve(static_cast<qsizetype>(n));
        for (std::size_t i = 0; i < n; ++i) points.append(QPointF(static_cast<double>(i), values[i]));
        return points;
    }
    points.reserve(columns * 2);
    for (int c = 0; c < columns; ++c) {
        const std::size_t from = n * static_cast<std::size_t>(c) / static_cast<std::size_t>(columns);
        const std::size_t to = n * static_cast<std::size_t>(c + 1) / static_cast<std::size_t>(columns);
        if (from >= to) continue;
        std::size_t lo = from, hi = from;
        for (std::size_t i = from + 1; i < to; ++i) {
            if (values[i] < values[lo]) lo = i;
            if (values[i] > values[hi]) hi = i;
        }
        const std::size_t a = std::min(lo, hi), b = std::max(lo, hi);
        points.append(QPointF(static_cast<double>(a), values[a]));
        if (b != a) points.append(QPointF(static_cast<double>(b), values[b]));
    }
    return points;
}

bool BuildQtChart(QChart& chart, const ChartModel& model, int plotWidthPx) {
    chart.removeAllSeries();
    for (QAbstractAxis* a : chart.axes()) {
        chart.removeAxis(a);
        delete a;
    }
    chart.setTitle(QString::fromStdString(model.title));
    chart.legend()->setVisible(model.legend);
    chart.legend()->setAlignment(Qt::AlignRight);
    if (model.series.empty() && model.rowLabels.empty()) return false;
    if (model.type == ChartModel::Type::Bar) {
        DrawBars(chart, model);
        return false;
    }
    return DrawLines(chart, model, plotWidthPx);
}

void PaintChart(QPainter& painter, const ChartModel& model, const QRectF& target, const QSizeF& sizePx) {
    // A chart needs a scene to lay itself out; it is never shown.
    QGraphicsScene scene;
    auto* chart = new QChart;
    chart->setAnimationOptions(QChart::NoAnimation);
    scene.addItem(chart);
    chart->resize(sizePx);
    // The plot is narrower than the chart by its value axis and legend.
    BuildQtChart(*chart, model, static_cast<int>(sizePx.width() * 0.8));
    // The axes and labels are laid out by posted events; a chart never shown must have them now.
    QCoreApplication::sendPostedEvents();
    chart->layout()->activate();
    QCoreApplication::sendPostedEvents();
    const QRectF source(QPointF(0, 0), sizePx);
    scene.setSceneRect(source);
    scene.render(&painter, target, source, Qt::IgnoreAspectRatio);
}

}  // namespace jx
