#pragma once
// The flat charts of the windowed program, in the module libJentrixCharts.so: loaded from the
// program's library folder when the first chart is drawn, printed or copied, so that Qt Charts (and
// the Qt OpenGL it brings) is not loaded and bound before the first window. jentrix-cli links the
// charts code itself and hands its routines over with UseChartsModule.
#include <string>

#include "controls/chart_model.h"

class QChart;
class QPainter;
class QRectF;
class QSizeF;
class QWidget;

namespace jx {

struct ChartsModule {
    // A chart view (a QChartView, unanimated, not antialiased) of a new chart, made a child of
    // `parent`; the chart in `chart`.
    QWidget* (*makeView)(QWidget* parent, QChart** chart) = nullptr;
    // BuildQtChart of qt_chart.h.
    bool (*build)(QChart* chart, const ChartModel* model, int plotWidthPx) = nullptr;
    // The width of the chart's plot area as last laid out.
    double (*plotWidth)(const QChart* chart) = nullptr;
    // PaintChart of qt_chart.h.
    void (*paint)(QPainter* painter, const ChartModel* model, const QRectF* target, const QSizeF* sizePx) = nullptr;
};

// The module at `path`; all routines null, and the reason in `error`, when it cannot be loaded.
ChartsModule LoadChartsModuleFrom(const std::string& path, std::string* error);
// The routines handed over by UseChartsModule, else the module from the program's library folder,
// loaded once; null when it cannot be, with the reason in `error` (the first attempt's reason at
// every later call).
const ChartsModule* LoadChartsModule(std::string* error);
// Makes LoadChartsModule give `linked` (the charts code linked into the program) from now on.
void UseChartsModule(const ChartsModule* linked);

// The routines of the charts code linked into the program (jentrix_qt_charts).
const ChartsModule& LinkedChartsModule();

}  // namespace jx
