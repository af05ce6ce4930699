#include "credentialstore.h"

#include "filecredentialstore.h"
#include "threadedcredentialstore.h"

#ifdef _WIN32
#include "windowsprotector.h"
#else
#include "linuxcredentialpath.h"
#include "secretserviceprotector.h"
#endif

std::unique_ptr<CredentialStore> makePlatformCredentialStore() {
    // On a thread of its own: the first call to the Secret Service opens a session that takes
    // longer than the rest of a read, and at start it then goes on while the window is built.
    return std::make_unique<ThreadedCredentialStore>([]() -> std::unique_ptr<CredentialStore> {
#ifdef _WIN32
        return std::make_unique<FileCredentialStore>(std::make_unique<WindowsProtector>(),
                                                     &windowsCredentialFilePath);
#else
        return std::make_unique<FileCredentialStore>(std::make_unique<SecretServiceProtector>(),
                                                     &linuxCredentialFilePath);
#endif
    });
}
