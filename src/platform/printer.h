#pragma once
// A printed document in centimetres from the page's top-left corner: the operations the reports
// need of a printer (or of a PDF writer that stands in for one).
#include <optional>
#include <string>

namespace jx {

class ChartModel;

struct PrintFont {
    std::string name = "Arial";
    double size = 10;  // points
    bool bold = false;
    bool italic = false;
    bool operator==(const PrintFont&) const = default;
};

// A picture file of the user, or one of the program's own built-in pictures (an edition's logo).
struct PictureName {
    std::string path;
    bool builtIn = false;
};

struct PictureSize {
    double width = 0, height = 0;  // any unit; only the proportions are used
};

class Printer {
public:
    virtual ~Printer() = default;
    // Asks where to print (landscape preselected); false when the user cancels. Nothing is drawn
    // before it returns true.
    virtual bool StartDocument() = 0;
    // The document's title (a PDF file's Title), given before StartDocument.
    virtual void SetDocumentTitle(const std::string& title) { (void)title; }
    // Of the chosen paper and orientation.
    virtual double PageWidth() = 0;
    virtual double PageHeight() = 0;
    virtual void SetFont(const PrintFont& font) = 0;
    // In the current font: the advance of `text` and the height of one line.
    virtual double TextWidth(const std::string& text) = 0;
    virtual double TextHeight(const std::string& text) = 0;
    // `text` with its top-left corner at (x, y), in the current font.
    virtual void DrawText(double x, double y, const std::string& text) = 0;
    // A black line; the pen width counts screen pixels (1/96 inch), so 2 is a thin rule.
    virtual void DrawLine(double x1, double y1, double x2, double y2, int penWidth) = 0;
    // The size of a picture, nothing when it cannot be loaded.
    virtual std::optional<PictureSize> PictureSizeOf(const PictureName& picture) = 0;
    // Paints the picture stretched into the rectangle; false when it cannot be loaded.
    virtual bool DrawPicture(const PictureName& picture, double x, double y, double width, double height) = 0;
    // Paints the chart as the window draws it (flat, without its footnote) into the rectangle.
    virtual void DrawChart(const ChartModel& chart, double x, double y, double width, double height) = 0;
    virtual void NewPage() = 0;
    // Finishes the document and hands it to the printer.
    virtual void EndDocument() = 0;
    // Drops a document that could not be finished (a half-written export file is removed).
    virtual void AbortDocument() = 0;
};

}  // namespace jx
