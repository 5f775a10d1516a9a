// The exported routines of libRomwriter: file in, image out.
#include "romwriter.h"

#include <cstdio>
#include <fstream>
#include <sstream>

#include "intel_hex.h"

// C linkage keeps the names unmangled for lookup by name, and default visibility exports them even
// in a build that hides symbols.
#define ROMWRITER_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

int32_t Convert(const char* source, const char* target) {
    if (!source || !target) return ROMWRITER_CANNOT_READ;
    // Removing the old target first means that a later failure cannot leave a stale image that
    // looks like success.
    std::remove(target);
    std::ifstream in(source, std::ios::binary);
    if (!in) return ROMWRITER_CANNOT_READ;
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) return ROMWRITER_CANNOT_READ;
    const romwriter::ImageResult r = romwriter::HexToImage(text.str());
    if (r.error != 0) return r.error;
    {
        std::ofstream out(target, std::ios::binary | std::ios::trunc);
        out.write(r.image.data(), static_cast<std::streamsize>(r.image.size()));
        // Flushing brings a write error into the stream state before it is tested.
        out.flush();
        // The cast keeps the bit pattern, so 0xFFFFFFFE reads as -2.
        if (out) return static_cast<int32_t>(romwriter::Crc32(r.image));
    }
    // The block above has closed the stream, so a partly written file can now be removed.
    std::remove(target);
    return ROMWRITER_CANNOT_WRITE;
}

}  // namespace

ROMWRITER_EXPORT int32_t WriteFileFunction(const char* source, const char* target) { return Convert(source, target); }

ROMWRITER_EXPORT int32_t WriteFileQuadrix(const char* source, const char* target) { return Convert(source, target); }
