#include "threadedcredentialstore.h"

#include "offthread.h"

#include <QCoreApplication>
#include <QCoroSignal>
#include <QFutureWatcher>
#include <QPromise>
#include <QThread>

#include <exception>
#include <optional>
#include <type_traits>

struct ThreadedCredentialStore::Home {
    std::unique_ptr<CredentialStore> store;
};

namespace {

// The stores' thread and an object living on it, to which work is posted.
struct StoreThread {
    QThread thread;
    QObject context;
};

StoreThread *current = nullptr;

// Lets what was posted before run, then ends the thread.
void stopStoreThread() {
    if (!current)
        return;
    QMetaObject::invokeMethod(&current->context, [] { QThread::currentThread()->quit(); });
    current->thread.wait();
    delete current;
    current = nullptr;
}

QObject *storeThreadContext() {
    if (!current) {
        current = new StoreThread;
        current->thread.setObjectName(QStringLiteral("credential store"));
        current->context.moveToThread(&current->thread);
        current->thread.start();
        qAddPostRoutine(&stopStoreThread);
    }
    return &current->context;
}

// What the work ended with: its value (nothing for void) or its error.
template <typename T>
using Outcome = offthread::Outcome<std::conditional_t<std::is_void_v<T>, offthread::Nothing, T>>;

// Runs on the stores' thread: awaits the work there and hands its result or error over.
template <typename T>
QCoro::Task<> settle(QCoro::Task<T> work, std::shared_ptr<Outcome<T>> outcome,
                     std::shared_ptr<QPromise<void>> done) {
    try {
        if constexpr (std::is_void_v<T>) {
            co_await std::move(work);
            outcome->value.emplace();
        } else {
            T value = co_await std::move(work);
            outcome->value.emplace(std::move(value));
        }
    } catch (...) {
        outcome->error = std::current_exception();
    }
    done->finish();
}

template <typename T> QCoro::Task<T> call(std::function<QCoro::Task<T>()> work) {
    auto outcome = std::make_shared<Outcome<T>>();
    auto done = std::make_shared<QPromise<void>>();
    done->start();
    // The watcher tells of the end from this thread's event loop, also when the work has ended
    // before it is watched: an operation never completes before control returns to its caller.
    QFutureWatcher<void> watcher;
    auto finished = qCoro(&watcher, &QFutureWatcherBase::finished);
    watcher.setFuture(done->future());
    // Posted, so that work starts there in the order in which it was asked for here.
    QMetaObject::invokeMethod(storeThreadContext(),
                              [work, outcome, done] { settle(work(), outcome, done); });
    co_await std::move(finished);
    if (outcome->error)
        std::rethrow_exception(outcome->error);
    if constexpr (!std::is_void_v<T>)
        co_return std::move(*outcome->value);
}

} // namespace

ThreadedCredentialStore::ThreadedCredentialStore(const Factory &make)
    : home_(std::make_shared<Home>()) {
    std::exception_ptr failure;
    QMetaObject::invokeMethod(
        storeThreadContext(),
        [&, home = home_.get()] {
            try {
                home->store = make();
            } catch (...) {
                failure = std::current_exception();
            }
        },
        Qt::BlockingQueuedConnection);
    if (failure)
        std::rethrow_exception(failure);
}

ThreadedCredentialStore::~ThreadedCredentialStore() {
    QMetaObject::invokeMethod(storeThreadContext(), [home = std::move(home_)] {
        home->store.reset();
    });
}

QCoro::Task<> ThreadedCredentialStore::runOnStoreThread(std::function<QCoro::Task<>()> work) {
    return call<void>(std::move(work));
}

QCoro::Task<std::optional<QString>> ThreadedCredentialStore::read(QString key) {
    return call<std::optional<QString>>([home = home_, key] { return home->store->read(key); });
}

QCoro::Task<> ThreadedCredentialStore::write(QString key, QString value) {
    return call<void>([home = home_, key, value] { return home->store->write(key, value); });
}

QCoro::Task<> ThreadedCredentialStore::remove(QString key) {
    return call<void>([home = home_, key] { return home->store->remove(key); });
}

QCoro::Task<> ThreadedCredentialStore::removeAll() {
    return call<void>([home = home_] { return home->store->removeAll(); });
}
