// The main window's location table, chart area and their menus, and the events of the history tabs.
#include <QAction>
#include <QCursor>
#include <QMenu>
#include <QStackedWidget>

#include "analysis/history_view.h"
#include "shell/chart_view_commands.h"
#include "ui/chart_widget.h"
#include "ui/main_window.h"
#include "ui/grid_widget.h"
#include "ui/history_pages.h"
#include "ui/measurement_view_widget.h"
#include "ui/report_commands.h"
#include "ui/set_form_text.h"

namespace jx {

// Both pages become children of rightPane and read and write models held in state_.view, so the
// table and chart keep no data of their own here.
void MainWindow::buildChartViews() {
    // Chart1 stands for both widgets, since gridLocation is created in the same pass. A later call
    // returns here, before it could add second pages or connect the signals twice.
    if (Chart1) return;
    gridLocation = new GridWidget(kTabCalculator, rightPane);
    gridLocation->setObjectName("gridLocation");
    gridLocation->fillPane();
    gridLocation->setGrid(&state_.view.Display.gridCalculator[kTabCalculator]);
    rightPane->addWidget(gridLocation);
    Chart1 = new ChartWidget(rightPane);
    Chart1->setObjectName("Chart1");
    Chart1->setChart(&state_.view.Chart1);
    rightPane->addWidget(Chart1);

    connect(gridLocation, &GridWidget::selectionMoved, this, [this](int row, int rowSel) {
        GridModel& grid = state_.view.Display.gridCalculator[kTabCalculator];
        // The selection is widened to whole rows, from column 0 to the last one: with 6 columns it
        // ends at column 5. With no columns, Cols() - 1 would be -1, so the end is held at 0.
        grid.Select(row, 0, rowSel, std::max(0, grid.Cols() - 1));
    });
    connect(gridLocation, &GridWidget::mouseReleased, this, [this](Qt::MouseButton b) {
        // The table's menu depends on the kind of the current tree node, while the chart's menu
        // below depends on the kind of view.
        if (b == Qt::RightButton && state_.workspace.currentNodeKind() == "R") mnuPopupLocation->popup(QCursor::pos());
    });
    connect(Chart1, &ChartWidget::drawnFlat, this, [this](const QString& note) { UpdateStatusText(note); });
    connect(Chart1, &ChartWidget::rightClicked, this, [this] {
        const int kind = state_.view.CurrentViewKind;
        // Kinds 1 and 10 get the location menu, 2 and 3 the octave menu. Kind 20 falls through to
        // null here and is given the group menu on the next line; for other kinds the menu stays
        // null and the click does nothing.
        QMenu* menu = kind == 1 || kind == 10 ? mnuPopupLocation : kind == 2 || kind == 3 ? mnuPopupOctave : nullptr;
        if (kind == 20) menu = mnuPopupGroup;
        if (menu && !menu->isEmpty()) menu->popup(QCursor::pos());
    });
    // When the flag is already set as these widgets are built, they are given their form text one
    // by one here.
    if (formTextSet_) {
        SetFormTextOfPart(this, gridLocation, state_.edition);
        SetFormTextOfPart(this, Chart1, state_.edition);
    }
}

void MainWindow::buildChartMenus() {
    // The handlers below capture this reference and run long after the method has returned. They
    // refer to the object inside services_, not to the local name, so that object has to live as
    // long as the connections.
    Prompts& prompts = services_.prompts;
    mnuLocationCopy = mnuPopupLocation->addAction("Copy to Clipboard");
    mnuLocationDelete = mnuPopupLocation->addAction("Delete Location");
    mnuLocationPrint = mnuPopupLocation->addAction("Print Current View");
    mnuLocationDeleteMeasurement = mnuPopupLocation->addAction("Delete Measurement");
    mnuLocationEditNote = mnuPopupLocation->addAction("Edit Note");
    mnuLocationInclude = mnuPopupLocation->addAction("Include Measurement");
    mnuLocationShowAsChart = mnuPopupLocation->addAction("Show As Chart");
    // Worked out anew at each opening, so the captions given above for including and charting are
    // only starting values. One flag enables or disables both row commands together.
    connect(mnuPopupLocation, &QMenu::aboutToShow, this, [this] {
        const LocationMenuState m = PrepareLocationMenu(state_);
        mnuLocationShowAsChart->setText(QString::fromStdString(m.chartCaption));
        mnuLocationInclude->setText(QString::fromStdString(m.includeCaption));
        mnuLocationInclude->setEnabled(m.rowCommandsEnabled);
        mnuLocationDeleteMeasurement->setEnabled(m.rowCommandsEnabled);
    });
    connect(mnuLocationDelete, &QAction::triggered, this, [this, &prompts] { DeleteLocation(state_, prompts, logic_); });
    connect(mnuLocationDeleteMeasurement, &QAction::triggered, this,
            [this, &prompts] { DeleteLocationMeasurement(state_, prompts, logic_); });
    connect(mnuLocationEditNote, &QAction::triggered, this, [this, &prompts] { EditLocationNote(state_, prompts); });
    connect(mnuLocationInclude, &QAction::triggered, this,
            [this, &prompts] { IncludeLocationMeasurement(state_, prompts, logic_); });
    connect(mnuLocationShowAsChart, &QAction::triggered, this,
            [this, &prompts] { LocationShowAsChart(state_, prompts, logic_); });

    mnuOctaveCopy = mnuPopupOctave->addAction("&Copy To Clipboard");
    mnuOctaveDelete = mnuPopupOctave->addAction("&Delete Octave Measurement");
    mnuOctavePrint = mnuPopupOctave->addAction("&Print Current View");
    mnuOctaveCompare = mnuPopupOctave->addAction("Compare with &Snapshot");
    mnuOctaveEditNote = mnuPopupOctave->addAction("&Edit Note");
    connect(mnuOctaveDelete, &QAction::triggered, this, [this, &prompts] { DeleteOctave(state_, prompts, logic_); });
    connect(mnuOctaveCompare, &QAction::triggered, this, [this, &prompts] { CompareWithSnapshot(state_, prompts); });
    connect(mnuOctaveEditNote, &QAction::triggered, this, [this, &prompts] { EditOctaveNote(state_, prompts, logic_); });
}

// measurementView_ has to be built before this runs, because it is used directly as the sender of
// each signal.
void MainWindow::connectHistoryTabs() {
    Prompts& prompts = services_.prompts;
    connect(measurementView_, &MeasurementViewWidget::historyDisplayChosen, this, [this, &prompts](int tab, int position) {
        HistoryDisplayChanged(state_, prompts, tab, position);
        // Sizing comes after the display change, so the layout is worked out from the new state.
        SizeControls();
    });
    connect(measurementView_, &MeasurementViewWidget::historyScrolled, this, [this, &prompts](int value) {
        // The scroll position goes through the state first; what that returns tells the table
        // where to place itself.
        measurementView_->historyTable->place(HistoryTableScrolled(state_, prompts, value));
    });
    connect(measurementView_, &MeasurementViewWidget::historyRightClicked, this, [this] {
        if (!mnuPopupGroup->isEmpty()) mnuPopupGroup->popup(QCursor::pos());
    });
}

void MainWindow::CopyChartToClipboard() {
    const int kind = state_.view.CurrentViewKind;
    // Narrower than the chart's right-click menu: kinds 10 and 20 open a menu there, but copy
    // nothing here. For the three accepted kinds, reports must already be set.
    if (kind == 1 || kind == 2 || kind == 3) reports->CopyChart();
}

}  // namespace jx
