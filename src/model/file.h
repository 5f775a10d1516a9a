#pragma once
#include <string>

namespace jx {

// One data file; shared by every folder read from it or saved to it.
struct DataFile {
    std::string FileId;     // folders with equal ids are written together
    std::string File_Name;  // "" until first saved
    bool DataSaved = true;
    bool IsOldStyle = false;  // read from a legacy .cd3
    bool IsQuadrix = false;   // A(8) data (.cd8)
};

}  // namespace jx
