/*
 * Supplies the chart routines as one table of function pointers, taken from the code linked into
 * the program if it was handed over, else from a shared library loaded on first need.
 */
#include "qt_platform/charts_module.h"

#include <atomic>

#include "qt_platform/program_module.h"

namespace jx {
namespace {

std::atomic<const ChartsModule*> linkedModule{nullptr};

}  // namespace

ChartsModule LoadChartsModuleFrom(const std::string& path, std::string* error) {
    const auto r = LoadModuleRoutines(
        path, "charts", {"jx_charts_make_view", "jx_charts_build", "jx_charts_plot_width", "jx_charts_paint"}, error);
    if (r.empty()) return {};
    ChartsModule m;
    // The indices follow the order of the names requested above: r[0] is jx_charts_make_view, r[3]
    // is jx_charts_paint.
    m.makeView = reinterpret_cast<decltype(m.makeView)>(r[0]);
    m.build = reinterpret_cast<decltype(m.build)>(r[1]);
    m.plotWidth = reinterpret_cast<decltype(m.plotWidth)>(r[2]);
    m.paint = reinterpret_cast<decltype(m.paint)>(r[3]);
    return m;
}

const ChartsModule* LoadChartsModule(std::string* error) {
    if (const ChartsModule* linked = linkedModule.load()) {
        if (error) error->clear();
        return linked;
    }
    static const auto loaded = LoadProgramModule(LoadChartsModuleFrom, "libJentrixCharts.so");
    if (error) *error = loaded.error;
    return loaded.module.makeView ? &loaded.module : nullptr;
}

// Only the pointer is stored, so the table must outlive every later LoadChartsModule call.
void UseChartsModule(const ChartsModule* linked) { linkedModule.store(linked); }

}  // namespace jx
