/*
 * Keeps the username, password and token in memory over a persistent store and declares the
 * service calls that go with them. The credential operations change memory through setCredentials,
 * whose signal makes QML read the properties again. savePassword, signOut and forgetEverything
 * touch the store only after that, so when the store fails, memory already holds the new state.
 */
#pragma once

#include "credentialstore.h"
#include "overview.h"
#include "verdanexception.h"

#include <QCoroTask>
#include <QList>
#include <QNetworkAccessManager>
#include <QObject>
#include <QSslCertificate>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

#include <nlohmann/json_fwd.hpp>

struct Answer;

// The service client and holder of the credentials. One per run, shared by
// reference; never closed or replaced.
class VerdanApi : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The one client is made by the entry point.")
    Q_PROPERTY(QString username READ username NOTIFY credentialsChanged)
    Q_PROPERTY(bool signedIn READ signedIn NOTIFY credentialsChanged)
    Q_PROPERTY(bool hasPassword READ hasPassword NOTIFY credentialsChanged)

public:
    struct Options {
        QUrl baseUrl;                          // empty: the built-in service base address
        std::chrono::milliseconds limit{20000}; // the guarded run's limit
        QList<QSslCertificate> extraCaCertificates; // trusted besides the system's
    };

    // Takes ownership of the store, which must not be null because the credential operations
    // dereference it directly.
    explicit VerdanApi(std::unique_ptr<CredentialStore> storage, QObject *parent = nullptr);
    VerdanApi(std::unique_ptr<CredentialStore> storage, Options options, QObject *parent = nullptr);
    ~VerdanApi() override;

    // Service calls. Each fails only with a VerdanException.
    QCoro::Task<> emailMeACode();
    // Taken by value because a coroutine keeps its own copy of such parameters; a reference could
    // dangle after the first suspension.
    QCoro::Task<> signInWithCode(QString code);
    QCoro::Task<> redeploy(QString slug);
    QCoro::Task<Overview> overview();

    // Credential operations; their failures are the store's own errors.
    QCoro::Task<> load();
    // Trims the username but not the password, and leaves the token as it is: " ann " is kept and
    // stored as "ann".
    QCoro::Task<> savePassword(QString username, QString password);
    QCoro::Task<> signOut();
    QCoro::Task<> forgetEverything();

    // A token without a password counts as signed out. On a fresh object load reads the token
    // last, so this turns true only at its final step.
    bool signedIn() const { return token_.has_value() && hasPassword(); }
    bool hasPassword() const { return !password_.isEmpty(); }

    QNetworkAccessManager &client() { return client_; }
    CredentialStore &storage() { return *storage_; }
    const QString &username() const { return username_; }
    const QString &password() const { return password_; }
    const std::optional<QString> &token() const { return token_; }
    const QUrl &baseUrl() const { return baseUrl_; }

signals:
    // Emitted after all three fields are set, so a slot sees them together; one load can emit it
    // up to three times.
    void credentialsChanged();

private:
    using Headers = QList<std::pair<QByteArray, QByteArray>>;

    Headers headers(bool json = false) const;
    template <typename T> QCoro::Task<T> guard(std::function<QCoro::Task<T>()> operation);
    QCoro::Task<Answer> send(QByteArray method, QString path, QByteArray body, bool json);
    static std::optional<nlohmann::json> decode(const Answer &answer);
    void dropConnectionsWhenIdle(const QNetworkReply *failed);

    // Does nothing when all three values are equal to the held ones. Callers pass the current
    // value for whatever they want kept.
    void setCredentials(QString username, QString password, std::optional<QString> token);

    QNetworkAccessManager client_;
    std::unique_ptr<CredentialStore> storage_;
    QString username_;
    QString password_;
    std::optional<QString> token_;

    QUrl baseUrl_;
    std::chrono::milliseconds limit_;
    QSslConfiguration tls_;
};
