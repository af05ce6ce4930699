/*
 * Keeps credentials in an in-memory map, and two flags make reads or writes throw on demand;
 * neither removal consults them.
 */
#include "memorycredentialstore.h"

QCoro::Task<std::optional<QString>> MemoryCredentialStore::read(QString key) {
    if (failReads)
        throw CredentialStoreError(CredentialStoreError::Kind::Damaged, "test store: read refused");
    if (auto it = entries.constFind(key); it != entries.cend())
        co_return *it;
    // A key that was never stored yields an empty optional, not an error; exceptions are for
    // refused access.
    co_return std::nullopt;
}

QCoro::Task<> MemoryCredentialStore::write(QString key, QString value) {
    if (failWrites)
        throw CredentialStoreError(CredentialStoreError::Kind::FileSystem,
                                   "test store: write refused");
    entries.insert(key, value);
    co_return;
}

QCoro::Task<> MemoryCredentialStore::remove(QString key) {
    entries.remove(key);
    co_return;
}

QCoro::Task<> MemoryCredentialStore::removeAll() {
    entries.clear();
    co_return;
}
