#pragma once
// Copy Measurement, Paste Measurement and dropping Calculator rows on a group node: new records
// in the target group, the source records left as they are.
#include <string>

#include "editing/editing_services.h"

namespace jx {

struct AppState;
struct Folder;
struct Group;
class MeasurementBase;

void CopyMeasurement(AppState& state);
void PasteMeasurement(AppState& state, EditingServices& s);
// True when the groups may take each other's records; an empty group that is its folder's only
// one takes over the other group's properties first. Shows the reason otherwise.
bool CheckPasteCompatible(AppState& state, Prompts& prompts, Folder& sourceFolder, Group& sourceGroup,
                          Folder& targetFolder, Group& targetGroup);
// Copies the remembered rows into the current group and forgets them.
void PasteSelectedMeasurements(AppState& state, EditingServices& s);

// The group of the target folder that receives a dropped row; madeNew tells that it was appended
// from the source group because no group fitted.
Group& FindMatchingGroup(Folder& targetFolder, Group& dropped, const Group& sourceGroup,
                            const MeasurementBase& comparison, bool& madeNew);
// Calculator rows released over the tree; `highlighted` is the drop-target node ("" for none).
// True when the drop went through to its end.
bool DropMeasurements(AppState& state, EditingServices& s, const std::string& highlighted);

// The remembered source after the folder's groups moved: positions follow the objects; a source
// that is gone is forgotten.
void KeepPasteSource(AppState& state);
// Forgets the remembered rows when they lie in `group`, whose records are about to move.
void ForgetPasteSourceIf(AppState& state, const Group* group);

}  // namespace jx
