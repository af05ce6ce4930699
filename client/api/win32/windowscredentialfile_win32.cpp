/*
 * Encrypts and decrypts bytes with the Windows data protection calls and works out the path of the
 * credential file. The path is the roaming application data folder, then a subfolder chosen from
 * the company and product names in the executable's version resource and from its file stem, then
 * the given file name. System failures are thrown as Error with the system's code, of kind
 * Platform, or Damaged where data can't be decrypted. Version names that can't be read are no
 * failure: they go on as empty optionals.
 */
#ifdef _WIN32

#include "windowscredentialfile.h"

#include <windows.h>

#include <dpapi.h>
#include <shlobj.h>
#include <winver.h>

#include <cwchar>
#include <system_error>

namespace windowscredentials {
namespace {

// Releases a buffer that the data protection calls hand back, whatever happens after.
class LocalBuffer {
public:
    // Takes ownership of `data`, which must be memory that LocalFree can release, as the output
    // buffers of CryptProtectData and CryptUnprotectData are.
    explicit LocalBuffer(BYTE *data) : data_(data) {}
    ~LocalBuffer() { LocalFree(data_); }
    // A copy would free the same buffer a second time.
    LocalBuffer(const LocalBuffer &) = delete;
    LocalBuffer &operator=(const LocalBuffer &) = delete;

private:
    BYTE *data_;
};

// The blob only borrows the memory of `bytes`, so `bytes` must outlive each use of it. The cast
// drops const because DATA_BLOB has no const form; both callers pass the blob as input, which the
// calls only read.
DATA_BLOB blobOf(const Bytes &bytes) {
    // The calls want a valid pointer even for no data.
    static BYTE none = 0;
    DATA_BLOB blob;
    blob.cbData = static_cast<DWORD>(bytes.size());
    blob.pbData = bytes.empty() ? &none : const_cast<BYTE *>(bytes.data());
    return blob;
}

std::wstring roamingAppDataFolder() {
    PWSTR folder = nullptr;
    const HRESULT result = SHGetKnownFolderPath(FOLDERID_RoamingAppData, 0, nullptr, &folder);
    if (FAILED(result)) {
        // The folder pointer has to be released after a failure too; CoTaskMemFree ignores null.
        CoTaskMemFree(folder);
        const auto code = static_cast<unsigned long>(result);
        if (result == E_INVALIDARG || result == E_FAIL)
            throw Error(Error::Kind::Platform, "SHGetKnownFolderPath failed", code);
        throw Error(Error::Kind::Platform, "folder unavailable", code);
    }
    std::wstring path(folder);
    CoTaskMemFree(folder);
    return path;
}

std::wstring executablePath() {
    constexpr DWORD size = 260;
    wchar_t buffer[size];
    // On a path that doesn't fit, the call returns the buffer size, so 260 means cut short and 259
    // characters is the longest path accepted.
    const DWORD length = GetModuleFileNameW(nullptr, buffer, size);
    // A full buffer means the path was cut short, which would name the wrong folder.
    if (length == 0 || length >= size) {
        const DWORD code = length == 0 ? GetLastError() : ERROR_INSUFFICIENT_BUFFER;
        throw Error(Error::Kind::Platform, "executable path unavailable", code);
    }
    return std::wstring(buffer, length);
}

std::optional<std::wstring> queryString(const std::vector<BYTE> &info, const wchar_t *codePage,
                                        const wchar_t *name) {
    // For code page "04e4" and the name "CompanyName" this asks for
    // \StringFileInfo\040904e4\CompanyName.
    const std::wstring query = std::wstring(L"\\StringFileInfo\\0409") + codePage + L"\\" + name;
    void *value = nullptr;
    UINT length = 0;
    if (!VerQueryValueW(info.data(), query.c_str(), &value, &length) || !value || length == 0)
        return std::nullopt;
    const auto *text = static_cast<const wchar_t *>(value);
    // `value` points into `info`, so the text is copied out. The length may count the terminating
    // null, and wcsnlen stops before it without reading past the length.
    return std::wstring(text, wcsnlen(text, length));
}

struct ResourceNames {
    std::optional<std::wstring> company;
    std::optional<std::wstring> product;
};

ResourceNames versionResourceNames(const std::wstring &executable) {
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(executable.c_str(), &ignored);
    if (size == 0)
        return {};
    std::vector<BYTE> info(size);
    if (!GetFileVersionInfoW(executable.c_str(), 0, size, info.data()))
        return {};

    auto lookUp = [&info](const wchar_t *name) {
        // The second code page is asked only when the first has no such entry, and each name is
        // looked up on its own, so the two may come from different tables.
        auto value = queryString(info, L"04e4", name);
        return value ? value : queryString(info, L"04b0", name);
    };
    return {lookUp(L"CompanyName"), lookUp(L"ProductName")};
}

} // namespace

Bytes protect(const Bytes &plain) {
    DATA_BLOB in = blobOf(plain);
    DATA_BLOB out{};
    // With no flags the data is tied to the current Windows user. No extra entropy goes in, so
    // unprotect() must pass none either.
    if (!CryptProtectData(&in, nullptr, nullptr, nullptr, nullptr, 0, &out))
        throw Error(Error::Kind::Platform, "CryptProtectData failed", GetLastError());
    // Set up only after success. The returned copy is built before this guard frees the buffer.
    LocalBuffer release(out.pbData);
    return Bytes(out.pbData, out.pbData + out.cbData);
}

Bytes unprotect(const Bytes &blob) {
    DATA_BLOB in = blobOf(blob);
    DATA_BLOB out{};
    if (!CryptUnprotectData(&in, nullptr, nullptr, nullptr, nullptr, 0, &out))
        throw Error(Error::Kind::Damaged, "CryptUnprotectData refused the data", GetLastError());
    LocalBuffer release(out.pbData);
    return Bytes(out.pbData, out.pbData + out.cbData);
}

std::filesystem::path credentialFilePath(const std::wstring &fileName) {
    namespace fs = std::filesystem;
    const fs::path knownFolder = roamingAppDataFolder();
    const fs::path executable = executablePath();
    const ResourceNames names = versionResourceNames(executable.wstring());

    auto clean = [](const std::optional<std::wstring> &name) {
        return name ? cleanName(*name) : std::nullopt;
    };
    const fs::path subfolder =
        chooseSubfolder(clean(names.company), clean(names.product), executable.stem().wstring());

    std::error_code error;
    const fs::path path =
        fs::absolute(knownFolder / subfolder / fileName, error).lexically_normal();
    if (error)
        throw Error(Error::Kind::Platform, "credential file path unavailable: " + error.message(),
                    static_cast<unsigned long>(error.value()));

    const fs::path folder = path.parent_path();
    // A missing folder may leave a code in `error`; create_directories overwrites it, so the check
    // below sees only the outcome of the creation.
    if (!fs::is_directory(folder, error)) {
        fs::create_directories(folder, error);
        if (error)
            throw Error(Error::Kind::Platform,
                        "cannot create the credential folder: " + error.message(),
                        static_cast<unsigned long>(error.value()));
    }
    return path;
}

} // namespace windowscredentials

#endif // _WIN32
