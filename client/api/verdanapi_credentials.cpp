// The credential half of VerdanApi: what is held in memory and what is stored.
#include "verdanapi.h"

#include "buildconfig.h"

namespace {
const QString usernameKey = QStringLiteral("username");
const QString passwordKey = QStringLiteral("password");
const QString tokenKey = QStringLiteral("token");
} // namespace

void VerdanApi::setCredentials(QString username, QString password, std::optional<QString> token) {
    if (username == username_ && password == password_ && token == token_)
        return;
    username_ = std::move(username);
    password_ = std::move(password);
    token_ = std::move(token);
    emit credentialsChanged();
}

QCoro::Task<> VerdanApi::load() {
    // Each read waits for the one before; a failing read leaves the fields read so far.
    auto username = co_await storage_->read(usernameKey);
    setCredentials(username.value_or(QString::fromLatin1(buildconfig::defaultUsername)), password_,
                   token_);
    auto password = co_await storage_->read(passwordKey);
    setCredentials(username_, password.value_or(QString()), token_);
    auto token = co_await storage_->read(tokenKey);
    setCredentials(username_, password_, std::move(token));
}

QCoro::Task<> VerdanApi::savePassword(QString username, QString password) {
    const QString trimmed = username.trimmed();
    setCredentials(trimmed, password, token_);
    co_await storage_->write(usernameKey, trimmed);
    co_await storage_->write(passwordKey, password);
}

QCoro::Task<> VerdanApi::signOut() {
    setCredentials(username_, password_, std::nullopt);
    co_await storage_->remove(tokenKey);
}

QCoro::Task<> VerdanApi::forgetEverything() {
    setCredentials(username_, QString(), std::nullopt);
    co_await storage_->removeAll();
}
