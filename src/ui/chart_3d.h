#pragma once
// Three-dimensional bars of a ChartModel with Qt Data Visualization. It crashes wherever OpenGL
// is unusable (always under the offscreen platform), so the caller asks OpenGlUsable() first and
// draws the flat chart otherwise.
#include <QWidget>

#include "controls/chart_model.h"

namespace jx {

// True when the platform is neither "offscreen" nor "minimal" and an OpenGL context can be made
// current on an offscreen surface. Decided once per run.
bool OpenGlUsable();
// Whether this build has the three-dimensional graphs at all.
bool ThreeDimensionalChartsBuilt();

// Bars one 3D graph is given at most. Each bar and column label is a texture of the renderer: a
// location of hundreds of readings made the process grow by hundreds of megabytes and left the
// renderer unable to draw later graphs.
inline constexpr int kMaxBars3D = 100;
// Why `model`, asking for 3D, is drawn flat: empty when a 3D graph can show it.
QString Bars3DRefusal(const ChartModel& model);

// A window container holding a 3D bar graph of `model`: the rows are the bar rows, the series the
// columns (bands, or readings). nullptr when 3D charts are not built.
QWidget* MakeBars3D(const ChartModel& model, QWidget* parent);
// The graph (a window) inside a container from MakeBars3D; its mouse events go to the window,
// not to the container.
QObject* Graph3DWindow(QWidget* container);
// The graph in a container from MakeBars3D as a picture at the container's size.
QImage Render3D(QWidget* container);

}  // namespace jx
