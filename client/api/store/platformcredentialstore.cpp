#include "credentialstore.h"

#include "filecredentialstore.h"

#ifdef _WIN32
#include "windowsprotector.h"
#else
#include "linuxcredentialpath.h"
#include "secretserviceprotector.h"
#endif

std::unique_ptr<CredentialStore> makePlatformCredentialStore() {
#ifdef _WIN32
    return std::make_unique<FileCredentialStore>(std::make_unique<WindowsProtector>(),
                                                 &windowsCredentialFilePath);
#else
    return std::make_unique<FileCredentialStore>(std::make_unique<SecretServiceProtector>(),
                                                 &linuxCredentialFilePath);
#endif
}
