#pragma once

#include "credentialstore.h"
#include "protector.h"

#include <QString>

#include <chrono>
#include <functional>
#include <memory>

// Writing is tried again after a file-system error, from creating the folders on.
struct CredentialWriteRetry {
    int attempts = 3;
    std::chrono::milliseconds pause{100};
};

// The credential store kept in one protected file: the same algorithm on every platform,
// with the protection and the file's location supplied by the platform.
class FileCredentialStore final : public CredentialStore {
public:
    // Gives the file's path. Asked anew for every operation, off the UI thread; may throw
    // CredentialStoreError.
    using PathFinder = std::function<QString()>;

    using WriteRetry = CredentialWriteRetry;

    FileCredentialStore(std::unique_ptr<Protector> protector, PathFinder findPath,
                        WriteRetry retry = {});
    ~FileCredentialStore() override;

    QCoro::Task<std::optional<QString>> read(QString key) override;
    QCoro::Task<> write(QString key, QString value) override;
    QCoro::Task<> remove(QString key) override;
    QCoro::Task<> removeAll() override;

    struct State;

private:
    // Shared with the running operations, which may outlive the store object.
    std::shared_ptr<State> state_;
};
