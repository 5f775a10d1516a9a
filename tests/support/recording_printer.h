#pragma once
// A Printer that records every operation with simple font metrics, so that positions, fonts and
// page breaks of a report can be checked without Qt.
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "controls/chart_model.h"
#include "platform/printer.h"

namespace jx::test {

struct PrintedText {
    int page;
    double x, y;
    std::string text;
    PrintFont font;
};
struct PrintedLine {
    int page;
    double x1, y1, x2, y2;
    int pen;
};
struct PrintedPicture {
    int page;
    std::string path;
    bool builtIn;
    double x, y, w, h;
};

struct PrintedChart {
    int page;
    ChartModel chart;
    double x, y, w, h;
};

class RecordingPrinter : public Printer {
public:
    // A4 landscape. A 10-pt line is 0.4 cm high and every character 0.02 cm per point wide.
    double width = 29.7, height = 21.0;
    double heightPerPoint = 0.04, widthPerPoint = 0.02;
    bool cancel = false;
    // Pictures that load, by path, with their size.
    std::map<std::string, PictureSize> pictures;
    // Throws on the n-th DrawText (1-based), 0 never.
    int failAtText = 0;

    std::vector<PrintedText> texts;
    std::vector<PrintedLine> lines;
    std::vector<PrintedPicture> drawn;
    std::vector<PrintedChart> charts;
    int page = 0;
    bool started = false, ended = false, aborted = false;

    bool StartDocument() override {
        if (cancel) return false;
        started = true;
        page = 1;
        return true;
    }
    double PageWidth() override { return width; }
    double PageHeight() override { return height; }
    void SetFont(const PrintFont& f) override { font_ = f; }
    double TextWidth(const std::string& text) override {
        return static_cast<double>(text.size()) * widthPerPoint * font_.size;
    }
    double TextHeight(const std::string&) override { return heightPerPoint * font_.size; }
    void DrawText(double x, double y, const std::string& text) override {
        if (failAtText && static_cast<int>(texts.size()) + 1 == failAtText) throw std::runtime_error("printer offline");
        texts.push_back({page, x, y, text, font_});
    }
    void DrawLine(double x1, double y1, double x2, double y2, int pen) override {
        lines.push_back({page, x1, y1, x2, y2, pen});
    }
    std::optional<PictureSize> PictureSizeOf(const PictureName& p) override {
        const auto it = pictures.find(p.path);
        if (it == pictures.end()) return std::nullopt;
        return it->second;
    }
    bool DrawPicture(const PictureName& p, double x, double y, double w, double h) override {
        if (!pictures.count(p.path)) return false;
        drawn.push_back({page, p.path, p.builtIn, x, y, w, h});
        return true;
    }
    void DrawChart(const ChartModel& chart, double x, double y, double w, double h) override {
        charts.push_back({page, chart, x, y, w, h});
    }
    void NewPage() override { ++page; }
    void EndDocument() override { ended = true; }
    void AbortDocument() override { aborted = true; }

    // The first text that equals `text`, or null.
    const PrintedText* Find(const std::string& text) const {
        for (const auto& t : texts)
            if (t.text == text) return &t;
        return nullptr;
    }
    std::vector<const PrintedText*> OnPage(int p) const {
        std::vector<const PrintedText*> out;
        for (const auto& t : texts)
            if (t.page == p) out.push_back(&t);
        return out;
    }

private:
    PrintFont font_;
};

}  // namespace jx::test
