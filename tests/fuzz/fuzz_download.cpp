// A whole download from a meter whose every reply is the fuzzer's: identification, log count,
// headers and bodies, the selection dialog confirmed with every log, the logs filed; then the
// folders saved and opened again, which must give the same bytes.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "download/acquire_from_instrument.h"
#include "download/download_services.h"
#include "files/data_file_io.h"
#include "fuzz_support.h"
#include "state/app_state.h"
#include "support/fake_clock.h"
#include "support/recording_download_host.h"
#include "support/recording_window.h"

namespace jx::fuzz {
namespace {

// Port 1 answers every write with the input's next reply; every other port is missing.
class ScriptedPort : public SerialPort {
public:
    // Keeps a view, not a copy, of the fuzzer's bytes, so they must outlive the port. The view
    // shrinks from the front as replies are used.
    explicit ScriptedPort(std::string_view script) : script_(script) {}

    void SetCommPort(int16_t n) override {
        if (open_) throw SerialPortError(kErrPortOpen, "Port already open");
        port_ = n;
    }
    int16_t CommPort() const override { return port_; }
    std::string DeviceName() const override { return "COM" + std::to_string(port_); }
    void SetPortOpen(bool open) override {
        if (open && port_ != 1) throw SerialPortError(kErrInvalidPort, "Invalid port number");
        open_ = open;
        waiting_.clear();
    }
    bool PortOpen() const override { return open_; }
    void SetInputMode(InputMode) override {}
    int InBufferCount() override {
        Check();
        return static_cast<int>(waiting_.size());
    }
    void ClearInBuffer() override {
        Check();
        waiting_.clear();
    }
    void ClearOutBuffer() override {}
    // A reply: flags, length low, length high, then that many bytes (fewer at the end of the input).
    // Flag 1 puts the bytes in a reply frame; flag 2 closes the line instead of answering.
    void Output(std::string_view) override {
        Check();
        // With fewer than the three header bytes left the meter stays silent: waiting_ is
        // unchanged and the write itself succeeds.
        if (script_.size() < 3) return;
        const auto flags = static_cast<unsigned char>(script_[0]);
        // Bytes 2C 01 give 0x012C, which is 300. If only 50 bytes remain, n becomes 50 below, so
        // neither the view nor the frame runs past the input.
        std::size_t n = static_cast<unsigned char>(script_[1]) | static_cast<std::size_t>(static_cast<unsigned char>(script_[2])) << 8;
        script_.remove_prefix(3);
        n = std::min(n, script_.size());
        const std::string_view bytes = script_.substr(0, n);
        script_.remove_prefix(n);
        // Tested first, so it wins over flag 1. The reply's bytes are already used up and are
        // dropped.
        if (flags & 2) {
            closed_ = true;
            return;
        }
        if (flags & 1) {
            waiting_ += '\x02';
            waiting_ += '\x04';
            // The count is one byte wide: a reply of 300 bytes is announced as 44 (300 - 256), so
            // a long frame also shows the download code a length that disagrees with its contents.
            waiting_ += static_cast<char>(n & 0xFF);
            waiting_ += bytes;
            waiting_ += '\x03';
        } else {
            waiting_ += bytes;
        }
    }
    std::string Input() override {
        Check();
        std::string out;
        out.swap(waiting_);
        return out;
    }
    void SetSettings(const std::string&) override {}
    void SetEventHandler(std::function<void(int)>) override {}

private:
    void Check() const {
        if (!open_) throw SerialPortError(kErrNotOpen, "The device is not open");
        // closed_ is never reset, so after a reply with flag 2 each checked call throws for the
        // rest of the run, even if the port is closed and opened again.
        if (closed_) throw SerialPortError(kErrRead, "The line was closed");
    }
    std::string_view script_;
    std::string waiting_;
    int16_t port_ = 1;
    bool open_ = false;
    bool closed_ = false;
};

class TickEveryLog : public AcquireDialogRunner {
public:
    explicit TickEveryLog(Prompts& prompts) : prompts_(prompts) {}
    void ShowModal(AcquireModel& dialog) override {
        dialog.SelectByMode(0, true);
        dialog.OK(prompts_);
    }

private:
    Prompts& prompts_;
};

// Writes the folder in the layout its kind calls for, reads that text back, and writes what was
// read. Two checks on the reading come before the byte comparison, so a fault names the loss and
// not just a differing line.
void SaveAndReopen(const Folder& folder) {
    const bool a8 = folder.IsQuadrix;
    const std::vector<const Folder*> list{&folder};
    const std::string& groupBy = folder.GroupBy;
    const std::string first = a8 ? WriteA8Layout(list, *folder.File, groupBy) : WriteLinearLayout(list, groupBy, false);
    // The reader gets its own copy of the file data, and the second A8 writing uses that copy, so
    // whatever the reader changes in it shows up in the comparison.
    auto file = std::make_shared<DataFile>(*folder.File);
    const FolderReadResult again = a8 ? ReadA8Layout(first, file) : ReadLinearLayout(first, file, false);
    if (!again.complete || again.folders.size() != 1) Fault("a downloaded folder does not read back whole");
    int records = 0, readRecords = 0;
    for (const auto& g : folder.Groups) records += g.Measurements.Count();
    for (const auto& g : again.folders[0]->Groups) readRecords += g.Measurements.Count();
    if (records != readRecords) Fault("records lost between download and file");
    const std::vector<const Folder*> reread{again.folders[0].get()};
    const std::string second =
        a8 ? WriteA8Layout(reread, *file, groupBy) : WriteLinearLayout(reread, groupBy, false);
    if (first != second) Fault("a downloaded folder is written differently the second time, " + FirstDifference(first, second));
}

}  // namespace
}  // namespace jx::fuzz

// Each input gets a fresh state, port and set of doubles, so nothing held in them carries over to
// the next. Nothing here catches exceptions: a SerialPortError that leaves AcquireFromInstrument
// ends the run as a crash.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    using namespace jx;
    AppState state;
    state.edition.AppTitle = "Fuzz";
    // Has to be 1, the one port that ScriptedPort opens; with another number the input would never
    // be read.
    state.prefs.UsePort = 1;
    state.prefs.GroupBy = "Date";
    test::FakeClock clock;
    fuzz::ScriptedPort port(std::string_view(reinterpret_cast<const char*>(data), size));
    SerialLink link{port, clock, clock, state.download};
    fuzz::QuietPrompts prompts;
    ProgressModel progress{state.download, "Download Progress", "Cancel"};
    fuzz::TickEveryLog dialog(prompts);
    test::RecordingDownloadHost host;
    test::RecordingWindow window;
    DownloadServices services{state, link, prompts, progress, dialog, host, window};
    AcquireFromInstrument(services);
    for (const auto& folder : state.workspace.folders()) fuzz::SaveAndReopen(folder);
    return 0;
}
