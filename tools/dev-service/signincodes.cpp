#include "signincodes.h"

#include "privatefile.h"

#include <QRandomGenerator>

SignInCodes::SignInCodes(QString codeFile, std::chrono::milliseconds validity)
    : m_codeFile(std::move(codeFile)), m_validity(validity) {}

QString SignInCodes::issue() {
    dropExpired();
    QString code;
    do {
        code = QStringLiteral("%1").arg(QRandomGenerator::system()->bounded(1'000'000), 6, 10,
                                        QLatin1Char('0'));
    } while (m_pending.contains(code));
    if (!writePrivateFile(m_codeFile, code.toLatin1() + '\n'))
        return {};
    m_pending.insert(code, QDeadlineTimer(m_validity));
    return code;
}

bool SignInCodes::redeem(const QString &code) {
    dropExpired();
    return m_pending.remove(code) > 0;
}

void SignInCodes::dropExpired() {
    m_pending.removeIf([](const auto &entry) { return entry.value().hasExpired(); });
}
