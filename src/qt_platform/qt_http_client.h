#pragma once
// HTTP over QNetworkAccessManager: https only, the server's certificate always verified.
#include <QNetworkAccessManager>
#include <QString>

#include "platform/http_client.h"

namespace jx {

class QtHttpClient : public HttpClient {
public:
    // `caCertificates`: a PEM file of authorities trusted besides the system's (empty: none).
    // A transfer fails when nothing arrives for `stallMs`.
    explicit QtHttpClient(std::string caCertificates = {}, int stallMs = 30000);
    std::unique_ptr<HttpTransfer> Get(const std::string& url, const HttpHeaders& headers) override;

private:
    QNetworkAccessManager manager_;
    std::string caCertificates_;
    int stallMs_;
};

}  // namespace jx
