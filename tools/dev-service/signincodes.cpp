/*
 * Issues six-digit codes and holds them in memory, each with its deadline, until they are redeemed
 * or swept out as expired.
 */
#include "signincodes.h"

#include "privatefile.h"

#include <QRandomGenerator>

SignInCodes::SignInCodes(QString codeFile, std::chrono::milliseconds validity)
    : codeFile_(std::move(codeFile)), validity_(validity) {}

QString SignInCodes::issue() {
    dropExpired();
    QString code;
    do {
        // Padded with zeros: 42 becomes 000042.
        code = QStringLiteral("%1").arg(QRandomGenerator::system()->bounded(1'000'000), 6, 10,
                                        QLatin1Char('0'));
    } while (pending_.contains(code));
    // Written before it is stored, so a failed write leaves no pending code.
    if (!writePrivateFile(codeFile_, code.toLatin1() + '\n'))
        return {};
    pending_.insert(code, QDeadlineTimer(validity_));
    return code;
}

bool SignInCodes::redeem(const QString &code) {
    dropExpired();
    return pending_.remove(code) > 0;
}

void SignInCodes::dropExpired() {
    pending_.removeIf([](const auto &entry) { return entry.value().hasExpired(); });
}
