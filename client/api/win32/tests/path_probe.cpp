// Checks the credential file's path of an executable whose version resource (or lack of one)
// is chosen at link time. The expected subfolder, relative to the roaming folder, is argv[1].

#include "check.h"
#include "roamingfolder.h"
#include "windowscredentialfile.h"

#include <string>

int main(int argc, char **argv) {
    namespace fs = std::filesystem;
    if (argc != 2) {
        std::printf("usage: %s <expected subfolder>\n", argv[0]);
        return 2;
    }
    const std::string narrow = argv[1];
    const fs::path expectedSubfolder(std::wstring(narrow.begin(), narrow.end()));

    const fs::path roaming = roamingFolderFromEnvironment();
    CHECK(!roaming.empty());
    try {
        const fs::path path = windowscredentials::credentialFilePath(L"credentials.bin");
        CHECK_EQUAL(path, roaming / expectedSubfolder / L"credentials.bin");
        CHECK(fs::is_directory(path.parent_path()));
    } catch (const std::exception &error) {
        check::record(false, std::string("threw: ") + error.what(), __FILE__, __LINE__);
    }
    return check::summary();
}
