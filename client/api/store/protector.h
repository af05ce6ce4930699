#pragma once

#include <QByteArray>
#include <QCoroTask>

// Turns the plain text of the credential file into the bytes kept on disk, and back.
// Failures are thrown as CredentialStoreError; unprotect throws the Damaged kind only for
// bytes that can never be unprotected, so that the store knows to delete them.
class Protector {
public:
    virtual ~Protector() = default;

    virtual QCoro::Task<QByteArray> protect(QByteArray plain) = 0;
    virtual QCoro::Task<QByteArray> unprotect(QByteArray stored) = 0;
};
