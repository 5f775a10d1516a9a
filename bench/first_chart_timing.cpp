// The first chart a run draws, as the windowed program draws it: a ChartWidget of a history (three
// series of an hour at one sample a second) made, drawn and painted once, timed in milliseconds.
// The charts module is loaded from the program's folder then, unless Qt Charts was bound before
// main (bench/first_chart.sh preloads it for the reference, as the program linked it before).
// Usage: QT_QPA_PLATFORM=offscreen first_chart_timing
#include <QApplication>
#include <QElapsedTimer>
#include <cmath>
#include <cstdio>

#include "controls/chart_model.h"
#include "ui/chart_widget.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    jx::ChartModel model;
    model.title = "History";
    model.x.title = "Time";
    model.y.title = "ms-2";
    model.legend = true;
    model.x.labelEvery = 600;
    for (int r = 0; r < 3600; ++r) model.rowLabels.push_back(std::to_string(7 + r / 3600) + ":" + std::to_string(r / 60 % 60));
    for (const char* axis : {"x-axis", "y-axis", "z-axis"}) {
        jx::ChartSeries s{axis, std::nullopt, {}};
        for (int r = 0; r < 3600; ++r) s.values.push_back(3 + 2 * std::sin(r * 0.01 + s.name[0]) + 0.3 * std::sin(r * 0.7));
        model.series.push_back(std::move(s));
    }
    QElapsedTimer timer;
    timer.start();
    jx::ChartWidget widget;
    widget.resize(1200, 600);
    widget.setChart(&model);
    widget.show();
    widget.repaint();
    const double ms = static_cast<double>(timer.nsecsElapsed()) / 1e6;
    if (!widget.unavailableNote().isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(widget.unavailableNote()));
        return 1;
    }
    std::printf("%.2f\n", ms);
    return 0;
}
