#pragma once
// Reading the selection as the editing commands need it.
#include <optional>
#include <string>

namespace jx {

struct AppState;

// The kind letter of a node key ("E" of "E/3/1/2"); "" for an empty key.
std::string NodeKind(const std::string& key);
// Element k of a node key as a number; 0 when absent or not a number.
int KeyElement(const std::string& key, int k);
// Where the shown group (currentGroup) lives among the open folders; false when it is none of
// theirs, e.g. after its folder was closed.
bool LocateShownGroup(const AppState& state, int& folderPosition, int& groupPosition);

struct Folder;
struct Group;
// The shown group with the folder that holds it, which after a click on another folder's node is
// not currentFolder.
struct ShownGroup {
    int folderPosition = 0, groupPosition = 0;
    Folder* folder = nullptr;
    Group* group = nullptr;
};
std::optional<ShownGroup> FindShownGroup(AppState& state);

}  // namespace jx

namespace jx {
class MeasurementBase;
// Sets the record's field that a GroupBy word names ("Employee", "Location", "Record", "Tool");
// nothing for "Date" or any other word.
void SetGroupingValue(const std::string& groupBy, MeasurementBase& record, const std::string& value);
}  // namespace jx
