/*
 * Qt's answer to whether a picture file can be loaded.
 */
#pragma once
#include "platform/picture_probe.h"

namespace jx {

class QtPictureProbe final : public PictureProbe {
public:
    bool CanLoad(const std::string& path) override;
};

}  // namespace jx
