/*
 * Runs each store operation as a coroutine that waits for its turn, asks for the path, and then
 * reads, changes or deletes the whole file. Entries are held in memory only during one operation,
 * so the file is the single source of truth. File access goes to the thread pool, while the queue,
 * the protector calls and the retry pauses are awaited. The coroutines are free functions that
 * hold the shared state themselves, so they never touch the store object after it is gone.
 */
#include "filecredentialstore.h"

#include "credentialentries.h"
#include "credentialfile.h"
#include "offthread.h"
#include "operationqueue.h"

#include <QCoroTimer>
#include <QDebug>

struct FileCredentialStore::State {
    std::unique_ptr<Protector> protector;
    PathFinder findPath;
    WriteRetry retry;
    OperationQueue queue;
};

namespace {

using State = FileCredentialStore::State;

// A plain function, so that runOffThread gets a function and an argument instead of a lambda.
QString callPathFinder(const FileCredentialStore::PathFinder &find) {
    return find();
}

QCoro::Task<QString> findPath(std::shared_ptr<State> state) {
    co_return co_await runOffThread(&callPathFinder, state->findPath);
}

// Reads and unprotects the file. A damaged file is deleted before the error passes on.
QCoro::Task<CredentialEntries> readEntries(std::shared_ptr<State> state, QString path) {
    const auto bytes = co_await runOffThread(&credentialfile::read, path);
    // None covers both a missing file and an unreadable one; either counts as a store without
    // entries.
    if (!bytes)
        co_return CredentialEntries{};

    // C++ forbids co_await inside a catch handler, so the error is kept here and the file is
    // deleted after the handler has ended.
    std::optional<CredentialStoreError> damage;
    try {
        const QByteArray plain = co_await state->protector->unprotect(*bytes);
        co_return CredentialEntries::fromPlainText(plain);
    } catch (const CredentialStoreError &error) {
        // Other kinds, such as Unavailable, may pass with time, so the file must stay.
        if (error.kind() != CredentialStoreError::Kind::Damaged)
            throw;
        damage = error;
    }
    qDebug().noquote() << "credential store: deleting the damaged file" << path << "-"
                       << damage->what();
    // Awaited before the throw and still within the caller's turn, so the next operation finds no
    // file and starts empty.
    co_await runOffThread(&credentialfile::remove, path);
    throw *damage;
}

QCoro::Task<> writeEntries(std::shared_ptr<State> state, QString path, CredentialEntries entries) {
    // Protected once, before the loop: each attempt writes the same bytes, and a protector failure
    // ends the operation without a retry.
    const QByteArray bytes = co_await state->protector->protect(entries.toPlainText());
    // Zero or a negative count still gives one attempt.
    const int attempts = std::max(1, state->retry.attempts);
    QString reason;
    for (int attempt = 1; attempt <= attempts; ++attempt) {
        const auto error = co_await runOffThread(&credentialfile::write, path, bytes);
        if (!error)
            co_return;
        reason = *error;
        qDebug().noquote() << "credential store: write attempt" << attempt << "of" << attempts
                           << "failed -" << reason;
        // No pause follows the last attempt: the default of 3 attempts pauses twice, 100 ms each.
        // The turn is held meanwhile, so later operations wait too.
        if (attempt < attempts)
            co_await QCoro::sleepFor(state->retry.pause);
    }
    throw CredentialStoreError(CredentialStoreError::Kind::FileSystem,
                               "cannot write the credential file: " + reason.toStdString());
}

QCoro::Task<std::optional<QString>> readIn(std::shared_ptr<State> state, QString key) {
    // The turn has to stay in a named variable until the coroutine ends; a discarded one would let
    // the next operation start at once.
    const auto turn = co_await state->queue.waitForTurn();
    const QString path = co_await findPath(state);
    const CredentialEntries entries = co_await readEntries(state, path);
    co_return entries.value(key);
}

// Reading and writing back share one turn. If two writes could interleave, both might read the
// same entries and the later one would drop the other's key.
QCoro::Task<> writeIn(std::shared_ptr<State> state, QString key, QString value) {
    const auto turn = co_await state->queue.waitForTurn();
    const QString path = co_await findPath(state);
    CredentialEntries entries = co_await readEntries(state, path);
    entries.set(key, value);
    co_await writeEntries(state, path, std::move(entries));
}

QCoro::Task<> removeIn(std::shared_ptr<State> state, QString key) {
    const auto turn = co_await state->queue.waitForTurn();
    const QString path = co_await findPath(state);
    CredentialEntries entries = co_await readEntries(state, path);
    // An absent key leaves the file untouched and needs no protect call.
    if (entries.remove(key))
        co_await writeEntries(state, path, std::move(entries));
}

// Does not unprotect anything, so it also works when the protector is unavailable or the file is
// damaged.
QCoro::Task<> removeAllIn(std::shared_ptr<State> state) {
    const auto turn = co_await state->queue.waitForTurn();
    const QString path = co_await findPath(state);
    co_await runOffThread(&credentialfile::remove, path);
}

} // namespace

FileCredentialStore::FileCredentialStore(std::unique_ptr<Protector> protector, PathFinder findPath,
                                         WriteRetry retry)
    : state_(std::make_shared<State>()) {
    state_->protector = std::move(protector);
    state_->findPath = std::move(findPath);
    state_->retry = retry;
}

FileCredentialStore::~FileCredentialStore() = default;

QCoro::Task<std::optional<QString>> FileCredentialStore::read(QString key) {
    return readIn(state_, std::move(key));
}

QCoro::Task<> FileCredentialStore::write(QString key, QString value) {
    return writeIn(state_, std::move(key), std::move(value));
}

QCoro::Task<> FileCredentialStore::remove(QString key) {
    return removeIn(state_, std::move(key));
}

QCoro::Task<> FileCredentialStore::removeAll() {
    return removeAllIn(state_);
}
