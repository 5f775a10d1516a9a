#pragma once
// The Printer over QPainter on a QPrinter: a printer chosen in the printer dialog, or a PDF file.
#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <QString>
#include <memory>

#include "platform/printer.h"

class QPainter;
class QSvgRenderer;
class QPrinter;
class QWidget;

namespace jx {

class QtPrinter final : public Printer {
public:
    // Asks for a printer in the printer dialog over `dialogParent`.
    explicit QtPrinter(QWidget* dialogParent);
    // Writes an A4 landscape PDF file to `pdfPath` without asking; the file appears only when the
    // document is complete.
    explicit QtPrinter(const QString& pdfPath);
    ~QtPrinter() override;
    QtPrinter(const QtPrinter&) = delete;
    QtPrinter& operator=(const QtPrinter&) = delete;

    bool StartDocument() override;
    double PageWidth() override;
    double PageHeight() override;
    void SetFont(const PrintFont& font) override;
    double TextWidth(const std::string& text) override;
    double TextHeight(const std::string& text) override;
    void DrawText(double x, double y, const std::string& text) override;
    void DrawLine(double x1, double y1, double x2, double y2, int penWidth) override;
    std::optional<PictureSize> PictureSizeOf(const PictureName& picture) override;
    bool DrawPicture(const PictureName& picture, double x, double y, double width, double height) override;
    void SetDocumentTitle(const std::string& title) override;
    void DrawChart(const ChartModel& chart, double x, double y, double width, double height) override;
    void NewPage() override;
    void EndDocument() override;
    void AbortDocument() override;

    // The painter of the open document and its scale, for drawing charts into the page.
    QPainter* painter() const { return painter_.get(); }
    double dotsPerCm() const { return dotsPerCm_; }

private:
    void begin();
    QString partialPath() const;
    QPainter& open();
    std::unique_ptr<QPrinter> printer_;
    std::unique_ptr<QPainter> painter_;
    QWidget* dialogParent_ = nullptr;
    QString pdfPath_;
    QFont font_;
    std::optional<QFontMetricsF> metrics_;  // of font_ on the printer
    double dotsPerCm_ = 0;
    // Every page repeats the logo: each picture file is read once.
    struct Picture {
        std::shared_ptr<QSvgRenderer> svg;
        QImage image;
    };
    Picture* load(const PictureName& picture);
    QHash<QString, std::optional<Picture>> pictures_;
};

}  // namespace jx
