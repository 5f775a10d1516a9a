#include "ui/chart_3d.h"

#include <QGuiApplication>
#include <QImage>
#include <QVariant>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <algorithm>

#ifdef JENTRIX_HAVE_3D
#include <Q3DBars>
#include <QBar3DSeries>
#include <Q3DCamera>
#include <Q3DScene>
#include <QBarDataProxy>
#include <QCategory3DAxis>
#include <QValue3DAxis>
#endif

namespace jx {

bool OpenGlUsable() {
    static const bool usable = [] {
        const QString platform = QGuiApplication::platformName();
        if (platform == "offscreen" || platform == "minimal") return false;
        QOffscreenSurface surface;
        surface.create();
        QOpenGLContext context;
        return context.create() && context.makeCurrent(&surface);
    }();
    return usable;
}

bool ThreeDimensionalChartsBuilt() {
#ifdef JENTRIX_HAVE_3D
    return true;
#else
    return false;
#endif
}

QString Bars3DRefusal(const ChartModel& model) {
    const std::size_t bars = model.series.size() * static_cast<std::size_t>(std::max(1, model.RowCount()));
    if (bars > static_cast<std::size_t>(kMaxBars3D))
        return QString("The chart has %1 bars, too many for 3D (at most %2): it is drawn flat.").arg(bars).arg(kMaxBars3D);
    if (!ThreeDimensionalChartsBuilt()) return "This build draws no 3D charts: the chart is drawn flat.";
    if (!OpenGlUsable()) return "3D charts need OpenGL, which this display does not offer: the chart is drawn flat.";
    return {};
}

QWidget* MakeBars3D(const ChartModel& model, QWidget* parent) {
#ifdef JENTRIX_HAVE_3D
    auto* graph = new Q3DBars;
    auto* series = new QBar3DSeries;
    auto* data = new QBarDataArray;
    QStringList rows, columns;
    for (const ChartSeries& s : model.series) columns.append(QString::fromStdString(s.name));
    for (int r = 0; r < model.RowCount(); ++r) {
        rows.append(QString::fromStdString(model.rowLabels[static_cast<std::size_t>(r)]));
        auto* row = new QBarDataRow;
        for (const ChartSeries& s : model.series)
            row->append(QBarDataItem(static_cast<float>(static_cast<std::size_t>(r) < s.values.size() ? s.values[static_cast<std::size_t>(r)] : 0)));
        data->append(row);
    }
    series->dataProxy()->resetArray(data, rows, columns);
    series->setItemLabelFormat(QStringLiteral("@colLabel: @valueLabel"));
    graph->addSeries(series);
    graph->valueAxis()->setTitle(QString::fromStdString(model.y.title));
    graph->valueAxis()->setTitleVisible(!model.y.title.empty());
    graph->columnAxis()->setTitleVisible(false);
    graph->rowAxis()->setTitleVisible(false);
    // Labels turn towards the camera, so that they read the right way round from it.
    for (QAbstract3DAxis* axis : {static_cast<QAbstract3DAxis*>(graph->valueAxis()),
                                  static_cast<QAbstract3DAxis*>(graph->columnAxis()),
                                  static_cast<QAbstract3DAxis*>(graph->rowAxis())})
        axis->setLabelAutoRotation(90);
    graph->setTitle(QString::fromStdString(model.title));
    graph->scene()->activeCamera()->setCameraPreset(Q3DCamera::CameraPresetIsometricLeftHigh);
    graph->scene()->activeCamera()->setZoomLevel(75);
    graph->setBarThickness(1.0f);
    graph->setBarSpacing(QSizeF(0.4, 0.4));
    QWidget* container = QWidget::createWindowContainer(graph, parent);
    container->setObjectName("Chart3D");
    container->setProperty("graph", QVariant::fromValue<QObject*>(graph));
    return container;
#else
    Q_UNUSED(model);
    Q_UNUSED(parent);
    return nullptr;
#endif
}

QObject* Graph3DWindow(QWidget* container) { return container->property("graph").value<QObject*>(); }

QImage Render3D(QWidget* container) {
#ifdef JENTRIX_HAVE_3D
    auto* graph = qobject_cast<QAbstract3DGraph*>(container->property("graph").value<QObject*>());
    if (graph) return graph->renderToImage(0, container->size());
#else
    Q_UNUSED(container);
#endif
    return {};
}

}  // namespace jx
