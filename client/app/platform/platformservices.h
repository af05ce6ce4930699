#pragma once

#include "credentialstore.h"

#include <QString>
#include <QUrl>

#include <functional>
#include <memory>

// The platform services the program uses, registered once at start-up: the credential store,
// the folder lookup the store needs, and the URL launcher.
struct PlatformServices {
    std::function<std::unique_ptr<CredentialStore>()> credentialStore;
    std::function<QString()> folderLookup; // the per-user data folder
    std::function<bool(const QUrl &)> urlLauncher;
};

PlatformServices &platformServices();

// Registers each service on its own: a failure prints one console line naming the service and
// the error, and the next one is registered all the same.
void registerPlatformServices();

// The store to hand to the client: the registered one, or one that fails every operation
// when registration failed.
std::unique_ptr<CredentialStore> makeCredentialStore();
