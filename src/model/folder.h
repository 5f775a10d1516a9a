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
struct clsFolder {
    std::string Name;
    std::string InsName;
    std::string InsSerial;
    int16_t InsType = 0;
    // Shared by reference with a re-grouped successor of this folder.
    std::shared_ptr<clsDate> xDate = std::make_shared<clsDate>();
    std::shared_ptr<clsTime> Time = std::make_shared<clsTime>();
    std::string GroupBy;
    OwnedList<clsGroup> Groups;
    std::shared_ptr<OwnedList<clsLocation>> Locations = std::make_shared<OwnedList<clsLocation>>();
    std::shared_ptr<OwnedList<clsOctave>> Octaves = std::make_shared<OwnedList<clsOctave>>();
    int16_t iTreeID = 0;
    bool bViewAllModes = false;
    std::shared_ptr<clsFile> File = std::make_shared<clsFile>();
    bool IsQuadrix = false;
};

}  // namespace jx
