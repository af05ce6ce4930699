#pragma once

#include "credentialstore.h"

#include <functional>
#include <memory>

// Runs a store on the credential stores' own thread. Its operations are still started and
// completed on the caller's thread, one at a time in the order in which they were started;
// what the store does meanwhile (its calls to the Secret Service, the file access) goes on
// while the caller's thread is busy elsewhere, as it is while the window is built at start.
//
// There is one such thread in the process, for every store: the keychain library runs each of
// its jobs on the thread that used it first, so it must only ever be used from one thread. It
// ends as the application object is destroyed.
class ThreadedCredentialStore final : public CredentialStore {
public:
    using Factory = std::function<std::unique_ptr<CredentialStore>()>;

    // Makes the store on the stores' thread. What `make` throws passes on.
    explicit ThreadedCredentialStore(const Factory &make);
    // The store ends on its thread, after the operations already started, which go on and
    // complete as usual.
    ~ThreadedCredentialStore() override;

    QCoro::Task<std::optional<QString>> read(QString key) override;
    QCoro::Task<> write(QString key, QString value) override;
    QCoro::Task<> remove(QString key) override;
    QCoro::Task<> removeAll() override;

    // Starts `work` on the stores' thread and completes when it has; for anything else that
    // talks to the keychain. `work` must not be a coroutine itself (its captures would end
    // before it does): let it call one.
    static QCoro::Task<> runOnStoreThread(std::function<QCoro::Task<>()> work);

private:
    struct Home;

    std::shared_ptr<Home> home_; // what it holds is used on the stores' thread only
};
