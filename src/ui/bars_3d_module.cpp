// The 3D bar graphs, a module of their own that the program loads when it first draws one: Qt Data
// Visualization brings Qt Quick, Qml and OpenGL, and binding them at start-up delayed the first
// window by several milliseconds. Two routines are exported; chart_3d.cpp is their only caller.
#include <Q3DBars>
#include <Q3DCamera>
#include <Q3DScene>
#include <QBar3DSeries>
#include <QBarDataProxy>
#include <QCategory3DAxis>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QValue3DAxis>
#include <QVBoxLayout>
#include <QVariant>
#include <algorithm>
#include <iterator>

#include "controls/chart_model.h"

#define BARS3D_EXPORT extern "C" __attribute__((visibility("default")))

using namespace jx;

// The container MakeBars3D of chart_3d.h describes.
BARS3D_EXPORT QWidget* jx_bars3d_make(const ChartModel& model, QWidget* parent) {
    auto* graph = new Q3DBars;
    QStringList rows, columns;
    for (const ChartSeries& s : model.series) columns.append(QString::fromStdString(s.name));
    for (const std::string& r : model.rowLabels) rows.append(QString::fromStdString(r));
    // One series per row (a snapshot of a comparison), each in a colour of its own: a series holds
    // its own row's bars and leaves the other rows empty.
    static const QColor kRowColours[] = {QColor(32, 159, 223), QColor(246, 166, 37), QColor(153, 202, 83),
                                         QColor(140, 70, 160)};
    const int rowCount = std::max(1, model.RowCount());
    for (int k = 0; k < rowCount; ++k) {
        auto* series = new QBar3DSeries;
        auto* data = new QBarDataArray;
        for (int r = 0; r < model.RowCount(); ++r) {
            auto* row = new QBarDataRow;
            if (r == k || rowCount == 1)
                for (const ChartSeries& s : model.series)
                    row->append(QBarDataItem(static_cast<float>(
                        static_cast<std::size_t>(r) < s.values.size() ? s.values[static_cast<std::size_t>(r)] : 0)));
            data->append(row);
        }
        series->dataProxy()->resetArray(data, rows, columns);
        series->setName(rows.value(k));
        series->setItemLabelFormat(QStringLiteral("@seriesName @colLabel: @valueLabel"));
        series->setBaseColor(kRowColours[static_cast<std::size_t>(k) % std::size(kRowColours)]);
        graph->addSeries(series);
    }
    graph->valueAxis()->setTitle(QString::fromStdString(model.y.title));
    graph->valueAxis()->setTitleVisible(!model.y.title.empty());
    graph->columnAxis()->setTitleVisible(false);
    graph->rowAxis()->setTitleVisible(false);
    // Labels turn towards the camera, so that they read the right way round from it.
    for (QAbstract3DAxis* axis : {static_cast<QAbstract3DAxis*>(graph->valueAxis()),
                                  static_cast<QAbstract3DAxis*>(graph->columnAxis()),
                                  static_cast<QAbstract3DAxis*>(graph->rowAxis())})
    {
        axis->setLabelAutoRotation(90);
        axis->setTitleFixed(false);  // the title turns with the labels
    }
    graph->scene()->activeCamera()->setCameraPreset(Q3DCamera::CameraPresetIsometricLeftHigh);
    graph->scene()->activeCamera()->setZoomLevel(75);
    graph->setBarThickness(1.0f);
    graph->setBarSpacing(QSizeF(0.4, 0.4));

    // The graph draws no title or legend of its own: they stand above it, as on the flat chart.
    auto* box = new QWidget(parent);
    box->setObjectName("Chart3D");
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    if (!model.title.empty()) {
        auto* title = new QLabel(QString::fromStdString(model.title), box);
        title->setObjectName("Chart3DTitle");
        title->setAlignment(Qt::AlignCenter);
        layout->addWidget(title);
    }
    if (model.RowCount() > 1) {
        auto* legend = new QHBoxLayout;
        legend->addStretch();
        for (int k = 0; k < model.RowCount(); ++k) {
            auto* entry = new QLabel(box);
            const QColor c = kRowColours[static_cast<std::size_t>(k) % std::size(kRowColours)];
            entry->setText(QString("<span style=\"color:%1\">&#9632;</span> %2").arg(c.name(), rows.value(k).toHtmlEscaped()));
            legend->addWidget(entry);
        }
        legend->addStretch();
        layout->addLayout(legend);
    }
    QWidget* container = QWidget::createWindowContainer(graph, box);
    layout->addWidget(container, 1);
    box->setProperty("graph", QVariant::fromValue<QObject*>(graph));
    return box;
}

// The graph inside a container from jx_bars3d_make drawn into `image` at the container's size.
BARS3D_EXPORT void jx_bars3d_render(QWidget* container, QImage* image) {
    auto* graph = qobject_cast<QAbstract3DGraph*>(container->property("graph").value<QObject*>());
    if (graph) *image = graph->renderToImage(0, container->size());
}
