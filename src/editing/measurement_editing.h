#pragma once
// The group menu's editing commands on the current selection: groups, measurements, exposure
// time, log information, notes and pictures. Each change marks the folder's file unsaved.
#include <string>

#include "editing/editing_services.h"
#include "model/date_time.h"

namespace jx {

struct AppState;

void NewGroup(AppState& state, EditingServices& s);
void RenameGroupCommand(AppState& state, EditingServices& s);
// Asks, then DeleteGroup.
void DeleteGroupCommand(AppState& state, EditingServices& s);
// Removes the shown group, rebuilds its folder's tree and selects a neighbour (home page when the
// folder has no group left).
void DeleteGroup(AppState& state, EditingServices& s);
void DeleteMeasurement(AppState& state, EditingServices& s);
void IncludeExclude(AppState& state, EditingServices& s);
void EditExposureTime(AppState& state, EditingServices& s);
void EditLogInformation(AppState& state, EditingServices& s);
void EditNote(AppState& state, EditingServices& s);
// Add Picture, or Delete Picture when the measurement has one.
void AddPicture(AppState& state, EditingServices& s);

// The exposure dialog's text for hours and minutes: at least two digits each, joined by ":".
std::string ExposureText(int hours, int minutes);
// Hours and minutes read from the dialog's text; minutes of 60 or more carry into the hours.
std::pair<int16_t, int16_t> ExposureFromText(const std::string& text);
// A date typed in the user's notation or as dd/mm/yy, as dd/mm/yy; "" when it is no date.
std::string ShortDateText(Locale& locale, const std::string& text);
// The log dialog's date: day from the first two characters, month from the 4th and 5th, year
// from the last two.
MeterDate DateFromShortText(const std::string& text);

}  // namespace jx
