#include "platformservices.h"

#include <QDesktopServices>
#include <QStandardPaths>

#include <cstdio>

namespace {

// Stands in for a store that could not be registered: every operation fails.
class MissingCredentialStore : public CredentialStore {
public:
    QCoro::Task<std::optional<QString>> read(QString) override { throw missing(); }
    QCoro::Task<> write(QString, QString) override { throw missing(); }
    QCoro::Task<> remove(QString) override { throw missing(); }
    QCoro::Task<> removeAll() override { throw missing(); }

private:
    static CredentialStoreError missing() {
        return CredentialStoreError(CredentialStoreError::Kind::Unavailable,
                                    "no credential store is available");
    }
};

void registerService(const char *name, const std::function<void()> &registration) {
    try {
        registration();
    } catch (const std::exception &e) {
        std::fprintf(stderr, "App Verdan: could not register the %s: %s\n", name, e.what());
    } catch (...) {
        std::fprintf(stderr, "App Verdan: could not register the %s: unknown error\n", name);
    }
}

} // namespace

PlatformServices &platformServices() {
    static PlatformServices services;
    return services;
}

void registerPlatformServices() {
    auto &services = platformServices();
    registerService("credential store", [&] {
        services.credentialStore = [] { return makePlatformCredentialStore(); };
    });
    registerService("folder lookup", [&] {
        const QString folder =
            QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
        if (folder.isEmpty())
            throw std::runtime_error("the per-user data folder is unknown");
        services.folderLookup = [] {
            return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
        };
    });
    registerService("URL launcher", [&] {
        services.urlLauncher = [](const QUrl &url) {
            // The desktop hands any scheme to whatever is registered for it (ShellExecute even
            // starts the program a file address names; xdg-open opens local files and custom
            // handlers): of the addresses the service sends, only web ones go.
            if (url.scheme() != QLatin1String("https") && url.scheme() != QLatin1String("http"))
                return false;
            return QDesktopServices::openUrl(url);
        };
    });
}

std::unique_ptr<CredentialStore> makeCredentialStore() {
    if (auto &factory = platformServices().credentialStore) {
        try {
            return factory();
        } catch (const std::exception &e) {
            std::fprintf(stderr, "App Verdan: the credential store failed to start: %s\n",
                         e.what());
        }
    }
    return std::make_unique<MissingCredentialStore>();
}
