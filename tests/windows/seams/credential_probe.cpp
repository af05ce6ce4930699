// The program's own credential store (makePlatformCredentialStore), in a process of its own
// that carries the application's version resource, so that it finds the program's folder:
//   credential_probe write KEY VALUE [KEY VALUE...] | read KEY... | remove-all
// Prints one line per operation: "ok", "value <key> <text>", "none <key>" or
// "error <kind> <message>" (kind as in CredentialStoreError::Kind).
#include "credentialstore.h"

#include <QCoreApplication>
#include <QCoroTask>

#include <cstdio>

namespace {

template <typename T> QCoro::Task<bool> report(QCoro::Task<T> task, const QString &key = {}) {
    try {
        if constexpr (std::is_void_v<T>) {
            co_await std::move(task);
            std::puts("ok");
        } else if (const std::optional<QString> value = co_await std::move(task)) {
            std::printf("value %s %s\n", qPrintable(key), value->toUtf8().constData());
        } else {
            std::printf("none %s\n", qPrintable(key));
        }
        co_return true;
    } catch (const CredentialStoreError &error) {
        std::printf("error %d %s\n", int(error.kind()), error.what());
        co_return false;
    }
}

QCoro::Task<int> run(QStringList arguments) {
    const std::unique_ptr<CredentialStore> store = makePlatformCredentialStore();
    const QString command = arguments.value(0);
    bool ok = true;
    if (command == QLatin1String("write") && arguments.size() % 2 == 1) {
        for (int i = 1; i + 1 < arguments.size(); i += 2)
            ok = co_await report(store->write(arguments[i], arguments[i + 1])) && ok;
    } else if (command == QLatin1String("read")) {
        for (int i = 1; i < arguments.size(); ++i)
            ok = co_await report(store->read(arguments[i]), arguments[i]) && ok;
    } else if (command == QLatin1String("remove-all")) {
        ok = co_await report(store->removeAll());
    } else {
        std::puts("usage: credential_probe write KEY VALUE... | read KEY... | remove-all");
        co_return 3;
    }
    std::fflush(stdout);
    co_return ok ? 0 : 1;
}

} // namespace

int main(int argc, char *argv[]) {
    QCoreApplication app(argc, argv);
    return QCoro::waitFor(run(app.arguments().mid(1)));
}
