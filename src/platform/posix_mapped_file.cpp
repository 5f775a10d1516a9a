/*
 * Maps a regular file's bytes read-only for as long as the object lives; the destructor unmaps
 * them, so a view from Bytes() must not outlast it.
 */
#include "platform/posix_mapped_file.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace jx {

MappedFile::~MappedFile() {
    if (data_) ::munmap(const_cast<char*>(data_), size_);
}

int MappedFile::Open(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return errno != 0 ? errno : EIO;
    struct stat st {};
    int error = 0;
    // An empty file succeeds without a mapping, because mmap refuses a length of 0.
    if (::fstat(fd, &st) != 0) error = errno != 0 ? errno : EIO;
    else if (!S_ISREG(st.st_mode)) error = ENODEV;
    else if (st.st_size > 0) {
        // The pages the system already holds, mapped at once rather than one fault at a time.
        void* p = ::mmap(nullptr, static_cast<std::size_t>(st.st_size), PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, 0);
        if (p == MAP_FAILED) {
            error = errno != 0 ? errno : EIO;
        } else {
            // Set only after mmap succeeds, so a failed first Open leaves nothing to unmap.
            data_ = static_cast<const char*>(p);
            size_ = static_cast<std::size_t>(st.st_size);
        }
    }
    ::close(fd);
    return error;
}

}  // namespace jx
