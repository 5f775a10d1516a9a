#include "files/data_file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace jx {
namespace {

bool Has(const std::string& name, const char* ext) { return name.find(ext) != std::string::npos; }

[[noreturn]] void ThrowErrno(const std::string& what) { throw std::system_error(errno, std::generic_category(), what); }

// Closes the descriptor and removes the half-written file unless released.
struct TempFile {
    int fd = -1;
    std::string path;
    bool keep = false;
    ~TempFile() {
        if (fd >= 0) ::close(fd);
        if (!keep && !path.empty()) ::unlink(path.c_str());
    }
};

}  // namespace

DataLayout LayoutForReading(const std::string& fileName) {
    if (Has(fileName, ".cd8")) return DataLayout::A8;
    if (Has(fileName, ".cd5")) return DataLayout::Linear;
    if (Has(fileName, ".cd3")) return DataLayout::OldLinear;
    return DataLayout::None;
}

std::string NameReadableAs(const std::string& path, bool isQuadrix) {
    const DataLayout read = LayoutForReading(path);
    if (isQuadrix ? read == DataLayout::A8 : (read == DataLayout::Linear || read == DataLayout::OldLinear)) return path;
    std::string stem = path;
    for (const char* ext : {".cd8", ".cd5", ".cd3"})
        if (stem.size() >= 4 && stem.compare(stem.size() - 4, 4, ext) == 0) stem.resize(stem.size() - 4);
    const std::string named = stem + (isQuadrix ? ".cd8" : ".cd5");
    // A ".cd8" elsewhere in a linear file's path would still send the reader to the A(8) layout.
    return LayoutForReading(named) == (isQuadrix ? DataLayout::A8 : DataLayout::Linear) ? named : path;
}

DataLayout LayoutForWriting(const std::string& fileName, bool isQuadrix) {
    if (isQuadrix) return DataLayout::A8;
    if (Has(fileName, ".cd3") && !Has(fileName, ".cd8") && !Has(fileName, ".cd5")) return DataLayout::OldLinear;
    return DataLayout::Linear;
}

std::string ReadFileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) ThrowErrno(path);
    std::string bytes;
    in.seekg(0, std::ios::end);
    const auto size = in.tellg();
    if (size > 0) {
        bytes.resize(static_cast<std::size_t>(size));
        in.seekg(0);
        in.read(bytes.data(), size);
    }
    if (in.bad()) ThrowErrno(path);
    return bytes;
}

void WriteFileReplacing(const std::string& path, std::string_view bytes) {
    namespace fs = std::filesystem;
    const fs::path target(path);
    if (target.filename().empty()) throw std::system_error(std::make_error_code(std::errc::is_a_directory), path);
    TempFile tmp;
    for (int attempt = 0; tmp.fd < 0; ++attempt) {
        fs::path candidate = target;
        candidate += ".~" + std::to_string(::getpid()) + "-" + std::to_string(attempt);
        tmp.fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (tmp.fd >= 0) tmp.path = candidate.string();
        else if (errno != EEXIST || attempt > 100) ThrowErrno(path);
    }
    // A file saved again keeps its permissions.
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0) ::fchmod(tmp.fd, st.st_mode & 07777);
    for (std::size_t done = 0; done < bytes.size();) {
        const ssize_t n = ::write(tmp.fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            ThrowErrno(path);
        }
        done += static_cast<std::size_t>(n);
    }
    if (::fsync(tmp.fd) != 0) ThrowErrno(path);
    const int fd = tmp.fd;
    tmp.fd = -1;
    if (::close(fd) != 0) ThrowErrno(path);
    if (::rename(tmp.path.c_str(), path.c_str()) != 0) ThrowErrno(path);
    tmp.keep = true;
    // The rename itself reaches the disk with the folder's entry.
    const fs::path dir = target.has_parent_path() ? target.parent_path() : fs::path(".");
    if (const int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
}

FolderReadResult ReadDataFile(const std::string& path, const std::shared_ptr<clsFile>& file) {
    const DataLayout layout = LayoutForReading(path);
    if (layout == DataLayout::None) return {};
    const std::string bytes = ReadFileBytes(path);
    if (layout == DataLayout::A8) return ReadA8Layout(bytes, file);
    return ReadLinearLayout(bytes, file, layout == DataLayout::OldLinear);
}

void WriteDataFile(const std::string& path, const std::vector<const clsFolder*>& folders, const clsFile& file,
                   const std::string& GroupBy) {
    const DataLayout layout = LayoutForWriting(path, file.IsQuadrix);
    const std::string bytes = layout == DataLayout::A8 ? WriteA8Layout(folders, file, GroupBy)
                                                       : WriteLinearLayout(folders, GroupBy, layout == DataLayout::OldLinear);
    WriteFileReplacing(path, bytes);
}

}  // namespace jx
