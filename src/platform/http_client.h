#pragma once
// HTTP GET for the firmware update: the version list and the firmware file.
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace jx {

using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

// One running request. The body arrives while the caller waits; nothing blocks the interface.
class HttpTransfer {
public:
    virtual ~HttpTransfer() = default;
    // Handles interface events for up to maxWaitMs, returning sooner when the transfer moves.
    virtual void Wait(int maxWaitMs) = 0;
    // The request is over (whole body received, failed or aborted); body bytes may still be waiting.
    virtual bool Finished() const = 0;
    // Empty unless the request failed: network, certificate, protocol.
    virtual std::string Error() const = 0;
    // 0 until the response headers have arrived.
    virtual int Status() const = 0;
    // A response header by name (case ignored); nullopt when the response has none.
    virtual std::optional<std::string> ResponseHeader(const std::string& name) const = 0;
    // Takes up to maxBytes of the body received so far.
    virtual std::string ReadChunk(std::size_t maxBytes) = 0;
    virtual void Abort() = 0;
};

class HttpClient {
public:
    virtual ~HttpClient() = default;
    // Starts a GET; a failure to start shows as a finished transfer with an error.
    virtual std::unique_ptr<HttpTransfer> Get(const std::string& url, const HttpHeaders& headers) = 0;
};

}  // namespace jx
