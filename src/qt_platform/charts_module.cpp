#include "qt_platform/charts_module.h"

#include <QDir>
#include <QLibrary>
#include <atomic>

#include "qt_platform/program_folders.h"

namespace jx {
namespace {

std::atomic<const ChartsModule*> linkedModule{nullptr};

}  // namespace

ChartsModule LoadChartsModuleFrom(const std::string& path, std::string* error) {
    QLibrary library(QString::fromStdString(path));
    if (!library.load()) {
        *error = "The charts module could not be loaded: " + library.errorString().toStdString();
        return {};
    }
    ChartsModule m;
    m.makeView = reinterpret_cast<decltype(m.makeView)>(library.resolve("jx_charts_make_view"));
    m.build = reinterpret_cast<decltype(m.build)>(library.resolve("jx_charts_build"));
    m.plotWidth = reinterpret_cast<decltype(m.plotWidth)>(library.resolve("jx_charts_plot_width"));
    m.paint = reinterpret_cast<decltype(m.paint)>(library.resolve("jx_charts_paint"));
    if (!m.makeView || !m.build || !m.plotWidth || !m.paint) {
        *error = "The charts module " + path + " lacks its routines.";
        return {};
    }
    error->clear();
    return m;
}

const ChartsModule* LoadChartsModule(std::string* error) {
    if (const ChartsModule* linked = linkedModule.load()) {
        if (error) error->clear();
        return linked;
    }
    struct Loaded {
        ChartsModule module;
        std::string error;
    };
    static const Loaded loaded = [] {
        Loaded l;
        const QString path = QDir(QString::fromStdString(ProgramLibraryFolder())).filePath("libJentrixCharts.so");
        l.module = LoadChartsModuleFrom(path.toStdString(), &l.error);
        return l;
    }();
    if (error) *error = loaded.error;
    return loaded.module.makeView ? &loaded.module : nullptr;
}

void UseChartsModule(const ChartsModule* linked) { linkedModule.store(linked); }

}  // namespace jx
