#pragma once

#include "protector.h"

#include <QString>

#include <optional>

// Seals the credential file with AES-256-GCM under a random key that lives in the
// freedesktop Secret Service. Never falls back to storing anything in plain text.
class SecretServiceProtector final : public Protector {
public:
    static constexpr auto defaultService = "App Verdan";
    static constexpr auto defaultKeyName = "credential-file-key";

    explicit SecretServiceProtector(QString service = QString::fromLatin1(defaultService),
                                    QString keyName = QString::fromLatin1(defaultKeyName));

    // Creates the key on first use. Throws Unavailable when the Secret Service cannot be used.
    QCoro::Task<QByteArray> protect(QByteArray plain) override;
    // Damaged when the key is absent or the bytes do not authenticate; Unavailable when the
    // Secret Service cannot be used (the file is then left alone).
    QCoro::Task<QByteArray> unprotect(QByteArray stored) override;

private:
    // None when the Secret Service holds no usable key.
    QCoro::Task<std::optional<QByteArray>> readKey();
    QCoro::Task<> storeKey(QByteArray key);

    QString service_;
    QString keyName_;
};
