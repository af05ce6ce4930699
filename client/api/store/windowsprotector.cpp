/*
 * Protects and unprotects credential bytes through the functions of windowscredentials, converting
 * between QByteArray and Bytes on the way. That work goes through runOffThread, and failures leave
 * as CredentialStoreError whichever function raised them. The file path, by contrast, is looked up
 * directly on the caller's thread.
 */
#ifdef _WIN32

#include "windowsprotector.h"

#include "credentialstore.h"
#include "offthread.h"
#include "windowscredentialfile.h"

namespace {

using windowscredentials::Bytes;

Bytes toBytes(const QByteArray &array) {
    return Bytes(array.cbegin(), array.cend());
}

// The size is passed explicitly, so zero bytes inside the data are kept instead of ending the
// array.
QByteArray fromBytes(const Bytes &bytes) {
    return QByteArray(reinterpret_cast<const char *>(bytes.data()), qsizetype(bytes.size()));
}

// Damaged stays a kind of its own; any other kind becomes Platform. A code of 5 adds " (code 5)"
// to the text, a code of 0 adds nothing.
[[noreturn]] void rethrow(const windowscredentials::Error &error) {
    const auto kind = error.kind == windowscredentials::Error::Kind::Damaged
                          ? CredentialStoreError::Kind::Damaged
                          : CredentialStoreError::Kind::Platform;
    std::string message = error.what();
    if (error.code != 0)
        message += " (code " + std::to_string(error.code) + ")";
    throw CredentialStoreError(kind, message);
}

QByteArray protectNow(const QByteArray &plain) {
    try {
        return fromBytes(windowscredentials::protect(toBytes(plain)));
    } catch (const windowscredentials::Error &error) {
        rethrow(error);
    }
}

QByteArray unprotectNow(const QByteArray &stored) {
    try {
        return fromBytes(windowscredentials::unprotect(toBytes(stored)));
    } catch (const windowscredentials::Error &error) {
        rethrow(error);
    }
}

} // namespace

QCoro::Task<QByteArray> WindowsProtector::protect(QByteArray plain) {
    co_return co_await runOffThread(&protectNow, std::move(plain));
}

QCoro::Task<QByteArray> WindowsProtector::unprotect(QByteArray stored) {
    co_return co_await runOffThread(&unprotectNow, std::move(stored));
}

QString windowsCredentialFilePath() {
    try {
        const auto path = windowscredentials::credentialFilePath(L"credentials.bin");
        return QString::fromStdWString(path.wstring());
    } catch (const windowscredentials::Error &error) {
        rethrow(error);
    }
}

#endif
