/*
 * Decides whether a chart can be drawn as 3D bars and forwards the drawing to two routines held as
 * function pointers. Callers ask Bars3DRefusal first, where an empty string means yes, then build
 * the container with MakeBars3D and pass that same widget to Graph3DWindow or Render3D. The module
 * lookup and the OpenGL probe each run once, and their results last until the program ends.
 */
#include "ui/chart_3d.h"

#include <QGuiApplication>
#include <QImage>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QVariant>
#include <algorithm>

#include "qt_platform/program_module.h"

namespace jx {
namespace {

// The graphs are drawn by bars_3d_module.cpp, loaded from the program's library folder on first use
// so that a start-up drawing none of them does not load Qt Data Visualization.
struct Bars3DModule {
    QWidget* (*make)(const ChartModel&, QWidget*) = nullptr;
    void (*render)(QWidget*, QImage*) = nullptr;
};

const Bars3DModule& Module() {
    static const Bars3DModule module = [] {
        Bars3DModule m;
#ifdef JENTRIX_HAVE_3D
        // Without it the charts are drawn flat.
        std::string error;
        const auto r = LoadModuleRoutines(ProgramModulePath("libJentrixBars3D.so"), "3D graphs",
                                          {"jx_bars3d_make", "jx_bars3d_render"}, &error);
        // An empty result leaves both pointers null, which the functions below test before
        // calling.
        if (!r.empty()) {
            m.make = reinterpret_cast<decltype(m.make)>(r[0]);
            m.render = reinterpret_cast<decltype(m.render)>(r[1]);
        }
#endif
        return m;
    }();
    return module;
}

}  // namespace

bool OpenGlUsable() {
    static const bool usable = [] {
        const QString platform = QGuiApplication::platformName();
        // These platforms are refused before any surface or context is created.
        if (platform == "offscreen" || platform == "minimal") return false;
        QOffscreenSurface surface;
        surface.create();
        QOpenGLContext context;
        return context.create() && context.makeCurrent(&surface);
    }();
    return usable;
}

bool ThreeDimensionalChartsBuilt() { return Module().make != nullptr; }

QString Bars3DRefusal(const ChartModel& model) {
    // No rows count as one, so 8 series give 8 bars, and with 3 rows 24. This test comes first, so
    // an oversized chart does not load the module.
    const std::size_t bars = model.series.size() * static_cast<std::size_t>(std::max(1, model.RowCount()));
    if (bars > static_cast<std::size_t>(kMaxBars3D))
        return QString("The chart has %1 bars, too many for 3D (at most %2): it is drawn flat.").arg(bars).arg(kMaxBars3D);
    if (!ThreeDimensionalChartsBuilt()) return "This build draws no 3D charts: the chart is drawn flat.";
    if (!OpenGlUsable()) return "3D charts need OpenGL, which this display does not offer: the chart is drawn flat.";
    return {};
}

QWidget* MakeBars3D(const ChartModel& model, QWidget* parent) {
    return Module().make ? Module().make(model, parent) : nullptr;
}

QObject* Graph3DWindow(QWidget* container) { return container->property("graph").value<QObject*>(); }

QImage Render3D(QWidget* container) {
    QImage image;
    // The image stays null without the module or when the container's "graph" property holds no
    // graph.
    if (Module().render) Module().render(container, &image);
    return image;
}

}  // namespace jx
