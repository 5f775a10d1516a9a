#pragma once
// The pages of the history tabs: tab 3's paged table under the record's grid and the "Display"
// choice, tab 4's chart under the same, tab 5's trend chart.
#include <QWidget>

#include "analysis/history_view.h"
#include "state/measurement_view_model.h"

class QComboBox;
class QLabel;
class QScrollBar;
class QTimer;

namespace jx {

class ChartWidget;
class GridWidget;

// A "Display" label and its list, filled from the model without reporting a choice.
class DisplayChoice : public QWidget {
    Q_OBJECT
public:
    explicit DisplayChoice(QWidget* parent);
    void refresh(const MeasurementViewModel& model);
    QComboBox* list() const { return list_; }
signals:
    void chosen(int position);

private:
    QLabel* label_;
    QComboBox* list_;
};

class HistoryTablePage : public QWidget {
    Q_OBJECT
public:
    // Takes `recordGrid` (tab 3's measurement grid) into its panel.
    HistoryTablePage(const MeasurementViewModel& model, GridWidget* recordGrid, QWidget* parent = nullptr);
    void refresh();
    // Places the panel for a settled scroll value.
    void place(const HistoryScroll& placement);

    GridWidget* gridHistory = nullptr;
    QScrollBar* VScroll1 = nullptr;
    QScrollBar* HScroll1 = nullptr;
    DisplayChoice* display = nullptr;
    QWidget* panel() const { return panel_; }

signals:
    void displayChosen(int position);
    // The vertical bar settled at a value.
    void scrolled(int value);

protected:
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void layOutBars();
    const MeasurementViewModel& model_;
    GridWidget* recordGrid_;
    QWidget* panel_;
    QTimer* settle_;
    int shiftPx_ = 0;
    int placedFill_ = -1;  // the model's fill count when the panel was last placed
};

class HistoryGraphPage : public QWidget {
    Q_OBJECT
public:
    HistoryGraphPage(const MeasurementViewModel& model, GridWidget* recordGrid, QWidget* parent = nullptr);
    void refresh();
    ChartWidget* chartHistory = nullptr;
    DisplayChoice* display = nullptr;

signals:
    void displayChosen(int position);

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    void layOut();
    const MeasurementViewModel& model_;
    GridWidget* recordGrid_;
};

}  // namespace jx
