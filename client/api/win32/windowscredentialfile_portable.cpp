#include "windowscredentialfile.h"

#include <algorithm>
#include <cstdint>
#include <string_view>

namespace windowscredentials {
namespace {

bool isForbiddenInFileName(wchar_t c) {
    return std::wstring_view(L"<>:\"/\\|?*").find(c) != std::wstring_view::npos;
}

// Unicode White_Space, spelled out so the result does not depend on the C locale.
bool isWhiteSpace(wchar_t c) {
    const auto u = static_cast<std::uint32_t>(c);
    return (u >= 0x09 && u <= 0x0D) || u == 0x20 || u == 0x85 || u == 0xA0 || u == 0x1680 ||
           (u >= 0x2000 && u <= 0x200A) || u == 0x2028 || u == 0x2029 || u == 0x202F ||
           u == 0x205F || u == 0x3000;
}

bool isHighSurrogate(std::uint32_t u) {
    return u >= 0xD800 && u <= 0xDBFF;
}
bool isLowSurrogate(std::uint32_t u) {
    return u >= 0xDC00 && u <= 0xDFFF;
}

// Windows limits a name to 255 UTF-16 units. Counting in those units on every platform keeps
// the result the same whatever the width of wchar_t; a surrogate pair is never split.
void cutToNameLimit(std::wstring &name) {
    constexpr std::size_t limit = 255;
    std::size_t units = 0;
    std::size_t i = 0;
    while (i < name.size()) {
        const auto u = static_cast<std::uint32_t>(name[i]);
        std::size_t length = 1;
        std::size_t width = u > 0xFFFF ? 2 : 1;
        if (isHighSurrogate(u) && i + 1 < name.size() &&
            isLowSurrogate(static_cast<std::uint32_t>(name[i + 1]))) {
            length = 2;
            width = 2;
        }
        if (units + width > limit) {
            name.resize(i);
            return;
        }
        units += width;
        i += length;
    }
}

} // namespace

std::optional<std::wstring> cleanName(const std::wstring &raw) {
    std::wstring name = raw;
    std::replace_if(name.begin(), name.end(), isForbiddenInFileName, L'_');

    while (!name.empty() && isWhiteSpace(name.back()))
        name.pop_back();
    while (!name.empty() && name.back() == L'.')
        name.pop_back();

    cutToNameLimit(name);
    if (name.empty())
        return std::nullopt;
    return name;
}

std::filesystem::path chooseSubfolder(const std::optional<std::wstring> &company,
                                      const std::optional<std::wstring> &product,
                                      const std::wstring &executableStem) {
    if (!product)
        return std::filesystem::path(executableStem);
    if (company)
        return std::filesystem::path(*company) / *product;
    return std::filesystem::path(*product);
}

} // namespace windowscredentials
