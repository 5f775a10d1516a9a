/*
 * Starts https GET requests and lets the caller pull each answer at its own pace. Get checks the
 * address and the certificate file first, and a refusal comes back as a finished transfer with a
 * reason, so callers handle both outcomes alike. On a running transfer, call Wait and ReadChunk in
 * turn until it is finished and no bytes are left; Wait runs the event loop, so other handlers of
 * the program can run inside it. The network manager owns the replies, so a transfer that outlives
 * its client finds its reply gone and reports the request as lost.
 */
#include "qt_platform/qt_http_client.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QNetworkReply>
#include <QPointer>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QTimer>
#include <QUrl>

namespace jx {

namespace {

// A request that could not be started: over at once, with its reason.
class RefusedTransfer : public HttpTransfer {
public:
    explicit RefusedTransfer(std::string why) : why_(std::move(why)) {}
    void Wait(int) override {}
    bool Finished() const override { return true; }
    std::string Error() const override { return why_; }
    int Status() const override { return 0; }
    std::optional<std::string> ResponseHeader(const std::string&) const override { return std::nullopt; }
    std::string ReadChunk(std::size_t) override { return {}; }
    void Abort() override {}

private:
    std::string why_;
};

class QtHttpTransfer : public HttpTransfer {
public:
    QtHttpTransfer(QNetworkReply* reply, int stallMs) : reply_(reply), stallMs_(stallMs) {}
    ~QtHttpTransfer() override {
        if (!reply_) return;
        // Dropping an unfinished transfer cancels it; deleteLater leaves the deletion to the event
        // loop, as the reply may still be delivering a signal.
        if (!reply_->isFinished()) reply_->abort();
        reply_->deleteLater();
    }
    QtHttpTransfer(const QtHttpTransfer&) = delete;
    QtHttpTransfer& operator=(const QtHttpTransfer&) = delete;

    void Wait(int maxWaitMs) override {
        // readyRead is not repeated for bytes already waiting, so sleeping here with unread data
        // could last the whole wait.
        if (!reply_ || reply_->isFinished() || reply_->bytesAvailable() > 0) {
            QCoreApplication::processEvents();
            return;
        }
        // The whole interface runs in this loop; it ends early when the transfer moves.
        QEventLoop loop;
        QObject::connect(reply_, &QNetworkReply::readyRead, &loop, &QEventLoop::quit);
        QObject::connect(reply_, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        QObject::connect(reply_, &QNetworkReply::metaDataChanged, &loop, &QEventLoop::quit);
        QTimer::singleShot(maxWaitMs, &loop, &QEventLoop::quit);
        loop.exec();
    }
    // This can be true while received bytes are still unread.
    bool Finished() const override { return !reply_ || reply_->isFinished(); }
    std::string Error() const override {
        if (!reply_) return "The request was lost";
        // An HTTP status such as 404 also counts as an error to Qt, so Error and Status can both
        // be set.
        if (!reply_->isFinished() || reply_->error() == QNetworkReply::NoError) return {};
        // Qt ends a transfer that stalls as if it had been cancelled.
        if (reply_->error() == QNetworkReply::OperationCanceledError && !aborted_)
            return "The server stopped sending: nothing arrived for " + std::to_string(stallMs_ / 1000) + " s";
        return reply_->errorString().toStdString();
    }
    int Status() const override {
        if (!reply_) return 0;
        // Absent until the response headers arrive, hence the 0.
        const QVariant status = reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        return status.isValid() ? status.toInt() : 0;
    }
    std::optional<std::string> ResponseHeader(const std::string& name) const override {
        const QByteArray key = QByteArray::fromStdString(name);
        if (!reply_ || !reply_->hasRawHeader(key)) return std::nullopt;
        return reply_->rawHeader(key).toStdString();
    }
    std::string ReadChunk(std::size_t maxBytes) override {
        // A reply Qt has ended is closed, and reading it would only print a warning.
        if (!reply_ || !reply_->isOpen()) return {};
        // May give fewer bytes than asked; an empty result means nothing is waiting now, not that
        // the transfer has ended.
        const QByteArray data = reply_->read(static_cast<qint64>(maxBytes));
        return std::string(data.constData(), static_cast<std::size_t>(data.size()));
    }
    void Abort() override {
        // Set before abort(), which can emit finished at once; Error would otherwise blame a
        // stall.
        aborted_ = true;
        if (reply_ && !reply_->isFinished()) reply_->abort();
    }

private:
    QPointer<QNetworkReply> reply_;
    int stallMs_;
    bool aborted_ = false;
};

}  // namespace

QtHttpClient::QtHttpClient(std::string caCertificates, int stallMs)
    : caCertificates_(std::move(caCertificates)), stallMs_(stallMs) {}

std::unique_ptr<HttpTransfer> QtHttpClient::Get(const std::string& url, const HttpHeaders& headers) {
    // StrictMode rejects a malformed address instead of repairing it.
    const QUrl address(QString::fromStdString(url), QUrl::StrictMode);
    if (!address.isValid() || address.scheme().compare("https", Qt::CaseInsensitive) != 0 || address.host().isEmpty())
        return std::make_unique<RefusedTransfer>("Only https addresses are fetched, not " + url);
    QNetworkRequest request(address);
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setPeerVerifyMode(QSslSocket::VerifyPeer);
    if (!caCertificates_.empty()) {
        const auto extra = QSslCertificate::fromPath(QString::fromStdString(caCertificates_), QSsl::Pem);
        // A configured file that yields nothing refuses the request rather than going on with the
        // system's authorities alone.
        if (extra.isEmpty())
            return std::make_unique<RefusedTransfer>("No certificate could be read from " + caCertificates_);
        tls.addCaCertificates(extra);
    }
    request.setSslConfiguration(tls);
    // Never from https to http; and the bytes as sent, so they can be counted against Content-Length.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setRawHeader("Accept-Encoding", "identity");
    request.setTransferTimeout(stallMs_);
    // Set last, so a caller's header replaces one of the same name above.
    for (const auto& [name, value] : headers)
        request.setRawHeader(QByteArray::fromStdString(name), QByteArray::fromStdString(value));
    return std::make_unique<QtHttpTransfer>(manager_.get(request), stallMs_);
}

}  // namespace jx
