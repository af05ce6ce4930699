#pragma once

#include "credentialstore.h"

#include <QMap>
#include <QString>

#include <chrono>
#include <optional>

// An in-memory store for tests of the code above the store. Completes at once,
// unless told to fail.
class MemoryCredentialStore : public CredentialStore {
public:
    QCoro::Task<std::optional<QString>> read(QString key) override;
    QCoro::Task<> write(QString key, QString value) override;
    QCoro::Task<> remove(QString key) override;
    QCoro::Task<> removeAll() override;

    QMap<QString, QString> entries;
    bool failWrites = false;
    bool failReads = false;
    std::optional<CredentialStoreError::Kind> failRemoves; // remove and removeAll throw this
    std::chrono::milliseconds delay{0};                    // each operation waits this long first
};
