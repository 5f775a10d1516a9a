#pragma once
// Draws a ChartModel with Qt Charts: line charts (history, trend, location) and bar charts
// (octave, comparison), with axis titles, legend, grid lines, line widths and the footnote below.
// The chart view inside is made by the charts module (qt_platform/charts_module.h) when a chart is
// first drawn or shown; a module that cannot be loaded is named in the chart's place.
#include <QWidget>

#include "controls/chart_model.h"
#include "qt_platform/qt_chart.h"

class QChart;
class QLabel;

namespace jx {

struct ChartsModule;

class ChartWidget : public QWidget {
    Q_OBJECT
public:
    explicit ChartWidget(QWidget* parent = nullptr);
    void setChart(const ChartModel* model);
    // Draws again when the model's revision moved on since the last drawing (or `force`).
    void refresh(bool force = false);

    // The chart and its view (a QChartView); nullptr until a chart was drawn or shown, and when the
    // charts module cannot be loaded.
    QChart* chart() const { return chart_; }
    QWidget* view() const { return view_; }
    QLabel* footnote() const { return footnote_; }
    // The 3D graph's container while the model asks for 3D and OpenGL serves; else nullptr.
    QWidget* graph3D() const { return graph3D_; }
    // The drawn chart as a picture, at the widget's size; a null image when the charts module
    // cannot be loaded.
    QImage picture();

    static constexpr int kPointsPerPixel = kChartPointsPerPixel;

    // Why a chart that asks for 3D is drawn flat; empty otherwise.
    QString flatNote() const { return flatNote_; }
    // Why no chart can be drawn (the charts module could not be loaded); empty otherwise.
    QString unavailableNote() const;

signals:
    void rightClicked();
    void drawnFlat(const QString& note);

protected:
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void draw();
    bool makeView();
    // Makes and draws the view a blank chart out of sight left unmade (or that of no model).
    void drawLeftOver();
    int plotWidthPx() const;
    const ChartModel* model_ = nullptr;
    const ChartsModule* charts_ = nullptr;
    QChart* chart_ = nullptr;
    QWidget* view_ = nullptr;
    QWidget* viewport_ = nullptr;  // the view's, whose right clicks are the chart's
    QLabel* unavailable_ = nullptr;
    QLabel* footnote_ = nullptr;
    QWidget* graph3D_ = nullptr;
    int drawnRevision_ = -1;
    int drawnWidth_ = -1;
    bool thinned_ = false;
    QString flatNote_;
};

}  // namespace jx
