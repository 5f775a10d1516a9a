#pragma once
// A ChartModel drawn flat with Qt Charts: the chart widget shows it, the printer paints it into a
// page as vectors; both go through BuildQtChart so that a printed chart is the one on screen.
#include <QList>
#include <QPointF>
#include <QRectF>
#include <vector>

#include "controls/chart_model.h"

class QChart;
class QPainter;

namespace jx {

// At most this many points per series per horizontal pixel before columns are thinned to their
// minimum and maximum.
inline constexpr int kChartPointsPerPixel = 2;

// Points of one series for a plot `columns` pixels wide: every row when few enough, else per
// pixel column its minimum and its maximum in the order they occur, so peaks stay visible.
QList<QPointF> ThinnedPoints(const std::vector<double>& values, int columns);

// Replaces the chart's title, legend, series and axes by the model's. True when a series was
// thinned, or row labels left out, for a plot `plotWidthPx` wide (a wider plot then needs a new
// build).
bool BuildQtChart(QChart& chart, const ChartModel& model, int plotWidthPx);

// The model's chart laid out at `sizePx` (its fonts keep their screen size relative to it) and
// painted into `target` of the painter's device, as vectors. The footnote is not part of it.
void PaintChart(QPainter& painter, const ChartModel& model, const QRectF& target, const QSizeF& sizePx);

}  // namespace jx
