#include "qt_platform/qt_flash_writer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>

#include "qt_platform/program_folders.h"

namespace jx {

namespace {

// Error numbers of a library that cannot be loaded and of a routine it does not have.
constexpr int kErrLoadLibrary = 48;
constexpr int kErrEntryPoint = 453;

using Routine = int32_t (*)(const char*, const char*);

class QtFlashWriter : public FlashWriter {
public:
    QtFlashWriter(std::unique_ptr<QLibrary> library, Routine linear, Routine quadrix)
        : library_(std::move(library)), linear_(linear), quadrix_(quadrix) {}
    int32_t WriteFileFunction(const std::string& source, const std::string& target) override {
        return linear_(source.c_str(), target.c_str());
    }
    int32_t WriteFileQuadrix(const std::string& source, const std::string& target) override {
        return quadrix_(source.c_str(), target.c_str());
    }

private:
    std::unique_ptr<QLibrary> library_;
    Routine linear_, quadrix_;
};

}  // namespace

std::string QtFlashWriterLoader::LibraryPath() {
    const QString overridden = qEnvironmentVariable("JENTRIX_ROMWRITER");
    if (!overridden.isEmpty()) return overridden.toStdString();
    return QDir(QString::fromStdString(ProgramLibraryFolder())).filePath("libRomwriter.so").toStdString();
}

std::unique_ptr<FlashWriter> QtFlashWriterLoader::Load(FlashWriterLoadError& error) {
    const QString path = QString::fromStdString(LibraryPath());
    // By absolute path only: a bare name would be looked for along the library search path.
    if (!QFileInfo(path).isAbsolute()) {
        error = {kErrLoadLibrary, "The flash writer must be named by an absolute path, not " + path.toStdString()};
        return nullptr;
    }
    // QLibrary's own message names the last of the variants it tried (another folder, another
    // prefix), not the file asked for.
    if (!QFileInfo::exists(path)) {
        error = {kErrLoadLibrary, "Cannot load the flash writer " + path.toStdString() + ": no such file"};
        return nullptr;
    }
    auto library = std::make_unique<QLibrary>(path);
    if (!library->load()) {
        error = {kErrLoadLibrary,
                 "Cannot load the flash writer " + path.toStdString() + ": " + library->errorString().toStdString()};
        return nullptr;
    }
    const auto linear = reinterpret_cast<Routine>(library->resolve("WriteFileFunction"));
    const auto quadrix = reinterpret_cast<Routine>(library->resolve("WriteFileQuadrix"));
    if (!linear || !quadrix) {
        error = {kErrEntryPoint,
                 "The flash writer " + path.toStdString() + " lacks WriteFileFunction or WriteFileQuadrix"};
        return nullptr;
    }
    return std::make_unique<QtFlashWriter>(std::move(library), linear, quadrix);
}

}  // namespace jx
