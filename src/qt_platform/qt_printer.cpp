#include "qt_platform/qt_printer.h"

#include "qt_platform/charts_module.h"

#include <QFile>
#include <QPageLayout>
#include <QPainter>
#include <QPen>
#include <QPrintDialog>
#include <QPrinter>
#include <QSvgRenderer>
#include <algorithm>
#include <cstdio>
#include <stdexcept>

namespace jx {
namespace {

// Built-in pictures come from Qt's resources inside the program, under ":/".
QString PicturePath(const PictureName& p) {
    const QString path = QString::fromStdString(p.path);
    return p.builtIn ? ":/" + path : path;
}

// Stands for every page, as the dialog opens before a page is drawn.
constexpr int kMaxPages = 9999;

bool IsSvg(const QString& path) { return path.endsWith(".svg", Qt::CaseInsensitive); }

}  // namespace

QtPrinter::QtPrinter(QWidget* dialogParent)
    : printer_(std::make_unique<QPrinter>(QPrinter::HighResolution)), dialogParent_(dialogParent) {}

QtPrinter::QtPrinter(const QString& pdfPath)
    : printer_(std::make_unique<QPrinter>(QPrinter::HighResolution)), pdfPath_(pdfPath) {}

QtPrinter::~QtPrinter() {
    // After EndDocument the painter is inactive, so a finished document is not aborted.
    if (painter_ && painter_->isActive()) AbortDocument();
}

void QtPrinter::SetDocumentTitle(const std::string& title) { printer_->setDocName(QString::fromStdString(title)); }

bool QtPrinter::StartDocument() {
    printer_->setPageOrientation(QPageLayout::Landscape);
    if (!pdfPath_.isEmpty()) {
        printer_->setOutputFormat(QPrinter::PdfFormat);
        // Written beside the target and renamed over it when complete, so that a failed export
        // leaves an earlier file of that name as it was.
        printer_->setOutputFileName(partialPath());
        printer_->setPageSize(QPageSize(QPageSize::A4));
        // Set again after the output format and page size have changed, so that the A4 page ends
        // up landscape.
        printer_->setPageOrientation(QPageLayout::Landscape);
    } else {
        QPrintDialog dialog(printer_.get(), dialogParent_);
        dialog.setOption(QAbstractPrintDialog::PrintToFile, false);
        dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
        dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
        // The range is preselected over every page, so that accepting the dialog prints the whole report.
        dialog.setMinMax(1, kMaxPages);
        printer_->setFromTo(1, kMaxPages);
        printer_->setPrintRange(QPrinter::PageRange);
        // Cancelled: no painter is open, so a later drawing call would throw.
        if (dialog.exec() != QDialog::Accepted) return false;
    }
    begin();
    return true;
}

void QtPrinter::begin() {
    // Positions count from the paper's top-left corner, not from the printable area.
    printer_->setFullPage(true);
    painter_ = std::make_unique<QPainter>();
    if (!painter_->begin(printer_.get())) {
        painter_.reset();
        throw std::runtime_error(pdfPath_.isEmpty() ? "the printer cannot be opened"
                                                    : "cannot write " + pdfPath_.toStdString());
    }
    // Dots per inch to dots per centimetre: 600 dpi gives about 236.
    dotsPerCm_ = printer_->resolution() / 2.54;
    painter_->setRenderHint(QPainter::Antialiasing);
    painter_->setFont(font_);
}

QPainter& QtPrinter::open() {
    if (!painter_ || !painter_->isActive()) throw std::runtime_error("the printer stopped");
    return *painter_;
}

// The whole paper with its margins, to match the full-page positions: A4 landscape is 29.7 cm
// wide.
double QtPrinter::PageWidth() { return printer_->pageLayout().fullRect(QPageLayout::Millimeter).width() / 10.0; }

double QtPrinter::PageHeight() { return printer_->pageLayout().fullRect(QPageLayout::Millimeter).height() / 10.0; }

void QtPrinter::SetFont(const PrintFont& f) {
    font_ = QFont(QString::fromStdString(f.name));
    font_.setPointSizeF(f.size);
    font_.setBold(f.bold);
    font_.setItalic(f.italic);
    // Measured for the printer, since text widths on the screen would differ.
    metrics_.emplace(font_, printer_.get());
    // Before StartDocument there is no painter; begin() then applies font_.
    if (painter_) painter_->setFont(font_);
}

// Needs the scale from begin(), as dotsPerCm_ is 0 until then.
double QtPrinter::TextWidth(const std::string& text) {
    if (!metrics_) metrics_.emplace(font_, printer_.get());
    return metrics_->horizontalAdvance(QString::fromStdString(text)) / dotsPerCm_;
}

double QtPrinter::TextHeight(const std::string&) {
    if (!metrics_) metrics_.emplace(font_, printer_.get());
    return metrics_->height() / dotsPerCm_;
}

void QtPrinter::DrawText(double x, double y, const std::string& text) {
    QPainter& p = open();
    if (!metrics_) metrics_.emplace(font_, printer_.get());
    p.setPen(Qt::black);
    // Qt places text by its baseline; adding the ascent makes y the top of the line.
    p.drawText(QPointF(x * dotsPerCm_, y * dotsPerCm_ + metrics_->ascent()), QString::fromStdString(text));
}

void QtPrinter::DrawLine(double x1, double y1, double x2, double y2, int penWidth) {
    QPainter& p = open();
    // The pen width counts in 1/96 inch: 1 at 600 dpi is 6.25 dots.
    p.setPen(QPen(Qt::black, penWidth * printer_->resolution() / 96.0));
    p.drawLine(QPointF(x1 * dotsPerCm_, y1 * dotsPerCm_), QPointF(x2 * dotsPerCm_, y2 * dotsPerCm_));
}

// Returns a pointer into pictures_, so use it before loading another picture, which may move the
// entries.
QtPrinter::Picture* QtPrinter::load(const PictureName& picture) {
    const QString path = PicturePath(picture);
    auto it = pictures_.find(path);
    if (it == pictures_.end()) {
        std::optional<Picture> loaded;
        if (IsSvg(path)) {
            auto svg = std::make_shared<QSvgRenderer>(path);
            if (svg->isValid()) loaded = Picture{svg, {}};
        } else if (QImage image(path); !image.isNull()) {
            loaded = Picture{nullptr, image};
        }
        // Failures are stored too, so a missing or unreadable file is not tried again on each
        // page.
        it = pictures_.insert(path, loaded);
    }
    return it->has_value() ? &**it : nullptr;
}

std::optional<PictureSize> QtPrinter::PictureSizeOf(const PictureName& picture) {
    Picture* p = load(picture);
    if (!p) return std::nullopt;
    // In the picture's own units, pixels or the SVG's default size, not centimetres.
    const QSizeF s = p->svg ? QSizeF(p->svg->defaultSize()) : QSizeF(p->image.size());
    if (s.isEmpty()) return std::nullopt;
    return PictureSize{s.width(), s.height()};
}

bool QtPrinter::DrawPicture(const PictureName& picture, double x, double y, double width, double height) {
    QPainter& painter = open();
    Picture* p = load(picture);
    if (!p) return false;
    const QRectF target(x * dotsPerCm_, y * dotsPerCm_, width * dotsPerCm_, height * dotsPerCm_);
    if (p->svg) {
        // Drawn once into an image at the printer's resolution: the document then holds the
        // picture once, however many pages show it (drawn as vectors, each page repeated it).
        QImage& image = p->image;
        const QSize size = target.size().toSize();
        // Redrawn only when the size in dots changes: 3 x 1.5 cm at 600 dpi gives 709 x 354.
        if (image.size() != size) {
            image = QImage(size, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::transparent);
            QPainter into(&image);
            p->svg->render(&into);
        }
    }
    painter.drawImage(target, p->image);
    return true;
}

void QtPrinter::DrawChart(const ChartModel& chart, double x, double y, double width, double height) {
    QPainter& painter = open();
    const QRectF target(x * dotsPerCm_, y * dotsPerCm_, width * dotsPerCm_, height * dotsPerCm_);
    // Laid out at the size it would have on a 96-dpi screen, so that its fonts are those of the
    // window; a short chart is laid out taller (and its fonts come out smaller) so that its axis
    // titles and labels keep their room.
    constexpr double kScreenPxPerCm = 96 / 2.54;
    constexpr double kMinHeightPx = 300;
    const double pxPerCm = height > 0 ? std::max(kScreenPxPerCm, kMinHeightPx / height) : kScreenPxPerCm;
    std::string error;
    const ChartsModule* charts = LoadChartsModule(&error);
    if (!charts) throw std::runtime_error(error);
    const QSizeF sizePx(width * pxPerCm, height * pxPerCm);
    painter.save();
    charts->paint(&painter, &chart, &target, &sizePx);
    painter.restore();
}

void QtPrinter::NewPage() {
    open();
    if (!printer_->newPage()) throw std::runtime_error("the printer cannot start a new page");
}

void QtPrinter::EndDocument() {
    QPainter& p = open();
    // Ending the painter completes the file, so it must come before the size check and the rename.
    if (!p.end()) throw std::runtime_error("the document could not be finished");
    if (pdfPath_.isEmpty()) return;
    const QString partial = partialPath();
    // An empty file counts as failed. On POSIX systems std::rename replaces an existing target,
    // which QFile::rename refuses to do.
    if (QFile(partial).size() == 0 ||
        std::rename(QFile::encodeName(partial).constData(), QFile::encodeName(pdfPath_).constData()) != 0) {
        QFile::remove(partial);
        throw std::runtime_error("cannot write " + pdfPath_.toStdString());
    }
}

QString QtPrinter::partialPath() const { return pdfPath_ + ".partial"; }

void QtPrinter::AbortDocument() {
    // The painter must let go of the file before it is removed.
    if (painter_ && painter_->isActive()) painter_->end();
    if (pdfPath_.isEmpty()) printer_->abort();
    else QFile::remove(partialPath());
}

}  // namespace jx
