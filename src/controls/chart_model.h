#pragma once
// The data of one chart control: type, series, row labels, axes, legend, footnote and line width.
// The views fill it; the window draws it; tests read it without a window.
#include <optional>
#include <string>
#include <vector>

#include "controls/rgb.h"

namespace jx {

inline constexpr Rgb kChartGridGrey{190, 190, 190};

struct ChartAxis {
    std::string title;
    bool majorGrid = false;
    Rgb gridColour = kChartGridGrey;
    // A label on every n-th row and a tick on every m-th, counted from the first row.
    int labelEvery = 1;
    int tickEvery = 1;
    bool operator==(const ChartAxis&) const = default;
};

struct ChartSeries {
    std::string name;
    std::optional<Rgb> colour;  // the chart's own colour when none
    std::vector<double> values;  // one per row
    bool operator==(const ChartSeries&) const = default;
};

class ChartModel {
public:
    enum class Type { Line, Bar };

    Type type = Type::Line;
    bool threeD = false;
    std::string title;
    std::vector<std::string> rowLabels;
    std::vector<ChartSeries> series;
    ChartAxis x, y;
    bool legend = false;
    std::string footnote;
    int lineWidth = 10;  // chart units; the window draws 10 units as one pixel
    // Counts redraws, so a window can tell that it must draw again.
    int revision = 0;

    // Back to an empty line chart; the revision moves on.
    void Clear();
    int RowCount() const { return static_cast<int>(rowLabels.size()); }
    // The chart's data as text: a heading line with the series names, then one line per row with
    // its label and values; tab between cells, CR LF between lines.
    std::string DataText() const;
    bool operator==(const ChartModel&) const = default;
};

// The double a single-precision reading was written as (12.3456f gives 12.3456, not
// 12.345600128...), so charts and their copied data show the stored figure.
double ShortestDouble(float value);

// Rows per label or tick: count / divisor rounded to the nearest whole number, halves to even;
// never below 1.
int ChartSpacing(int count, int divisor);

}  // namespace jx
