/*
 * Turns the body of an answer into UTF-8 text, or into nothing when the content type does not
 * parse or the bytes do not fit the charset. The header is parsed into a media type and its
 * charset parameter, these select one of three charsets, and the body is then checked or converted
 * accordingly. No state is kept between calls.
 */
#include "charset.h"

#include <array>
#include <string_view>

namespace {

enum class Charset { Utf8, Latin1, Ascii };

// Registered names and aliases, lower-case.
constexpr std::array utf8Names{std::string_view("utf-8"), std::string_view("csutf8")};
constexpr std::array latin1Names{
    std::string_view("iso_8859-1:1987"), std::string_view("iso-ir-100"),
    std::string_view("iso_8859-1"),      std::string_view("iso-8859-1"),
    std::string_view("latin1"),          std::string_view("l1"),
    std::string_view("ibm819"),          std::string_view("cp819"),
    std::string_view("csisolatin1")};
constexpr std::array asciiNames{
    std::string_view("us-ascii"),         std::string_view("iso-ir-6"),
    std::string_view("ansi_x3.4-1968"),   std::string_view("ansi_x3.4-1986"),
    std::string_view("iso_646.irv:1991"), std::string_view("iso646-us"),
    std::string_view("us"),               std::string_view("ibm367"),
    std::string_view("cp367"),            std::string_view("csascii")};

template <typename Names> bool contains(const Names &names, std::string_view name) {
    for (auto n : names)
        if (n == name)
            return true;
    return false;
}

// Space, tab, '/', ';', '=' and '"' are not token characters, which is what makes a token end at
// each separator the parser looks for.
bool isTokenChar(char c) {
    if ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))
        return true;
    return std::string_view("!#$%&'*+-.^_`|~").find(c) != std::string_view::npos;
}

// Changes A to Z only, whatever the locale; bytes above 127 pass through untouched.
std::string lower(std::string_view s) {
    std::string out(s);
    for (auto &c : out)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return out;
}

struct MediaType {
    std::string type; // "type/subtype", lower-case
    // Lower-case, as the name tables are compared exactly; nullopt when the header has no such
    // parameter, which is not the same as an unknown name.
    std::optional<std::string> charset;
};

// Parses `type "/" subtype *( OWS ";" OWS [ name "=" ( token / quoted-string ) ] )`.
std::optional<MediaType> parseMediaType(std::string_view s) {
    // The one read position, moved by both lambdas below. A token that matches nothing leaves it
    // where it was.
    std::size_t i = 0;
    auto skipOws = [&] {
        while (i < s.size() && (s[i] == ' ' || s[i] == '\t'))
            ++i;
    };
    auto token = [&]() -> std::optional<std::string_view> {
        auto start = i;
        while (i < s.size() && isTokenChar(s[i]))
            ++i;
        if (i == start)
            return std::nullopt;
        return s.substr(start, i - start);
    };

    skipOws();
    auto type = token();
    if (!type || i >= s.size() || s[i] != '/')
        return std::nullopt;
    ++i;
    auto subtype = token();
    if (!subtype)
        return std::nullopt;

    MediaType result{lower(*type) + "/" + lower(*subtype), std::nullopt};
    // Each round takes one ';' and at most one parameter. Success is possible only at the end of
    // the input, so anything left over, as in "text/html x", rejects the whole header.
    for (;;) {
        skipOws();
        if (i == s.size())
            return result;
        if (s[i] != ';')
            return std::nullopt;
        ++i;
        skipOws();
        // Empty parameters are allowed, as in "text/html;;charset=utf-8;". The second ';' is not
        // consumed here, because the next round expects to find it.
        if (i == s.size() || s[i] == ';')
            continue;
        auto name = token();
        if (!name || i >= s.size() || s[i] != '=')
            return std::nullopt;
        ++i;
        std::string value;
        if (i < s.size() && s[i] == '"') {
            ++i;
            for (;;) {
                if (i >= s.size())
                    return std::nullopt;
                char c = s[i++];
                // Tested before the backslash, so an escaped quote does not end the value: "a\"b"
                // in the header yields a"b.
                if (c == '"')
                    break;
                if (c == '\\') {
                    if (i >= s.size())
                        return std::nullopt;
                    c = s[i++];
                }
                // The cast matters where char is signed: bytes above 127 would be negative there
                // and be refused as control characters. Escaped characters pass through this check
                // too.
                if ((static_cast<unsigned char>(c) < 0x20 && c != '\t') || c == 0x7f)
                    return std::nullopt;
                value += c;
            }
        } else {
            auto v = token();
            if (!v)
                return std::nullopt;
            value = *v;
        }
        // The first charset wins: "charset=utf-8; charset=latin1" gives utf-8. Later parameters
        // must still parse.
        if (lower(*name) == "charset" && !result.charset)
            result.charset = lower(value);
    }
}

Charset charsetOf(const MediaType &media) {
    if (media.charset) {
        if (contains(utf8Names, *media.charset))
            return Charset::Utf8;
        if (contains(latin1Names, *media.charset))
            return Charset::Latin1;
        if (contains(asciiNames, *media.charset))
            return Charset::Ascii;
        // An unknown name means Latin-1 even for application/json; the JSON default below applies
        // only when no charset is given.
        return Charset::Latin1;
    }
    return media.type == "application/json" ? Charset::Utf8 : Charset::Latin1;
}

} // namespace

bool isStrictUtf8(const char *data, std::size_t size) {
    auto p = reinterpret_cast<const unsigned char *>(data);
    std::size_t i = 0;
    while (i < size) {
        unsigned char c = p[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        int extra;
        unsigned char lo = 0x80, hi = 0xbf; // range of the first continuation byte
        // 0xc0 and 0xc1 are left out because they could only start overlong forms of ASCII. They
        // end in the last branch, like stray continuation bytes and anything above 0xf4.
        if (c >= 0xc2 && c <= 0xdf) {
            extra = 1;
        } else if (c >= 0xe0 && c <= 0xef) {
            extra = 2;
            if (c == 0xe0)
                lo = 0xa0; // no overlong forms
            if (c == 0xed)
                hi = 0x9f; // no surrogates
        } else if (c >= 0xf0 && c <= 0xf4) {
            extra = 3;
            if (c == 0xf0)
                lo = 0x90;
            if (c == 0xf4)
                hi = 0x8f; // nothing above U+10FFFF
        } else {
            return false;
        }
        // Guards the reads below. The lead byte counts as well: with extra = 2, three bytes must
        // remain. Since i < size, the subtraction cannot wrap.
        if (size - i <= std::size_t(extra))
            return false;
        if (p[i + 1] < lo || p[i + 1] > hi)
            return false;
        // Starts at 2 because the first continuation byte was already checked against its narrower
        // range.
        for (int k = 2; k <= extra; ++k)
            if ((p[i + k] & 0xc0) != 0x80)
                return false;
        i += extra + 1;
    }
    return true;
}

std::optional<std::string> bodyText(const std::optional<QByteArray> &contentType,
                                    const QByteArray &body) {
    // Holds when there is no content type at all; a header that is present but malformed gives
    // nullopt instead of this default.
    Charset charset = Charset::Latin1;
    if (contentType) {
        auto media = parseMediaType(std::string_view(contentType->constData(),
                                                     std::size_t(contentType->size())));
        if (!media)
            return std::nullopt;
        charset = charsetOf(*media);
    }

    switch (charset) {
    case Charset::Utf8:
        if (!isStrictUtf8(body.constData(), std::size_t(body.size())))
            return std::nullopt;
        // Built with an explicit size, so zero bytes inside the body are kept.
        return std::string(body.constData(), std::size_t(body.size()));
    case Charset::Ascii:
        for (char c : body)
            if (static_cast<unsigned char>(c) > 127)
                return std::nullopt;
        return std::string(body.constData(), std::size_t(body.size()));
    case Charset::Latin1: {
        std::string text;
        text.reserve(std::size_t(body.size()));
        for (char ch : body) {
            auto c = static_cast<unsigned char>(ch);
            if (c < 0x80) {
                text += char(c);
            } else {
                // A Latin-1 byte is its own code point, and those from 0x80 up take two bytes in
                // UTF-8: 0xe9 becomes 0xc3 0xa9. The text can thus grow to twice the body's size,
                // and this conversion cannot fail.
                text += char(0xc0 | (c >> 6));
                text += char(0x80 | (c & 0x3f));
            }
        }
        return text;
    }
    }
    return std::nullopt;
}
