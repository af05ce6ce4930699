#pragma once

#include "credentialstore.h"

#include <QCoroTask>
#include <QString>
#include <QVariant>

#include <optional>

// What a store operation ended with, caught so that tests can compare it.
struct Settled {
    QVariant value;  // the text read, or invalid for none and for operations without a result
    int error = -1;  // CredentialStoreError::Kind, or -1 when the operation succeeded
    QString message; // the error's text
};

template <typename T> QCoro::Task<Settled> settle(QCoro::Task<T> task) {
    Settled settled;
    try {
        if constexpr (std::is_void_v<T>) {
            co_await std::move(task);
        } else {
            if (const std::optional<QString> value = co_await std::move(task))
                settled.value = *value;
        }
    } catch (const CredentialStoreError &error) {
        settled.error = int(error.kind());
        settled.message = QString::fromStdString(error.what());
    }
    co_return settled;
}

// Runs the event loop until the operation ends.
template <typename T> Settled waitSettled(QCoro::Task<T> task) {
    return QCoro::waitFor(settle(std::move(task)));
}

constexpr int noError = -1;
constexpr int damaged = int(CredentialStoreError::Kind::Damaged);
constexpr int unavailable = int(CredentialStoreError::Kind::Unavailable);
constexpr int fileSystem = int(CredentialStoreError::Kind::FileSystem);
constexpr int platform = int(CredentialStoreError::Kind::Platform);
