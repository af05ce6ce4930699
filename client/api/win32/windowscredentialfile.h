#pragma once

// Windows layer of the credential store: data protection and the file's path.
// Plain C++ (no Qt) so that it cross-compiles with mingw-w64 and runs under Wine.

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace windowscredentials {

class Error : public std::runtime_error {
public:
    enum class Kind { Damaged, Platform };
    Error(Kind kind, const std::string &what, unsigned long code = 0)
        : std::runtime_error(what), kind(kind), code(code) {}
    Kind kind;
    unsigned long code; // HRESULT or GetLastError() value, 0 when none
};

using Bytes = std::vector<unsigned char>;

// CryptProtectData for the current user: no description, no entropy, no prompt, flags 0.
// Throws Error(Platform) when the system refuses.
Bytes protect(const Bytes &plain);
// CryptUnprotectData with the same settings. Throws Error(Damaged) when the blob is refused.
Bytes unprotect(const Bytes &blob);

// Portable pieces, usable and testable on any platform:
// Replace characters forbidden in file names, trim trailing white space and dots,
// cut to 255 characters; an empty result counts as missing.
std::optional<std::wstring> cleanName(const std::wstring &raw);
// Subfolder (relative) from the cleaned version-resource names and the executable's stem.
std::filesystem::path chooseSubfolder(const std::optional<std::wstring> &company,
                                      const std::optional<std::wstring> &product,
                                      const std::wstring &executableStem);

#ifdef _WIN32
// The absolute, normalised path of the credential file under the roaming application-data
// folder; creates the subfolder when missing. Throws Error(Platform) on failure.
std::filesystem::path credentialFilePath(const std::wstring &fileName);
#endif

} // namespace windowscredentials
