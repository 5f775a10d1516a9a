#include "controls/chart_model.h"

#include <charconv>
#include <cmath>

namespace jx {
namespace {

std::string NumberText(double v) {
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

}  // namespace

void ChartModel::Clear() {
    const int next = revision + 1;
    *this = ChartModel{};
    revision = next;
}

std::string ChartModel::DataText() const {
    std::string text;
    for (const ChartSeries& s : series) text += "\t" + s.name;
    for (std::size_t r = 0; r < rowLabels.size(); ++r) {
        text += "\r\n" + rowLabels[r];
        for (const ChartSeries& s : series) text += "\t" + (r < s.values.size() ? NumberText(s.values[r]) : std::string());
    }
    return text;
}

double ShortestDouble(float value) {
    // A value that is no number is plotted as the 0 its text shows.
    if (!std::isfinite(value)) return 0;
    char buf[32];
    const auto w = std::to_chars(buf, buf + sizeof buf, value);
    double wide = value;
    std::from_chars(buf, w.ptr, wide);
    return wide;
}

int ChartSpacing(int count, int divisor) {
    // std::nearbyint follows the default rounding mode, which rounds halves to even.
    const double d = std::nearbyint(static_cast<double>(count) / divisor);
    return d < 1 ? 1 : static_cast<int>(d);
}

}  // namespace jx
