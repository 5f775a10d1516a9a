#pragma once
#include <string>

namespace jx {

// Whether a picture file can be loaded, so the views can fall back to the default picture.
class PictureProbe {
public:
    virtual ~PictureProbe() = default;
    virtual bool CanLoad(const std::string& path) = 0;
};

}  // namespace jx
