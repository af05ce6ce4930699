#pragma once

#include <QString>

#include <exception>

// The one error type of the service calls: a sentence for the operator and two
// flags that tell the screens to sign out.
class VerdanException : public std::exception {
public:
    VerdanException(QString message, bool tokenRejected = false, bool wrongPassword = false)
        : message(std::move(message)), tokenRejected(tokenRejected), wrongPassword(wrongPassword),
          what_(this->message.toUtf8()) {}

    // "Can't reach App Verdan. Check your connection." with both flags false.
    static VerdanException connection();

    const char *what() const noexcept override { return what_.constData(); }

    QString message;
    bool tokenRejected = false;
    bool wrongPassword = false;

private:
    QByteArray what_;
};
