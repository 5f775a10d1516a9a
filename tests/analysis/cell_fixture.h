/*
 * Gives tests an application state to fill and read back: the constructor loads the preferences,
 * catalogue and limits, the Add helpers append records to the current group, and Cell turns a
 * field name into a catalogue number and asks FieldValueText for the text. The state and the
 * scripted prompts are shared by these steps, so a group must be current before a cell is read.
 */
#pragma once
// An application state with default preferences and one current group, for cell-value tests.
#include <initializer_list>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "analysis/field_values.h"
#include "state/app_state.h"
#include "app/preferences_io.h"
#include "support/memory_settings_store.h"
#include "support/scripted_prompts.h"

namespace jx::test {

struct CellCase {
    int record;
    const char* field;
    const char* expected;
};

class CellFixture : public ::testing::Test {
protected:
    CellFixture() {
        // Nothing is put in the store, so LoadPreferences has only its defaults to fill in. It
        // must run before Cell, which looks field names up in the catalogue.
        MemorySettingsStore store;
        LoadPreferences({store, "Hexamon", "/tmp"}, RunningVersionText(), state.prefs, state.catalogue,
                        state.ColumnLists, state.ExposureLimits);
    }
    void TearDown() override { prompts.VerifyAllAsked(); }

    Group& MakeGroup(bool a8, const std::string& name = "G") {
        auto& folder = state.workspace.AddFolder();
        folder.IsQuadrix = a8;
        auto& group = folder.Groups.Add();
        group.IsQuadrix = a8;
        group.Name = name;
        // After these two calls the Add helpers and Cell work on the new group, where record
        // numbers start again at 1.
        state.workspace.SelectFolder(state.workspace.PositionOf(&folder));
        state.workspace.ShowGroup(&group);
        return group;
    }
    MeasurementData& AddLinear(int type, double x, double y, double z, int expHours = 8, int expMinutes = 0) {
        if (!state.workspace.currentGroup()) MakeGroup(false);
        auto r = std::make_unique<MeasurementData>();
        r->iMeasurementType = static_cast<int16_t>(type);
        r->Metric = 2;
        r->Include = "Y";
        r->ValueX = x, r->ValueY = y, r->ValueZ = z;
        r->ExpTime.Hour = expHours;
        r->ExpTime.Minute = static_cast<int16_t>(expMinutes);
        // Taken before Add, so the first record gets 1, matching the 1-based position Cell passes
        // to Measurements().
        r->Number = state.workspace.currentGroup()->Measurements.Count() + 1;
        return state.workspace.currentGroup()->Measurements.Add(std::move(r));
    }
    A8MeasurementData& AddA8(int type) {
        // A group that is already current is used whatever its family, so a test that needs A(8)
        // number formatting calls MakeGroup(true) first.
        if (!state.workspace.currentGroup()) MakeGroup(true);
        auto r = std::make_unique<A8MeasurementData>();
        r->iMeasurementType = static_cast<int16_t>(type);
        r->Include = "Y";
        r->Axis = {0, 1, 2};
        r->Number = state.workspace.currentGroup()->Measurements.Count() + 1;
        return state.workspace.currentGroup()->Measurements.Add(std::move(r));
    }
    // The cell of a named field; the list mode defaults to the record's type.
    std::string Cell(const std::string& field, int record = 1, int destination = 0, int listMode = 0) {
        const int mode = listMode ? listMode : state.workspace.currentGroup()->Measurements(record).iMeasurementType;
        const int number = state.catalogue.FieldNumber(mode, field);
        // EXPECT, not ASSERT: Cell returns a value, and gtest's fatal checks only work in
        // functions returning void.
        EXPECT_NE(number, 0) << field << " is not a field of mode " << mode;
        return FieldValueText(state, prompts, destination, number, record, mode);
    }

    // Each case's cell on screen, in the list of the record's own type.
    void ExpectCells(std::initializer_list<CellCase> cases) {
        for (const auto& c : cases) EXPECT_EQ(Cell(c.field, c.record), c.expected) << c.record << " " << c.field;
    }

    AppState state;
    ScriptedPrompts prompts;
};

}  // namespace jx::test
