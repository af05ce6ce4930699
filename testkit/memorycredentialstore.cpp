/*
 * Keeps credentials in a map behind the coroutine interface of the real store. Each operation
 * first waits for the delay, then checks its failure switch, then touches the map, so a refused
 * operation leaves the entries as they were.
 */
#include "memorycredentialstore.h"

#include <QCoroTimer>
#include <QTimer>

namespace {
// With a zero delay nothing is awaited; otherwise the timer needs a running event loop.
QCoro::Task<> pause(std::chrono::milliseconds delay) {
    if (delay.count() > 0) {
        QTimer timer;
        timer.setSingleShot(true);
        timer.start(delay);
        co_await timer;
    }
}
} // namespace

QCoro::Task<std::optional<QString>> MemoryCredentialStore::read(QString key) {
    co_await pause(delay);
    // Read after the pause, so a test can flip the switch while an operation is waiting.
    if (failReads)
        throw CredentialStoreError(CredentialStoreError::Kind::Damaged, "test store: read refused");
    if (auto it = entries.constFind(key); it != entries.cend())
        co_return *it;
    co_return std::nullopt;
}

QCoro::Task<> MemoryCredentialStore::write(QString key, QString value) {
    co_await pause(delay);
    if (failWrites)
        throw CredentialStoreError(CredentialStoreError::Kind::FileSystem,
                                   "test store: write refused");
    entries.insert(key, value);
    co_return;
}

QCoro::Task<> MemoryCredentialStore::remove(QString key) {
    co_await pause(delay);
    if (failRemoves)
        throw CredentialStoreError(*failRemoves, "test store: remove refused");
    entries.remove(key);
}

QCoro::Task<> MemoryCredentialStore::removeAll() {
    co_await pause(delay);
    if (failRemoves)
        throw CredentialStoreError(*failRemoves, "test store: remove refused");
    entries.clear();
}
