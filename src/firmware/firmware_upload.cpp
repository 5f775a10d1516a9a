/*
 * Turns the downloaded firmware file into a flash image and sends it to the instrument over the
 * serial port. UploadFirmware lets the flash writer library make the image file, reads that file
 * back, opens the port, sends the start command and then the blocks in order. Each step needs an
 * answer before the next one goes out. The outcome also records whether the port had been opened,
 * so a caller can tell a failure in preparation from one that may have reached the instrument. An
 * early stop closes the port; success leaves it open.
 */
#include "firmware/firmware_upload.h"

#include <cmath>
#include <fstream>
#include <sstream>

#include "download/byte_conversions.h"
#include "state/app_state.h"

namespace jx {

namespace {

// The codes libRomwriter documents for a file it cannot use.
std::string FlashWriterFailure(int32_t code) {
    switch (code) {
        case -1: return "the firmware file cannot be read";
        case -2: return "the firmware file is not in Intel HEX form";
        case -3: return "a record of the firmware file has a wrong checksum";
        case -4: return "the firmware file has no end record: it is cut short";
        case -5: return "the firmware image is larger than any instrument's flash";
        case -6: return "the firmware file gives one address two different values";
        case -7: return "the flash image cannot be written";
        default: return "the firmware file cannot be converted";
    }
}

bool ReadWhole(const std::string& path, std::string& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream ss;
    ss << in.rdbuf();
    bytes = ss.str();
    // An empty file counts as read and gives empty bytes, so the caller can tell it from a file
    // that could not be opened.
    return !in.bad();
}

// Errors are swallowed because this runs while another failure is being reported, or before a
// fresh opening that reports its own.
void ClosePortQuietly(SerialPort& comm) {
    try {
        if (comm.PortOpen()) comm.SetPortOpen(false);
    } catch (const SerialPortError&) {
    }
}

}  // namespace

int BlockProgress(std::size_t length, std::size_t offset) {
    // The last block is often shorter than a full one, so its end is set to 100 instead of
    // calculated. For an image of exactly four blocks the results are 25, 50, 75 and 100. The test
    // for 0 also avoids a division by zero.
    if (length == 0 || offset + kFirmwareBlockBytes >= length) return 100;
    return static_cast<int>(
        std::lround(static_cast<double>(offset + kFirmwareBlockBytes) / static_cast<double>(length) * 100));
}

UploadOutcome UploadFirmware(FirmwareServices& s, FirmwareUpdateModel& m, const std::string& folder) {
    const bool quadrix = IsQuadrixProduct(s.state.download.DeviceProduct);
    const std::string source = folder + kDownloadedFile;
    const std::string target = folder + kImageFile;
    UploadOutcome out;
    const auto fail = [&](std::string message) {
        out.result = UpdateResult::Failed;
        out.message = std::move(message);
        return out;
    };

    FlashWriterLoadError loadError;
    const auto writer = s.flashWriter.Load(loadError);
    if (!writer) return fail(std::to_string(loadError.number) + ": " + loadError.description);
    // The returned number is not tested here; whether an image can be read decides success. It
    // explains a missing image, and for the linear family it goes into the closing block.
    const int32_t number =
        quadrix ? writer->WriteFileQuadrix(source, target) : writer->WriteFileFunction(source, target);
    std::string image;
    if (!ReadWhole(target, image))
        return fail(std::to_string(number) + ": The flash writer made no image: " + FlashWriterFailure(number) + ".");
    if (image.empty()) return fail("File was created but not populated in Romwriter");

    SerialLink& link = s.link;
    SerialPort& comm = link.Comm;
    DownloadState& d = s.state.download;
    const auto stop = [&](std::string message) {
        ClosePortQuietly(comm);
        // A cancel outranks the message passed in, so the placeholder texts "cancelled" and "" are
        // not shown as failures.
        if (d.bCancelDownload) {
            out.result = UpdateResult::Cancelled;
            out.message.clear();
            return out;
        }
        return fail(std::move(message));
    };
    // Each answer must arrive: a block the meter did not take leaves an image it cannot run.
    const auto exchange = [&](const std::string& frame, const std::string& what) -> std::string {
        const std::string reply = quadrix ? SendBinaryCommand(link, frame, 5) : SendCommand(link, frame, 5, true);
        // Checked before the reply is judged, so that a cancelled command is not reported as a
        // missing answer.
        if (d.bCancelDownload) return "cancelled";
        if (reply.empty() || IsErrorReply(reply))
            return "The instrument did not take " + what + " (" + (reply.empty() ? "no answer" : reply) + ").";
        return "";
    };

    try {
        // A port still open from earlier work is closed first, so that it opens again with these
        // line settings.
        ClosePortQuietly(comm);
        comm.SetSettings(kLineSettings);
        comm.SetPortOpen(true);
    } catch (const SerialPortError& e) {
        return stop(std::to_string(e.number) + ": " + e.description);
    }
    // Set as soon as the port is open and before the first command, so every later failure or
    // cancel carries it.
    out.meterTouched = true;
    {
        const std::string reply = SendCommand(link, MakeFrame(kCmdStartFirmware), 4, true);
        if (d.bCancelDownload) return stop("");
        if (reply.empty() || IsErrorReply(reply))
            return stop("The instrument did not answer the start of the update (" +
                        (reply.empty() ? "no answer" : reply) + ").");
    }

    // Rounded up: an image of two and a half blocks counts as 3. The number is used only in the
    // error text.
    const std::size_t blocks = (image.size() + kFirmwareBlockBytes - 1) / kFirmwareBlockBytes;
    for (std::size_t offset = 0, n = 1; offset < image.size(); offset += kFirmwareBlockBytes, ++n) {
        // Shows the end of the block about to be sent, so the bar reaches 100 before the last
        // block is answered.
        m.uploadProgressBar = BlockProgress(image.size(), offset);
        m.Changed();
        // substr stops at the end of the image, so the last block carries just the bytes that
        // remain.
        const std::string frame =
            MakeFrame(kCmdFirmwareBlock, std::string_view(image).substr(offset, kFirmwareBlockBytes));
        if (std::string why = exchange(frame, "block " + std::to_string(n) + " of " + std::to_string(blocks));
            !why.empty())
            return stop(why);
    }
    if (!quadrix) {
        // The linear family checks the image against the closing block's CRC before it runs it.
        const std::string closing = LongToBytes(4096) + LongToBytes(4) + LongToBytes(number);
        if (std::string why = exchange(MakeFrame(kCmdFirmwareBlock, closing), "the closing block"); !why.empty())
            return stop(why);
    }
    return out;
}

}  // namespace jx
