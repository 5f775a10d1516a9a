/*
 * Copies a group's own fields and, on request, appends clones of its measurements behind those
 * already in the target.
 */
#include "model/group.h"

namespace jx {

void Group::Copy(const Group& objGroup, bool bWithMeasurements) {
    Number = objGroup.Number;
    Name = objGroup.Name;
    Note = objGroup.Note;
    iIntegration = objGroup.iIntegration;
    Units = objGroup.Units;
    Delete = objGroup.Delete;
    if (!bWithMeasurements) return;
    for (const auto& m : objGroup.Measurements) Measurements.Add(m.Clone());
}

}  // namespace jx
