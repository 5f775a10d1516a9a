#pragma once
// TreeManager: the folder tree built from folders, grouping and sorting of a folder's groups,
// and the tree's click, menu and drag handlers (everything but drawing).
#include <memory>
#include <string>

#include "state/app_state.h"
#include "controls/tree_model.h"
#include "model/date_time.h"
#include "model/folder.h"
#include "model/record_order.h"
#include "platform/locale.h"
#include "platform/prompts.h"
#include "platform/main_window_services.h"

namespace jx {

// Node keys of a folder with tree id `id`.
std::string FolderKey(int id);                      // I/id
std::string GroupingKey(int id);                    // H/id
std::string TypeKey(int id, int m);                 // T/id/m
std::string GroupKey(int id, int m, int g);         // E/id/m/g
std::string LocationsKey(int id);                   // L/id
std::string LocationKey(int id, int j);             // R/id/j
std::string OctavesKey(int id);                     // O/id
std::string OctaveKey(int id, int k);               // S/id/k
// Text and image of the type node for measurement type m ("" for a type without one).
std::string TypeNodeText(int m);
std::string TypeNodeImage(int m);

// Nodes of a new, empty folder (its tree id, name and grouping); false after a failure (message shown).
bool CreateTree(AppState& state, Prompts& prompts, MainWindowServices& window, const Folder& folder);
// Makes (or in rebuild mode remakes, keeping expanded nodes expanded) the nodes of one folder.
// False after a failure (message shown).
bool BuildTree(AppState& state, Prompts& prompts, MainWindowServices& window, Folder& objFolder,
               bool bRebuildMode);
// Shows or hides the empty type nodes of the current folder and stores the choice in it.
void ViewAllModes(AppState& state, bool bViewAllModes);

// Position of the node with key tKey, searching from the last node; -1 when none.
int GetNodeFromKey(const TreeModel& objTV, const std::string& tKey);
// Removes every child of the node with its subtree; false when there is no such node.
bool RemoveChildNodes(TreeModel& objTV, const std::string& key);

// The date of a group name in the user's date notation; -1, -1, -1 when it is none.
MeterDate DateFromGroupName(Locale& locale, const std::string& name);

// The record's value for a GroupBy word ("Employee", "Location", "Record", "Tool", "Date");
// "" for any other word.
std::string GroupingValue(const std::string& groupBy, const MeasurementBase& record);
// Position of the first group of the same type named by the record's grouping value; -1 when none.
int FindGroupForMeasurement(const Folder& folder, const MeasurementBase& record);
// Group nodeGroupIndex of the current folder takes its name from measurement p.
void RenameGroup(AppState& state, Prompts& prompts, int p);
// Measurement p of that group takes the group's name into its grouping field.
void RenameGroupValue(AppState& state, Prompts& prompts, int p);

// A new folder grouped by `groupBy` ("Date", "Location", "Tool", "Record", "Employee") that takes
// over the old folder's records and shares its file, locations, octaves, date and time; groups
// sorted, records renumbered and sorted. The old folder is left without records.
std::unique_ptr<Folder> RegroupFolder(Folder& old, const std::string& groupBy);
// Folder menu > Group Folder By, item 0..4 (Date, Location, Tool, Record, Employee).
void GroupFolderBy(AppState& state, MainWindowServices& window, int item);
// Folder menu > Rename Folder.
void RenameFolder(AppState& state, Prompts& prompts);
// Grouping menu > View All Modes: toggles the check mark and applies it.
void ToggleViewAllModes(AppState& state);
// Check marks set when the folder menu / grouping menu opens.
void OpenFolderMenu(AppState& state);
void OpenGroupingMenu(AppState& state);

// A node of the tree clicked: sets the selection, asks for the node's view, refreshes the caption
// and the Edit menus.
void NodeClick(AppState& state, Prompts& prompts, MainWindowServices& window, const std::string& key);
void ShowEditMenus(AppState& state, MainWindowServices& window);
// Drag scrolling of the tree while Calculator rows are dragged: the remembered pointer, direction
// (-1 up, 1 down), the 200 ms timer and the node last under the pointer. The tree window owns it.
struct TreeDragScroll {
    int DragY = 0;
    int ScrollDirection = 0;
    bool ScrollTimerEnabled = false;
    std::string LastDragNodeKey;
    bool CustomDragPointer = false;
};

// Mouse button released over the tree: stops drag scrolling; the menu the right button opens.
TreePopup TreeMouseUp(AppState& state, TreeDragScroll& drag, bool rightButton);

// Drag over the tree at height y (twips) of a tree treeHeight twips high; hitKey is the node
// under the pointer ("" for none).
void TreeDragOver(TreeState& tree, TreeDragScroll& drag, int y, int treeHeight, const std::string& hitKey);
// One tick of the scroll timer; hitKey is the node at the remembered position. Returns the lines
// to scroll (-1 up, 1 down).
int ScrollTimerTick(TreeModel& tv, TreeDragScroll& drag, const std::string& hitKey);
// A drag over the window outside the tree.
void WindowDragOver(TreeDragScroll& drag);

}  // namespace jx
