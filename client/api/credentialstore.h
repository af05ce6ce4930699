#pragma once

#include <QCoroTask>
#include <QString>

#include <memory>
#include <optional>
#include <stdexcept>

// A failure of the credential store. These are the store's own errors; they
// pass to the callers of the credential operations unchanged.
class CredentialStoreError : public std::runtime_error {
public:
    enum class Kind {
        Damaged,     // the file could not be unprotected or parsed; it has been deleted
        Unavailable, // the secret holder is unreachable or locked; nothing was changed
        FileSystem,  // reading or writing the file failed
        Platform,    // a platform call failed (folder lookup, protection, ...)
    };

    CredentialStoreError(Kind kind, const std::string &what)
        : std::runtime_error(what), kind_(kind) {}

    Kind kind() const { return kind_; }

private:
    Kind kind_;
};

// Protected per-user key-value store of texts. Operations run one at a time,
// in the order in which they were started; a failed one does not stop the next.
// Every operation completes on the thread's event loop.
class CredentialStore {
public:
    virtual ~CredentialStore() = default;

    virtual QCoro::Task<std::optional<QString>> read(QString key) = 0;
    virtual QCoro::Task<> write(QString key, QString value) = 0;
    virtual QCoro::Task<> remove(QString key) = 0;
    virtual QCoro::Task<> removeAll() = 0;
};

// The platform's store with its default options.
std::unique_ptr<CredentialStore> makePlatformCredentialStore();
