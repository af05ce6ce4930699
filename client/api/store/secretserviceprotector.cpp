/*
 * Fetches the key from the Secret Service for each call and runs the cipher on the thread pool
 * with it. Keychain jobs are made, started and awaited by shared helpers, and their errors become
 * CredentialStoreError. The choice of error kind matters: Damaged makes the store delete its file,
 * so it is thrown only once the service has answered and the key or the bytes proved unusable.
 * Unavailable leaves the file in place for a later try.
 */
#include "secretserviceprotector.h"

#include "aesgcm.h"
#include "credentialstore.h"
#include "offthread.h"
#include "secretservicelock.h"

#include <QCoroSignal>

#include <qt6keychain/keychain.h>

#include <memory>

namespace {

QString causeOf(QKeychain::Error error) {
    switch (error) {
    case QKeychain::AccessDeniedByUser:
        return QStringLiteral("access was denied by the user");
    case QKeychain::AccessDenied:
        return QStringLiteral("it is locked or denied access");
    case QKeychain::NoBackendAvailable:
        return QStringLiteral("no Secret Service is running");
    case QKeychain::NotImplemented:
        return QStringLiteral("it is not supported here");
    default:
        return QStringLiteral("it could not be reached");
    }
}

// Never returns, so callers can go straight on to the success path after their error check.
[[noreturn]] void unavailable(const QKeychain::Job &job) {
    const QString message = QStringLiteral("The Secret Service is unavailable: %1 (%2).")
                                .arg(causeOf(job.error()), job.errorString());
    throw CredentialStoreError(CredentialStoreError::Kind::Unavailable, message.toStdString());
}

// Starts the job and waits for it without blocking the event loop.
template <typename JobType> QCoro::Task<> run(JobType *job) {
    // The wait is set up before start(), so that a job that finishes quickly is not missed.
    auto finished = qCoro(job, &QKeychain::Job::finished);
    job->start();
    co_await std::move(finished);
}

template <typename JobType>
std::unique_ptr<JobType> makeJob(const QString &service, const QString &key) {
    auto job = std::make_unique<JobType>(service);
    // The unique_ptr owns the job, and callers read its error and data after it has finished; a
    // job deleting itself would be freed twice.
    job->setAutoDelete(false);
    // Without a secure backend the job has to fail instead of storing the key unencrypted.
    job->setInsecureFallback(false);
    job->setKey(key);
    return job;
}

} // namespace

SecretServiceProtector::SecretServiceProtector(QString service, QString keyName)
    : service_(std::move(service)), keyName_(std::move(keyName)) {}

QCoro::Task<std::optional<QByteArray>> SecretServiceProtector::readKey() {
    auto job = makeJob<QKeychain::ReadPasswordJob>(service_, keyName_);
    co_await run(job.get());
    if (job->error() == QKeychain::EntryNotFound) {
        // A dismissed unlock prompt also looks like "not found"; a locked keyring is not a lost
        // key and must not get the file deleted.
        if (co_await secretServiceLocked())
            throw CredentialStoreError(CredentialStoreError::Kind::Unavailable,
                                       "The Secret Service is unavailable: it is locked.");
        co_return std::nullopt;
    }
    if (job->error() != QKeychain::NoError)
        unavailable(*job);
    QByteArray key = job->binaryData();
    // A key of the wrong length counts as missing: protect() then makes a new one, and unprotect()
    // reports Damaged.
    if (key.size() != aesgcm::keySize)
        co_return std::nullopt;
    co_return key;
}

QCoro::Task<> SecretServiceProtector::storeKey(QByteArray key) {
    auto job = makeJob<QKeychain::WritePasswordJob>(service_, keyName_);
    job->setBinaryData(key);
    co_await run(job.get());
    if (job->error() != QKeychain::NoError)
        unavailable(*job);
}

QCoro::Task<QByteArray> SecretServiceProtector::protect(QByteArray plain) {
    std::optional<QByteArray> key = co_await readKey();
    if (!key) {
        key = co_await runOffThread(&aesgcm::randomKey);
        // Stored before anything is sealed: if this throws, no bytes are returned, so no file gets
        // written under a key that was never saved.
        co_await storeKey(*key);
    }
    co_return co_await runOffThread(&aesgcm::seal, *key, std::move(plain));
}

QCoro::Task<QByteArray> SecretServiceProtector::unprotect(QByteArray stored) {
    const std::optional<QByteArray> key = co_await readKey();
    // Without the key the bytes can never be opened again, hence Damaged; readKey() has already
    // thrown if the keyring was merely locked or out of reach.
    if (!key)
        throw CredentialStoreError(CredentialStoreError::Kind::Damaged,
                                   "the credential file's key is missing from the Secret Service");
    auto plain = co_await runOffThread(&aesgcm::open, *key, std::move(stored));
    if (!plain)
        throw CredentialStoreError(CredentialStoreError::Kind::Damaged,
                                   "the credential file failed authentication");
    co_return std::move(*plain);
}
