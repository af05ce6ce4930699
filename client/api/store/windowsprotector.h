#pragma once

#ifdef _WIN32

#include "protector.h"

#include <QString>

// Data protection for the current Windows user (DPAPI).
class WindowsProtector final : public Protector {
public:
    QCoro::Task<QByteArray> protect(QByteArray plain) override;
    QCoro::Task<QByteArray> unprotect(QByteArray stored) override;
};

// The credential file under the roaming application-data folder.
QString windowsCredentialFilePath();

#endif
