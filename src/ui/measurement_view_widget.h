#pragma once
// The measurement view of the right-hand pane: the tab strip with a scrollable panel per tab,
// the horizontal splitter, and the summary frame with the tool picture.
#include <QTextEdit>
#include <QWidget>
#include <array>
#include <vector>

#include "state/measurement_view_model.h"

class QLabel;
class QScrollArea;
class QSplitter;
class QTabWidget;

namespace jx {

class ChartWidget;
class GridWidget;
class HistoryGraphPage;
class HistoryTablePage;

// The summary text box, whose text stops short of the tool picture at its right.
class SummaryTextEdit : public QTextEdit {
public:
    using QTextEdit::QTextEdit;
    void setRightMargin(int px);
};

class MeasurementViewWidget : public QWidget {
    Q_OBJECT
public:
    explicit MeasurementViewWidget(const MeasurementViewModel& model, QWidget* parent = nullptr);
    // Redraws every control from the model.
    void refresh();
    // Lays out the selected tab's panel (and the summary split) for the current size.
    void SizeControls();
    void PositionAlarmMarkers();
    // Brings the next (step 1) or previous (-1) visible tab to the front, wrapping round.
    void StepTab(int step);

    QTabWidget* tabMeasurement = nullptr;
    QSplitter* splitterHorizontal = nullptr;
    std::array<QScrollArea*, kTabCount> picBox{};
    std::array<GridWidget*, kTabCount> gridCalculator{};
    GridWidget* gridCumulative2 = nullptr;
    GridWidget* gridCumulative6 = nullptr;
    GridWidget* gridAlarms = nullptr;
    QLabel* alarmCaptionLabel = nullptr;
    // Legend marker boxes and labels: green, yellow, orange, red.
    std::array<QLabel*, 4> rtbLegend{};
    std::array<QLabel*, 4> legendLabel{};
    // Placed markers per grade, in placing order.
    std::array<std::vector<QLabel*>, 4> rtbMarkers;
    HistoryTablePage* historyTable = nullptr;
    HistoryGraphPage* historyGraph = nullptr;
    ChartWidget* chartTrend = nullptr;
    QWidget* frameRTB = nullptr;
    SummaryTextEdit* rtfSummary = nullptr;
    QLabel* toolPic = nullptr;

signals:
    void tabChosen(int tab);
    void summaryRightClicked();
    void toolPictureClicked();
    void toolPictureRightClicked();
    // Either history tab's "Display" list chose a position.
    void historyDisplayChosen(int tab, int position);
    void historyScrolled(int value);
    // The history table, the history chart or the trend chart.
    void historyRightClicked();

protected:
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void buildHistoryPages();
    void refreshSummary();
    void refreshToolPicture();
    void rebuildMarkers();
    void placeToolPicture();
    QWidget* content(int tab) const;
    const MeasurementViewModel& model_;
    bool updatingTabs_ = false;
};

// The box of an alarm marker or legend entry of a grade.
QLabel* MakeGradeBox(int grade, QWidget* parent);
// Rich text of the model into the box: text, spans and tab stops.
void ApplyRichText(QTextEdit* box, const RichText& text);

}  // namespace jx
