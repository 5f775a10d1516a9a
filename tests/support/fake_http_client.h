/*
 * Plays scripted HTTP exchanges without a network. Get keeps the request and hands a copy of the
 * matching response to a Transfer, so later edits to responses leave a running transfer alone. The
 * first Wait reveals status and headers, later ones release body bytes, and ReadChunk takes what
 * has been released. Transfers write turns and aborted back through a reference, so the client
 * must outlive them.
 */
#pragma once
// An HTTP client double: scripted answers by address, delivered a chunk per turn, every request kept.
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/http_client.h"

namespace jx::test {

struct FakeResponse {
    FakeResponse() = default;
    FakeResponse(int status_, HttpHeaders headers_, std::string body_, std::size_t bytesPerTurn_ = 4096,
                 std::string error_ = "")
        : status(status_),
          headers(std::move(headers_)),
          body(std::move(body_)),
          bytesPerTurn(bytesPerTurn_),
          error(std::move(error_)) {}
    int status = 200;
    HttpHeaders headers;  // sent as they are; no Content-Length unless listed
    std::string body;
    std::size_t bytesPerTurn = 4096;
    // Ends the transfer with this error after the body (a cut connection, a refused certificate).
    std::string error;
    // The transfer never ends on its own.
    bool hang = false;
};

struct FakeRequest {
    std::string url;
    HttpHeaders headers;
};

class FakeHttpClient : public HttpClient {
public:
    std::map<std::string, FakeResponse> responses;
    std::vector<FakeRequest> requests;
    int turns = 0;
    bool aborted = false;
    // Runs on every turn of a wait, e.g. to press Exit.
    std::function<void()> onTurn;

    std::unique_ptr<HttpTransfer> Get(const std::string& url, const HttpHeaders& headers) override {
        requests.push_back({url, headers});
        const auto it = responses.find(url);
        FakeResponse r;
        // An address with no script still gets a transfer: it has status 0 and an empty body, so
        // it finishes with this error after the first Wait.
        if (it == responses.end()) {
            r.status = 0;
            r.error = "Host not found";
        } else {
            r = it->second;
        }
        return std::make_unique<Transfer>(*this, std::move(r));
    }

private:
    class Transfer : public HttpTransfer {
    public:
        Transfer(FakeHttpClient& owner, FakeResponse r) : owner_(owner), r_(std::move(r)) {}
        // The hook runs before the abort check, so an Abort made from onTurn stops delivery in
        // that same turn.
        void Wait(int) override {
            ++owner_.turns;
            if (owner_.onTurn) owner_.onTurn();
            if (aborted_) return;
            if (!headers_) {
                headers_ = true;
                return;
            }
            // A 10000-byte body at 4096 a turn reaches 4096, 8192 and then 10000, so it finishes
            // on the fourth Wait, the first having gone to the headers.
            delivered_ = std::min(r_.body.size(), delivered_ + r_.bytesPerTurn);
        }
        // Goes by bytes released, not bytes read, so ReadChunk may still have data to give after
        // this turns true.
        bool Finished() const override { return aborted_ || (headers_ && delivered_ == r_.body.size() && !r_.hang); }
        // The scripted error stays hidden until the body is out; an abort replaces it.
        std::string Error() const override { return aborted_ ? "Operation canceled" : Finished() ? r_.error : ""; }
        int Status() const override { return headers_ ? r_.status : 0; }
        std::optional<std::string> ResponseHeader(const std::string& name) const override {
            if (!headers_) return std::nullopt;
            for (const auto& [k, v] : r_.headers)
                if (Lower(k) == Lower(name)) return v;
            return std::nullopt;
        }
        std::string ReadChunk(std::size_t maxBytes) override {
            // read_ never passes delivered_, so the subtraction cannot wrap; an empty chunk can
            // mean that nothing is waiting yet, not that the transfer is over.
            const std::size_t n = std::min(maxBytes, delivered_ - read_);
            std::string chunk = r_.body.substr(read_, n);
            read_ += n;
            return chunk;
        }
        void Abort() override {
            aborted_ = true;
            owner_.aborted = true;
        }

    private:
        static std::string Lower(std::string s) {
            for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            return s;
        }
        FakeHttpClient& owner_;
        FakeResponse r_;
        bool headers_ = false;
        bool aborted_ = false;
        std::size_t delivered_ = 0, read_ = 0;
    };
};

}  // namespace jx::test
