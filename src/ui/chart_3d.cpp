/*
 * Decides whether a chart can be drawn in three dimensions and builds the widget that does so.
 * Bars3DRefusal gives the reason against it, and an empty text means that the model can go to
 * MakeBars3D. The widget built there carries its graph in the "graph" property, from which
 * Graph3DWindow and Render3D fetch it again. In a build without 3D support the same functions
 * exist, but MakeBars3D returns null and Render3D an empty image.
 */
#include "ui/chart_3d.h"

#include <QGuiApplication>
#include <QImage>
#include <QHBoxLayout>
#include <QLabel>
#include <QVariant>
#include <QVBoxLayout>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <algorithm>
#include <iterator>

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
    // The probe creates a real context, so it runs once and its answer is kept for the life of the
    // program. The first call therefore needs a running QGuiApplication.
    static const bool usable = [] {
        const QString platform = QGuiApplication::platformName();
        // These platforms have no real display, so they are turned down before a context is tried.
        if (platform == "offscreen" || platform == "minimal") return false;
        QOffscreenSurface surface;
        surface.create();
        QOpenGLContext context;
        // Creating a context is not enough; it must also become current on a surface.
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
    // One bar per series and row, with a chart without rows counted as one row: 12 series over 3
    // rows make 36 bars. The count is tested first, so an oversized chart is refused without
    // probing OpenGL.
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
    QStringList rows, columns;
    for (const ChartSeries& s : model.series) columns.append(QString::fromStdString(s.name));
    for (const std::string& r : model.rowLabels) rows.append(QString::fromStdString(r));
    // One series per row (a snapshot of a comparison), each in a colour of its own: a series holds
    // its own row's bars and leaves the other rows empty.
    static const QColor kRowColours[] = {QColor(32, 159, 223), QColor(246, 166, 37), QColor(153, 202, 83),
                                         QColor(140, 70, 160)};
    // At least 1, so a model without rows still gives the graph one, empty, series.
    const int rowCount = std::max(1, model.RowCount());
    for (int k = 0; k < rowCount; ++k) {
        auto* series = new QBar3DSeries;
        auto* data = new QBarDataArray;
        for (int r = 0; r < model.RowCount(); ++r) {
            auto* row = new QBarDataRow;
            // Each series needs an entry for every row, or its bars would land on the wrong one.
            // With three rows, series 1 has row 0 empty, row 1 filled and row 2 empty.
            if (r == k || rowCount == 1)
                for (const ChartSeries& s : model.series)
                    row->append(QBarDataItem(static_cast<float>(
                        static_cast<std::size_t>(r) < s.values.size() ? s.values[static_cast<std::size_t>(r)] : 0)));
            data->append(row);
        }
        // The proxy takes ownership of the array and its rows, so they are not deleted here.
        series->dataProxy()->resetArray(data, rows, columns);
        // QStringList::value gives an empty name when the row has no label, where indexing would
        // fail.
        series->setName(rows.value(k));
        series->setItemLabelFormat(QStringLiteral("@seriesName @colLabel: @valueLabel"));
        // The four colours repeat, so row 4 looks like row 0. The legend below uses the same
        // formula and must change together with this one.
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
    // The zoom is a percentage; below 100 the camera stands further back.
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
    // A single row needs no key to its colour.
    if (model.RowCount() > 1) {
        auto* legend = new QHBoxLayout;
        legend->addStretch();
        for (int k = 0; k < model.RowCount(); ++k) {
            auto* entry = new QLabel(box);
            const QColor c = kRowColours[static_cast<std::size_t>(k) % std::size(kRowColours)];
            // The entry is rich text for the coloured square, so the label is escaped to keep
            // characters such as < from being read as markup.
            entry->setText(QString("<span style=\"color:%1\">&#9632;</span> %2").arg(c.name(), rows.value(k).toHtmlEscaped()));
            legend->addWidget(entry);
        }
        legend->addStretch();
        layout->addLayout(legend);
    }
    // The graph is a window of its own and needs this container to sit in a layout. The container
    // takes ownership of it, so it goes when the box does.
    QWidget* container = QWidget::createWindowContainer(graph, box);
    layout->addWidget(container, 1);
    // Stored as a plain QObject pointer, so that Graph3DWindow compiles without the 3D headers.
    box->setProperty("graph", QVariant::fromValue<QObject*>(graph));
    return box;
#else
    Q_UNUSED(model);
    Q_UNUSED(parent);
    return nullptr;
#endif
}

// Null when the widget has no such property.
QObject* Graph3DWindow(QWidget* container) { return container->property("graph").value<QObject*>(); }

QImage Render3D(QWidget* container) {
#ifdef JENTRIX_HAVE_3D
    auto* graph = qobject_cast<QAbstract3DGraph*>(container->property("graph").value<QObject*>());
    // Renders without antialiasing samples, at the size of the whole box including its title and
    // legend area.
    if (graph) return graph->renderToImage(0, container->size());
#else
    Q_UNUSED(container);
#endif
    // A null image tells the caller that there was no 3D graph to render.
    return {};
}

}  // namespace jx
