#pragma once
#include <cstdint>
#include <string>

namespace jx {

// Text buffer that grows in steps of 15000 characters (the download collects log bodies in it).
class StringBuffer {
public:
    void initialise();
    void append(const std::string& sNew);
    std::string getString() const { return buffer_.substr(0, static_cast<std::size_t>(count_)); }
    int32_t getLength() const { return count_; }
    std::size_t capacity() const { return buffer_.size(); }

private:
    std::string buffer_;
    int32_t count_ = 0;
};

}  // namespace jx
