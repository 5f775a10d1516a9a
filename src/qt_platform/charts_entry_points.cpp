// The routines of the charts code, as libJentrixCharts.so exports them (charts_module.cpp loads them
// by name) and as LinkedChartsModule gives them to a program that links the code itself.
#include <QChart>
#include <QChartView>
#include <QPainter>

#include "qt_platform/charts_module.h"
#include "qt_platform/qt_chart.h"

#define CHARTS_EXPORT extern "C" __attribute__((visibility("default")))

CHARTS_EXPORT QWidget* jx_charts_make_view(QWidget* parent, QChart** chart) {
    *chart = new QChart;
    (*chart)->setAnimationOptions(QChart::NoAnimation);
    auto* view = new QChartView(*chart, parent);
    view->setRenderHint(QPainter::Antialiasing, false);
    return view;
}

CHARTS_EXPORT bool jx_charts_build(QChart* chart, const jx::ChartModel* model, int plotWidthPx) {
    return jx::BuildQtChart(*chart, *model, plotWidthPx);
}

CHARTS_EXPORT double jx_charts_plot_width(const QChart* chart) { return chart->plotArea().width(); }

CHARTS_EXPORT void jx_charts_paint(QPainter* painter, const jx::ChartModel* model, const QRectF* target,
                                   const QSizeF* sizePx) {
    jx::PaintChart(*painter, *model, *target, *sizePx);
}

namespace jx {

const ChartsModule& LinkedChartsModule() {
    static const ChartsModule module{jx_charts_make_view, jx_charts_build, jx_charts_plot_width, jx_charts_paint};
    return module;
}

}  // namespace jx
