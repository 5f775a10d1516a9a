/*
 * Works out the captions and enabled flags of the group menu from the current selection and the
 * front tab, without changing any state.
 */
#include "editing/group_menu.h"

#include "editing/selection.h"
#include "state/app_state.h"

namespace jx {

GroupMenuState OpenGroupMenu(const AppState& state, int frontTab) {
    GroupMenuState menu;
    const Group* group = state.workspace.currentGroup();
    const int i = state.workspace.currentMeasurementIndex();
    const MeasurementBase* m =
        group && i >= 1 && i <= group->Measurements.Count() ? &group->Measurements(i) : nullptr;
    menu.AddPicture = m && m->Image.empty() ? "Add Picture" : "Delete Picture";
    menu.IncExc = m && m->Include == "Y" ? "Exclude Measurement" : "Include Measurement";
    // The folder that holds the shown group goes before the current folder, since the two can
    // differ. With neither, the captions end after their verb, as in "New ".
    int f = 0, g = 0;
    const Folder* folder = LocateShownGroup(state, f, g) ? &state.workspace.folder(f) : state.workspace.currentFolder();
    const std::string groupBy = folder ? folder->GroupBy : std::string();
    menu.NewGroup = "New " + groupBy;
    menu.Rename = "Rename " + groupBy;
    menu.Delete = "Delete " + groupBy;

    const bool calculator = frontTab == 0;
    menu.NewGroupEnabled = menu.DeleteEnabled = menu.DelMeasureEnabled = menu.CopyMeasureEnabled =
        menu.PasteMeasureEnabled = menu.IncExcEnabled = menu.EditNoteEnabled = menu.AddPictureEnabled = calculator;
    menu.RenameEnabled = calculator && groupBy != "Date";
    // Exposure can be edited from tab 1 too; EditExposureTime brings the calculator tab to the
    // front afterwards.
    menu.EditExposureEnabled = frontTab == 0 || frontTab == 1;
    return menu;
}

}  // namespace jx
