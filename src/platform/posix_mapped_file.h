#pragma once
// A file's bytes mapped read-only for one short look, where copying them into memory of our own
// would take longer than the look. Another program writing the file meanwhile may show through,
// and one cutting it short ends the process (SIGBUS): nothing read this way is kept.
#include <string>
#include <string_view>

namespace jx {

class MappedFile {
public:
    MappedFile() = default;
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;
    ~MappedFile();

    // 0, or the errno why the file cannot be mapped (ENODEV: not a regular file).
    int Open(const std::string& path);
    std::string_view Bytes() const { return {data_, size_}; }

private:
    const char* data_ = nullptr;
    std::size_t size_ = 0;
};

}  // namespace jx
