#include "qt_platform/qt_printer.h"

#include <QFile>
#include <QFontMetricsF>
#include <QImage>
#include <QImageReader>
#include <QPageLayout>
#include <QPainter>
#include <QPen>
#include <QPrintDialog>
#include <QPrinter>
#include <QSvgRenderer>
#include <cstdio>
#include <stdexcept>

namespace jx {
namespace {

QString PicturePath(const PictureName& p) {
    const QString path = QString::fromStdString(p.path);
    return p.builtIn ? ":/" + path : path;
}

bool IsSvg(const QString& path) { return path.endsWith(".svg", Qt::CaseInsensitive); }

}  // namespace

QtPrinter::QtPrinter(QWidget* dialogParent)
    : printer_(std::make_unique<QPrinter>(QPrinter::HighResolution)), dialogParent_(dialogParent) {}

QtPrinter::QtPrinter(const QString& pdfPath)
    : printer_(std::make_unique<QPrinter>(QPrinter::HighResolution)), pdfPath_(pdfPath) {}

QtPrinter::~QtPrinter() {
    if (painter_ && painter_->isActive()) AbortDocument();
}

bool QtPrinter::StartDocument() {
    printer_->setPageOrientation(QPageLayout::Landscape);
    if (!pdfPath_.isEmpty()) {
        printer_->setOutputFormat(QPrinter::PdfFormat);
        // Written beside the target and renamed over it when complete, so that a failed export
        // leaves an earlier file of that name as it was.
        printer_->setOutputFileName(partialPath());
        printer_->setPageSize(QPageSize(QPageSize::A4));
        printer_->setPageOrientation(QPageLayout::Landscape);
    } else {
        QPrintDialog dialog(printer_.get(), dialogParent_);
        dialog.setOption(QAbstractPrintDialog::PrintToFile, false);
        dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
        dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
        printer_->setPrintRange(QPrinter::PageRange);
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
    dotsPerCm_ = printer_->resolution() / 2.54;
    painter_->setRenderHint(QPainter::Antialiasing);
}

QPainter& QtPrinter::open() {
    if (!painter_ || !painter_->isActive()) throw std::runtime_error("the printer stopped");
    return *painter_;
}

double QtPrinter::PageWidth() { return printer_->pageLayout().fullRect(QPageLayout::Millimeter).width() / 10.0; }

double QtPrinter::PageHeight() { return printer_->pageLayout().fullRect(QPageLayout::Millimeter).height() / 10.0; }

void QtPrinter::SetFont(const PrintFont& f) {
    font_ = QFont(QString::fromStdString(f.name));
    font_.setPointSizeF(f.size);
    font_.setBold(f.bold);
    font_.setItalic(f.italic);
    if (painter_) painter_->setFont(font_);
}

double QtPrinter::TextWidth(const std::string& text) {
    return QFontMetricsF(font_, printer_.get()).horizontalAdvance(QString::fromStdString(text)) / dotsPerCm_;
}

double QtPrinter::TextHeight(const std::string&) { return QFontMetricsF(font_, printer_.get()).height() / dotsPerCm_; }

void QtPrinter::DrawText(double x, double y, const std::string& text) {
    QPainter& p = open();
    p.setFont(font_);
    const double ascent = QFontMetricsF(font_, printer_.get()).ascent();
    p.setPen(Qt::black);
    p.drawText(QPointF(x * dotsPerCm_, y * dotsPerCm_ + ascent), QString::fromStdString(text));
}

void QtPrinter::DrawLine(double x1, double y1, double x2, double y2, int penWidth) {
    QPainter& p = open();
    p.setPen(QPen(Qt::black, penWidth * printer_->resolution() / 96.0));
    p.drawLine(QPointF(x1 * dotsPerCm_, y1 * dotsPerCm_), QPointF(x2 * dotsPerCm_, y2 * dotsPerCm_));
}

std::optional<PictureSize> QtPrinter::PictureSizeOf(const PictureName& picture) {
    const QString path = PicturePath(picture);
    if (IsSvg(path)) {
        QSvgRenderer svg(path);
        if (!svg.isValid()) return std::nullopt;
        const QSizeF s = svg.defaultSize();
        return PictureSize{s.width(), s.height()};
    }
    const QSize s = QImageReader(path).size();
    if (!s.isValid() || s.isEmpty()) return std::nullopt;
    return PictureSize{static_cast<double>(s.width()), static_cast<double>(s.height())};
}

bool QtPrinter::DrawPicture(const PictureName& picture, double x, double y, double width, double height) {
    QPainter& p = open();
    const QRectF target(x * dotsPerCm_, y * dotsPerCm_, width * dotsPerCm_, height * dotsPerCm_);
    const QString path = PicturePath(picture);
    if (IsSvg(path)) {
        // Vectors stay vectors in the document.
        QSvgRenderer svg(path);
        if (!svg.isValid()) return false;
        svg.render(&p, target);
        return true;
    }
    const QImage image(path);
    if (image.isNull()) return false;
    p.drawImage(target, image);
    return true;
}

void QtPrinter::NewPage() {
    open();
    if (!printer_->newPage()) throw std::runtime_error("the printer cannot start a new page");
}

void QtPrinter::EndDocument() {
    QPainter& p = open();
    if (!p.end()) throw std::runtime_error("the document could not be finished");
    if (pdfPath_.isEmpty()) return;
    const QString partial = partialPath();
    if (QFile(partial).size() == 0 ||
        std::rename(QFile::encodeName(partial).constData(), QFile::encodeName(pdfPath_).constData()) != 0) {
        QFile::remove(partial);
        throw std::runtime_error("cannot write " + pdfPath_.toStdString());
    }
}

QString QtPrinter::partialPath() const { return pdfPath_ + ".partial"; }

void QtPrinter::AbortDocument() {
    if (painter_ && painter_->isActive()) painter_->end();
    if (pdfPath_.isEmpty()) printer_->abort();
    else QFile::remove(partialPath());
}

}  // namespace jx
