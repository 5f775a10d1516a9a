#include <stdexcept>

#include <gtest/gtest.h>

#include "analysis/cell_fixture.h"
#include "reports/clipboard_export.h"

using namespace jx;
using jx::test::CellFixture;

namespace {
void SetClipboardList(AppState& s, int mode, const std::string& stored) {
    s.ColumnLists.LoadStoredText(mode, 1, stored, s.catalogue.Size(mode));
}
}  // namespace

TEST_F(CellFixture, CalculatorTextWithTotals) {
    MakeGroup(false, "12/03/24");
    AddLinear(1, 2.5, 0, 0);
    AddLinear(1, 1, 0, 0);
    SetClipboardList(state, 1, "1,14,19,-2");  // No, Ai(8), Exposure Points
    EXPECT_EQ(MeasurementViewClipboardText(state, prompts, 0),
              "12/03/24\r\n"
              "No\tAi(8)\tExposure Points\t\r\n"
              "\r\n"
              "1\t2.50\t101\r\n"
              "2\t1.00\t17\r\n"
              "\t2.69\t118\t");

    // In imperial units the A(8) figures convert, the points total does not.
    for (int i = 1; i <= 2; ++i) state.gCurrentGroup->Measurements(i).Units = 1;
    EXPECT_EQ(MeasurementViewClipboardText(state, prompts, 0),
              "12/03/24\r\nNo\tAi(8)\tExposure Points\t\r\n\r\n1\t8.20\t101\r\n2\t3.28\t17\r\n\t8.83\t118\t");
}

TEST_F(CellFixture, CalculatorTextWithoutTotalsEndsAfterTheRecords) {
    MakeGroup(false, "Tool");
    AddLinear(3, 1, 0, 0).Note = "drill";
    SetClipboardList(state, 3, "1,5");
    state.view.GroupTotals.TotalPoints = 55;  // left over from an earlier fill
    EXPECT_EQ(MeasurementViewClipboardText(state, prompts, 0), "Tool\r\nNo\tNote\t\r\n\r\n1\tdrill\r\n");

    state.ColumnLists.At(3, 1) = {-1, 5};  // first entry hidden: no columns
    EXPECT_EQ(MeasurementViewClipboardText(state, prompts, 0), "Tool\r\n\r\n\r\n\r\n");
}

TEST_F(CellFixture, VdvCalculatorTextMapsEachA8RecordsChannels) {
    MakeGroup(true, "A8");
    auto& a = AddA8(2);
    a.VDV = {1, 2, 3};
    a.Axis = {1, 0, 2};  // X is channel 1
    a.VDVDominantAxis = 2;
    a.ElapsedTime = a.ExposureTime = 3600;
    a.EnableVDV = 1;
    auto& b = AddA8(2);
    b.VDV = {4, 5, 6};
    b.Axis = {0, 1, 2};
    b.VDVDominantAxis = 4;
    b.ElapsedTime = 3600;
    b.ExposureTime = 16 * 3600;  // shift VDV 4 · 16^0.25 = 8
    SetClipboardList(state, 5, "1,6,13");  // No, X (vdv), Shift VDV
    EXPECT_EQ(MeasurementViewClipboardText(state, prompts, 1),
              "A8\r\nNo\tX (vdv)\tShift VDV\t\r\n\r\n1\t2.00\t2.00\r\n2\t4.00\t8.00\r\n\t\t2.00\t");
}

TEST_F(CellFixture, CalculatorTextOfAnEmptyGroupAndBadRequests) {
    auto& g = MakeGroup(false, "Empty");
    g.iMeasurementType = 3;
    SetClipboardList(state, 3, "1,5");
    EXPECT_EQ(MeasurementViewClipboardText(state, prompts, 0), "Empty\r\nNo\tNote\t\r\n\r\n");
    EXPECT_THROW(MeasurementViewClipboardText(state, prompts, 2), std::invalid_argument);
    g.iMeasurementType = 0;
    EXPECT_THROW(MeasurementViewClipboardText(state, prompts, 0), std::invalid_argument);
    state.gCurrentGroup = nullptr;
    EXPECT_THROW(MeasurementViewClipboardText(state, prompts, 0), std::logic_error);
}
