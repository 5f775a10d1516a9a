#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "model/date_time.h"
#include "model/file.h"
#include "model/group.h"
#include "model/location.h"
#include "model/octave.h"
#include "model/one_based.h"

namespace jx {

// One instrument download (or one folder of a data file).
struct Folder {
    std::string Name;
    std::string InsName;
    std::string InsSerial;
    int16_t InsType = 0;
    // Shared by reference with a re-grouped successor of this folder.
    std::shared_ptr<MeterDate> xDate = std::make_shared<MeterDate>();
    std::shared_ptr<MeterTime> Time = std::make_shared<MeterTime>();
    std::string GroupBy;
    OwnedList<Group> Groups;
    std::shared_ptr<OwnedList<Location>> Locations = std::make_shared<OwnedList<Location>>();
    std::shared_ptr<OwnedList<OctaveSnapshot>> Octaves = std::make_shared<OwnedList<OctaveSnapshot>>();
    int16_t iTreeID = 0;
    bool bViewAllModes = false;
    std::shared_ptr<DataFile> File = std::make_shared<DataFile>();
    bool IsQuadrix = false;
};

}  // namespace jx
