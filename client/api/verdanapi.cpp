#include "verdanapi.h"

#include "answer.h"
#include "buildconfig.h"
#include "charset.h"
#include "jsondocument.h"
#include "oncebody.h"

#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

#include <nlohmann/json.hpp>

#include <coroutine>
#include <stdexcept>
#include <type_traits>

namespace {

// Tells a guarded run that its operation has ended, whichever way.
class Completion : public QObject {
    Q_OBJECT
signals:
    void done();
};

template <typename T> struct GuardState {
    std::conditional_t<std::is_void_v<T>, bool, std::optional<T>> value{};
    std::exception_ptr error;
    bool finished = false;
    Completion completion;
};

// The waits below resume their coroutine straight from the signal, never through a queued
// event: when the client goes away it aborts its replies, and every operation waiting on one
// must then run to its end at once, not on an event loop that may never run again (its frame
// would stay allocated for good).

// Waits for the end of a reply, whichever way it ends.
class ReplyFinished {
public:
    explicit ReplyFinished(QNetworkReply *reply) : reply_(reply) {}
    bool await_ready() const noexcept { return reply_->isFinished(); }
    void await_suspend(std::coroutine_handle<> waiting) {
        QObject::connect(
            reply_, &QNetworkReply::finished, reply_, [waiting] { waiting.resume(); },
            Qt::SingleShotConnection);
    }
    void await_resume() const noexcept {}

private:
    QNetworkReply *reply_;
};

// Waits for a guarded operation to end, at most for the limit; true if it ended in time.
class CompletionWithin {
public:
    CompletionWithin(Completion &completion, const bool &finished, std::chrono::milliseconds limit)
        : completion_(&completion), finished_(&finished), limit_(limit) {}
    bool await_ready() const noexcept { return *finished_; }
    void await_suspend(std::coroutine_handle<> waiting) {
        // Made here, where the awaiter has its place in the frame; QCoro moves it before.
        timer_ = std::make_unique<QTimer>();
        timer_->setSingleShot(true);
        QObject::connect(timer_.get(), &QTimer::timeout, [this, waiting] {
            QObject::disconnect(done_);
            waiting.resume();
        });
        done_ = QObject::connect(completion_, &Completion::done, timer_.get(), [this, waiting] {
            timer_->stop();
            QObject::disconnect(done_);
            waiting.resume();
        });
        timer_->start(limit_);
    }
    bool await_resume() const noexcept { return *finished_; }

private:
    Completion *completion_;
    const bool *finished_;
    std::chrono::milliseconds limit_;
    std::unique_ptr<QTimer> timer_;
    QMetaObject::Connection done_;
};

// Runs the operation to its end even when nobody waits for it any more.
template <typename T>
QCoro::Task<> runToEnd(std::function<QCoro::Task<T>()> operation,
                       std::shared_ptr<GuardState<T>> state) {
    try {
        if constexpr (std::is_void_v<T>)
            co_await operation();
        else
            state->value.emplace(co_await operation());
    } catch (...) {
        state->error = std::current_exception();
    }
    state->finished = true;
    emit state->completion.done();
}

struct DeleteLater {
    void operator()(QObject *object) const { object->deleteLater(); }
};

bool followsRedirect(const QByteArray &method, int status) {
    if (method == "GET")
        return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
    return status == 303;
}

bool sameOrigin(const QUrl &a, const QUrl &b) {
    return a.scheme() == b.scheme() && a.host() == b.host() && a.port(443) == b.port(443);
}

constexpr int maxRedirects = 5;

// Qt reports a 4xx or 5xx answer through error() as well, with one of these codes. Any other
// error means the answer did not arrive whole (cut short, broken framing, failed
// decompression, lost connection), whatever status it began with.
bool arrivedWhole(QNetworkReply::NetworkError error, int status) {
    switch (error) {
    case QNetworkReply::NoError:
        return true;
    case QNetworkReply::ProtocolInvalidOperationError:
    case QNetworkReply::AuthenticationRequiredError:
    case QNetworkReply::ContentAccessDenied:
    case QNetworkReply::ContentNotFoundError:
    case QNetworkReply::ContentOperationNotPermittedError:
    case QNetworkReply::ProxyAuthenticationRequiredError:
    case QNetworkReply::ContentConflictError:
    case QNetworkReply::ContentGoneError:
    case QNetworkReply::UnknownContentError:
    case QNetworkReply::InternalServerError:
    case QNetworkReply::OperationNotImplementedError:
    case QNetworkReply::ServiceUnavailableError:
    case QNetworkReply::UnknownServerError:
        return status >= 400;
    default:
        return false;
    }
}

} // namespace

VerdanApi::VerdanApi(std::unique_ptr<CredentialStore> storage, QObject *parent)
    : VerdanApi(std::move(storage), Options{}, parent) {}

VerdanApi::VerdanApi(std::unique_ptr<CredentialStore> storage, Options options, QObject *parent)
    : QObject(parent), storage_(std::move(storage)),
      username_(QString::fromLatin1(buildconfig::defaultUsername)),
      baseUrl_(options.baseUrl.isEmpty() ? QUrl(QString::fromLatin1(buildconfig::serviceBaseUrl))
                                         : options.baseUrl),
      limit_(options.limit), tls_(QSslConfiguration::defaultConfiguration()) {
    QList<QSslCertificate> extra =
        QSslCertificate::fromData(QByteArray(buildconfig::extraTrustAnchorPem), QSsl::Pem);
    extra += options.extraCaCertificates;
    if (!extra.isEmpty())
        tls_.addCaCertificates(extra);
}

VerdanApi::~VerdanApi() {
    // Replies still running end here (as a broken connection), so that every operation waiting
    // on one completes now rather than never.
    for (QNetworkReply *reply : client_.findChildren<QNetworkReply *>())
        reply->abort();
}

// Each TLS connection leaves its session in the context that Qt shares among the connections
// to one host, where it stays for hours; the context lives as long as Qt keeps a connection to
// the host. After a connection failed, and with no other request running, everything that
// context holds is let go with the connections, and the next request starts afresh.
void VerdanApi::dropConnectionsWhenIdle(const QNetworkReply *failed) {
    for (const QNetworkReply *reply : client_.findChildren<QNetworkReply *>()) {
        if (reply != failed && reply->isRunning())
            return;
    }
    client_.clearConnectionCache();
}

VerdanApi::Headers VerdanApi::headers(bool json) const {
    Headers result;
    result.emplace_back("Authorization", "Basic " + (username_ + u':' + password_).toUtf8().toBase64());
    if (token_)
        result.emplace_back("X-Verdan-Token", token_->toUtf8());
    if (json)
        result.emplace_back("content-type", "application/json");
    return result;
}

template <typename T>
QCoro::Task<T> VerdanApi::guard(std::function<QCoro::Task<T>()> operation) {
    auto state = std::make_shared<GuardState<T>>();
    {
        auto running = runToEnd<T>(std::move(operation), state);
        Q_UNUSED(running) // detached: it finishes on its own after a timeout
    }
    if (!co_await CompletionWithin(state->completion, state->finished, limit_))
        throw VerdanException::connection();
    if (state->error) {
        try {
            std::rethrow_exception(state->error);
        } catch (const VerdanException &) {
            throw;
        } catch (...) {
            throw VerdanException::connection();
        }
    }
    if constexpr (!std::is_void_v<T>)
        co_return std::move(*state->value);
}

QCoro::Task<Answer> VerdanApi::send(QByteArray method, QString path, QByteArray body, bool json) {
    QUrl url = baseUrl_;
    url.setPath(path, QUrl::TolerantMode);

    bool sentAgain = false;
    for (int followed = 0;; ++followed) {
        QNetworkRequest request(url);
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                             QNetworkRequest::ManualRedirectPolicy);
        request.setSslConfiguration(tls_);
        // HTTP/1.1 only: the guard against sending a request twice (OnceBody) works on Qt's
        // HTTP/1 connection, which rewinds the body before sending again; its HTTP/2 handler
        // queues requests again on paths of its own.
        request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
        // Credentials go to the service's own origin only.
        const bool toService = sameOrigin(url, baseUrl_);
        for (const auto &[name, value] : headers(json)) {
            if (toService || name == "content-type")
                request.setRawHeader(name, value);
        }

        // A kept-alive connection may be closed by the service (or a proxy before it) at the
        // moment a request goes out on it. A GET that meets that is sent again once, below; a
        // POST must not be sent twice, so it never meets a kept-alive connection: it goes on
        // one of its own, opened for it and closed after its answer (a pool apart from the
        // GETs', by the name its certificate is checked against, which is the host's all the
        // same). That costs a TLS handshake per POST.
        const bool idempotent = method == "GET";
        if (!idempotent) {
            request.setPeerVerifyName(url.host());
            request.setRawHeader("Connection", "close");
        }

        // The body goes with a Content-Length, 0 when there is none, and can be read only once,
        // so Qt cannot send the request a second time after a lost connection (OnceBody).
        request.setHeader(QNetworkRequest::ContentLengthHeader, body.size());
        request.setAttribute(QNetworkRequest::DoNotBufferUploadDataAttribute, true);
        auto *upload = new OnceBody(body);
        QNetworkReply *raw = client_.sendCustomRequest(request, method, upload);
        upload->setParent(raw);
        std::unique_ptr<QNetworkReply, DeleteLater> reply(raw);
        co_await ReplyFinished(raw);

        const QVariant statusAttribute = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        // Qt found the connection closed after the request went out and before an answer began,
        // and would have sent it again (OnceBody refused): a GET is safe to send again, once.
        if (idempotent && !sentAgain && !statusAttribute.isValid() &&
            reply->error() == QNetworkReply::ContentReSendError) {
            sentAgain = true;
            --followed;
            continue;
        }
        if (!statusAttribute.isValid() || !arrivedWhole(reply->error(), statusAttribute.toInt())) {
            dropConnectionsWhenIdle(raw);
            throw std::runtime_error(statusAttribute.isValid() ? "the answer did not arrive whole"
                                                               : "no answer");
        }

        Answer answer;
        answer.status = statusAttribute.toInt();
        for (const auto &[name, value] : reply->rawHeaderPairs())
            answer.headers.insert(name.toLower(), value);

        if (!followsRedirect(method, answer.status)) {
            answer.body = reply->readAll();
            co_return answer;
        }
        if (followed == maxRedirects)
            throw std::runtime_error("too many redirects");
        const QUrl location =
            QUrl::fromEncoded(answer.headers.value("location").trimmed(), QUrl::StrictMode);
        if (!location.isValid() || location.isEmpty())
            throw std::runtime_error("redirect without a location");
        url = url.resolved(location);
        if (url.scheme() != u"https")
            throw std::runtime_error("redirect away from https");
        if (answer.status == 303 && method != "GET") {
            method = "GET";
            body.clear();
            json = false;
        }
    }
}

std::optional<nlohmann::json> VerdanApi::decode(const Answer &answer) {
    if (answer.status == 401) {
        const QByteArray challenge = answer.headers.value("www-authenticate");
        if (challenge.toLower().startsWith("basic"))
            throw VerdanException(tr("Wrong App Verdan username or password."), false, true);
    }

    std::optional<nlohmann::json> document;
    const auto contentType = answer.headers.constFind("content-type");
    const auto text = bodyText(contentType == answer.headers.cend()
                                   ? std::nullopt
                                   : std::optional<QByteArray>(*contentType),
                               answer.body);
    if (text) {
        // Nesting beyond the bound throws: such an answer counts as broken.
        auto parsed = jsondocument::parse(*text);
        if (parsed && parsed->is_object())
            document = std::move(parsed);
    }

    if (answer.status >= 200 && answer.status <= 299)
        return document;

    QString message = tr("App Verdan answered %1.").arg(answer.status);
    if (document) {
        const auto error = document->find("error");
        if (error != document->end() && error->is_string())
            message = QString::fromStdString(error->get<std::string>());
        else if (error != document->end() && !error->is_null())
            throw std::runtime_error("unexpected type of the error member");
    }
    throw VerdanException(message, answer.status == 401, false);
}

QCoro::Task<> VerdanApi::emailMeACode() {
    return guard<void>([this]() -> QCoro::Task<> {
        decode(co_await send("POST", QStringLiteral("/api/auth/email"), QByteArray(), false));
    });
}

QCoro::Task<> VerdanApi::signInWithCode(QString code) {
    return guard<void>([this, code]() -> QCoro::Task<> {
        QString compact = code;
        compact.remove(u' ');
        const nlohmann::json body = {{"code", compact.toStdString()}};
        const auto document = decode(co_await send("POST", QStringLiteral("/api/auth/code"),
                                                   QByteArray::fromStdString(body.dump()), true));
        if (!document)
            throw std::runtime_error("no document");
        const auto token = document->find("token");
        if (token == document->end() || !token->is_string())
            throw std::runtime_error("no token");
        token_ = QString::fromStdString(token->get<std::string>());
        emit credentialsChanged();
        co_await storage_->write(QStringLiteral("token"), *token_);
    });
}

QCoro::Task<> VerdanApi::redeploy(QString slug) {
    return guard<void>([this, slug]() -> QCoro::Task<> {
        // QUrl decodes %2E and Qt's HTTP layer then resolves dot segments, so these two slugs
        // cannot go out as written; sent anyway they would reach another endpoint.
        if (slug == u"." || slug == u"..")
            throw std::runtime_error("a dot segment as the slug");
        const QString path = QStringLiteral("/api/redeploy/") +
                             QString::fromLatin1(QUrl::toPercentEncoding(slug));
        decode(co_await send("POST", path, QByteArray(), false));
    });
}

QCoro::Task<Overview> VerdanApi::overview() {
    return guard<Overview>([this]() -> QCoro::Task<Overview> {
        const auto document = decode(co_await send("GET", QStringLiteral("/api/overview"), QByteArray(), false));
        if (!document)
            throw std::runtime_error("no document");
        co_return Overview::fromJson(*document);
    });
}

#include "verdanapi.moc"
