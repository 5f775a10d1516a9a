/*
 * Fetches the version list into memory and the firmware file onto disk, from https addresses only.
 * Both functions start a transfer and hand it to Run, which polls it, passes on the headers once
 * and then the chunks as they arrive. A callback stops the transfer by returning a message, and
 * the shared cancel flag stops it from outside. DownloadFirmware checks the length after Run has
 * ended, so callers must go by the outcome and not by the file being there.
 */
#include "firmware/firmware_transfer.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <functional>

#include "state/app_state.h"

namespace jx {

namespace {

TransferOutcome Failed(std::string message) { return {TransferOutcome::Failed, std::move(message)}; }

// Runs the transfer to its end. `onHeaders` and `onChunk` return a message to stop it with.
TransferOutcome Run(FirmwareServices& s, HttpTransfer& t, const std::function<std::string(HttpTransfer&)>& onHeaders,
                    const std::function<std::string(std::string_view)>& onChunk) {
    bool headersSeen = false;
    for (;;) {
        // Looked at once per turn, before new data is taken. Cancelling is not a failure and
        // carries no message.
        if (s.state.download.bCancelDownload) {
            t.Abort();
            return {TransferOutcome::Cancelled, ""};
        }
        // Status 0 means that no answer has come yet. The headers are judged before the first
        // chunk is read, so the body of an error answer never reaches onChunk.
        if (!headersSeen && t.Status() != 0) {
            headersSeen = true;
            if (std::string why = onHeaders(t); !why.empty()) {
                t.Abort();
                return Failed(why);
            }
        }
        bool moved = false;
        if (headersSeen) {
            // An empty chunk means nothing is waiting at the moment, not that the transfer is
            // over.
            for (std::string chunk; !(chunk = t.ReadChunk(kChunkBytes)).empty();) {
                moved = true;
                if (std::string why = onChunk(chunk); !why.empty()) {
                    t.Abort();
                    return Failed(why);
                }
            }
        }
        // Only a turn that found nothing more after the end ends the loop: the last bytes are read.
        if (t.Finished() && !moved) break;
        // Waiting only after an idle turn keeps data that is ready from being held up.
        if (!moved) t.Wait(kWaitTurnMs);
    }
    // The transfer's own error comes first: a failed connection also leaves headersSeen false and
    // would otherwise be reported as a missing answer.
    if (!t.Error().empty()) return Failed(t.Error());
    if (!headersSeen) return Failed("The server gave no answer.");
    return {};
}

// 0 when missing or not a number, as for a response without a length.
std::size_t ContentLength(const HttpTransfer& t) {
    const auto text = t.ResponseHeader("Content-Length");
    if (!text) return 0;
    // from_chars does not skip blanks, so they are passed over here: " 1024" gives 1024.
    const auto b = text->find_first_not_of(" \t");
    if (b == std::string::npos) return 0;
    std::size_t n = 0;
    const auto r = std::from_chars(text->data() + b, text->data() + text->size(), n);
    return r.ec == std::errc() ? n : 0;
}

}  // namespace

TransferOutcome FetchVersionList(FirmwareServices& s, std::string& body) {
    body.clear();
    const std::string address = VersionListAddress(s.server);
    if (!IsHttpsAddress(address)) return Failed("The firmware server is not an https address: " + s.server);
    const auto t = s.http.Get(address, {});
    return Run(
        s, *t,
        [&](HttpTransfer& h) {
            return h.Status() == 200
                       ? std::string()
                       : "The firmware server answered status " + std::to_string(h.Status()) + " for " + address + ".";
        },
        [&](std::string_view chunk) {
            // The chunk is added before the test, so `body` can pass the limit before the transfer
            // stops. Exactly 1 MiB is still accepted.
            body += chunk;
            return body.size() > kMaxVersionListBytes ? std::string("The version list is larger than 1 MiB.")
                                                      : std::string();
        });
}

TransferOutcome DownloadFirmware(FirmwareServices& s, FirmwareUpdateModel& m, const std::string& location,
                                 const std::string& file) {
    // Tested before the file is opened, so a refused address leaves an existing file untouched.
    if (!IsHttpsAddress(location)) return Failed("The firmware file's address is not an https address: " + location);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (!out) return Failed("Cannot create " + file);
    std::size_t length = 0, received = 0;
    const auto show = [&] {
        // 512 of 2048 bytes give 25. With an unknown length the display stays at 0 while the data
        // comes in.
        const int percent =
            length == 0 ? 0
                        : static_cast<int>(std::lround(
                              std::min(1.0, static_cast<double>(received) / static_cast<double>(length)) * 100));
        m.downloadProgressBar = percent;
        m.downloadProgressLabel = "Downloaded " + std::to_string(percent) + "%";
        m.Changed();
    };
    // The range covers the whole file, and a server may answer it with 206 or ignore it and send
    // 200; both are accepted below.
    const auto t = s.http.Get(location, {{"Range", "bytes=0-"}});
    TransferOutcome r = Run(
        s, *t,
        [&](HttpTransfer& h) {
            if (h.Status() != 200 && h.Status() != 206)
                return "The firmware file could not be downloaded: the server answered status " +
                       std::to_string(h.Status()) + " for " + location + ".";
            length = ContentLength(h);
            return std::string();
        },
        [&](std::string_view chunk) {
            // Counted and checked before writing, so a chunk that passes either limit is not put
            // on disk.
            received += chunk.size();
            if (received > kMaxFirmwareFileBytes) return std::string("The firmware file is larger than 64 MiB.");
            if (length > 0 && received > length)
                return "The firmware download is longer than its Content-Length of " + std::to_string(length) +
                       " bytes.";
            out.write(chunk.data(), static_cast<std::streamsize>(chunk.size()));
            if (!out) return "Cannot write " + file;
            show();
            return std::string();
        });
    // Closing flushes the last buffered bytes. A full disk may show only then, which is why the
    // stream is tested again below.
    out.close();
    if (r.kind != TransferOutcome::Done) {
        // Messages from Run itself, such as a lost connection, do not say what was being fetched
        // and get the prefix. Those that already begin with "The firmware" are left as they are.
        if (r.kind == TransferOutcome::Failed && r.message.rfind("The firmware", 0) != 0)
            r.message = "The firmware file could not be downloaded: " + r.message;
        return r;
    }
    if (!out) return Failed("Cannot write " + file);
    // Catches a connection that ended early without reporting an error. Without a Content-Length
    // only an empty file can be detected.
    if (length > 0 && received != length)
        return Failed("The firmware download is incomplete: " + std::to_string(received) + " of " +
                      std::to_string(length) + " bytes received.");
    if (received == 0) return Failed("The firmware file from " + location + " is empty.");
    return r;
}

}  // namespace jx
