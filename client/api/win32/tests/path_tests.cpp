#include "path_tests.h"

#include "check.h"
#include "roamingfolder.h"
#include "windowscredentialfile.h"

#include <string>

namespace fs = std::filesystem;
using windowscredentials::credentialFilePath;

namespace {

// What test_version.rc's names become after cleaning: the company comes from the Unicode
// table (the Windows-1252 one has none), the product from the Windows-1252 table, which wins.
const wchar_t *const company = L"Verdan_Test_ _Labs_ _ Co";
const wchar_t *const product = L"Probe_Tool_";

} // namespace

void runResourcePathTests() {
    check::Case row("path from the version resource");
    const fs::path roaming = roamingFolderFromEnvironment();
    CHECK(!roaming.empty());

    std::error_code ignored;
    fs::remove_all(roaming / company, ignored);

    try {
        const fs::path path = credentialFilePath(L"credentials.bin");
        CHECK_EQUAL(path, roaming / company / product / L"credentials.bin");
        CHECK(path.is_absolute());
        const std::wstring tail = std::wstring(L"\\AppData\\Roaming\\") + company + L"\\" +
                                  product + L"\\credentials.bin";
        CHECK(path.wstring().ends_with(tail));
        CHECK(fs::is_directory(path.parent_path()));
        CHECK(!fs::exists(path));

        // A second call finds the folder already there.
        CHECK_EQUAL(credentialFilePath(L"credentials.bin"), path);
    } catch (const std::exception &error) {
        check::record(false, std::string("threw: ") + error.what(), __FILE__, __LINE__);
    }
}
