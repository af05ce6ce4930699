#pragma once

#include <QDeadlineTimer>
#include <QHash>
#include <QString>

#include <chrono>

// One-time sign-in codes: six digits, valid for a while, each good for one sign-in. The newest
// code is also written to a file, which stands in for the e-mail.
class SignInCodes {
public:
    explicit SignInCodes(QString codeFile,
                         std::chrono::milliseconds validity = std::chrono::minutes(10));

    // A fresh code, or an empty text when the code file cannot be written.
    QString issue();

    // True once for a known code that has not run out; the code is then spent.
    bool redeem(const QString &code);

    QString codeFile() const { return codeFile_; }

private:
    void dropExpired();

    QString codeFile_;
    std::chrono::milliseconds validity_;
    QHash<QString, QDeadlineTimer> pending_;
};
