#pragma once
// Draws a ChartModel with Qt Charts: line charts (history, trend, location) and bar charts
// (octave, comparison), with axis titles, legend, grid lines, line widths and the footnote below.
#include <QWidget>

#include "controls/chart_model.h"
#include "qt_platform/qt_chart.h"

class QChart;
class QChartView;
class QLabel;

namespace jx {

class ChartWidget : public QWidget {
    Q_OBJECT
public:
    explicit ChartWidget(QWidget* parent = nullptr);
    void setChart(const ChartModel* model);
    // Draws again when the model's revision moved on since the last drawing (or `force`).
    void refresh(bool force = false);

    QChart* chart() const { return chart_; }
    QChartView* view() const { return view_; }
    QLabel* footnote() const { return footnote_; }
    // The 3D graph's container while the model asks for 3D and OpenGL serves; else nullptr.
    QWidget* graph3D() const { return graph3D_; }
    // The drawn chart as a picture, at the widget's size.
    QImage picture();

    static constexpr int kPointsPerPixel = kChartPointsPerPixel;

    // Why a chart that asks for 3D is drawn flat; empty otherwise.
    QString flatNote() const { return flatNote_; }

signals:
    void rightClicked();
    void drawnFlat(const QString& note);

protected:
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void draw();
    int plotWidthPx() const;
    const ChartModel* model_ = nullptr;
    QChart* chart_ = nullptr;
    QChartView* view_ = nullptr;
    QLabel* footnote_ = nullptr;
    QWidget* graph3D_ = nullptr;
    int drawnRevision_ = -1;
    int drawnWidth_ = -1;
    bool thinned_ = false;
    QString flatNote_;
};

}  // namespace jx
