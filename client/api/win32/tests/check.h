/*
 * Counts passed and failed checks, prints failures as they happen and turns the totals into an
 * exit code. The macros capture the expression's text, file and line and pass them to record,
 * either directly or through equal, which adds both values as printed by describe. A failed check
 * does not end the test, so later rows still run. The counters and the case name are plain
 * globals, so checks have to stay on one thread.
 */
#pragma once

// A tiny check harness: the layer is plain C++ and has to run under Wine without Qt.

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace check {

// Being inline, these are one object across all source files, which lets the summary in main count
// checks made elsewhere.
inline int passed = 0;
inline int failed = 0;
inline std::string currentCase;

// Names the table row that following failures belong to.
class Case {
public:
    // The old name is saved before the new one replaces it, so nested cases fall back to the outer
    // name. Needs a named local variable: an unnamed temporary would restore the old name at once.
    explicit Case(std::string name) : previous_(currentCase) { currentCase = std::move(name); }
    ~Case() { currentCase = previous_; }
    Case(const Case &) = delete;
    Case &operator=(const Case &) = delete;

private:
    std::string previous_;
};

// Printable form with everything outside printable ASCII escaped.
inline std::string describe(const std::wstring &text) {
    std::string out = "\"";
    for (wchar_t c : text) {
        const auto u = static_cast<unsigned long>(c);
        if (u >= 0x20 && u < 0x7F) {
            out += static_cast<char>(u);
        } else {
            // A 32-bit value takes at most 3 + 8 + 1 characters plus the terminator, 13 in all.
            char escaped[16];
            std::snprintf(escaped, sizeof escaped, "\\u{%lx}", u);
            out += escaped;
        }
    }
    return out + "\"";
}
// Keeps a missing value apart from an empty one, which prints as a pair of quotes.
inline std::string describe(const std::optional<std::wstring> &text) {
    return text ? describe(*text) : "(missing)";
}
inline std::string describe(const std::filesystem::path &path) {
    return describe(path.wstring());
}
// Prints only the size, so two different buffers of equal length read the same in a failure
// message.
inline std::string describe(const std::vector<unsigned char> &bytes) {
    return std::to_string(bytes.size()) + " bytes";
}
// A bare wide literal would land here too, because pointer to bool beats a conversion to
// std::wstring; wrap it in a std::wstring first.
inline std::string describe(bool value) {
    return value ? "true" : "false";
}

inline void record(bool ok, const std::string &what, const char *file, int line,
                   const std::string &detail = {}) {
    if (ok) {
        ++passed;
        return;
    }
    ++failed;
    // The joined case name is a temporary that lives until the end of this statement, so its
    // c_str() stays valid for the call.
    std::printf("FAIL %s:%d%s%s: %s%s%s\n", file, line, currentCase.empty() ? "" : " [",
                currentCase.empty() ? "" : (currentCase + "]").c_str(), what.c_str(),
                detail.empty() ? "" : "\n    ", detail.c_str());
}

// Both types need a describe overload, though the texts are built only when the comparison fails.
template <typename A, typename E>
void equal(const A &actual, const E &expected, const char *what, const char *file, int line) {
    const bool ok = actual == expected;
    record(ok, what, file, line,
           ok ? std::string() : "got " + describe(actual) + ", expected " + describe(expected));
}

inline int summary() {
    std::printf("%d passed, %d failed\n", passed, failed);
    return failed == 0 ? 0 : 1;
}

} // namespace check

#define CHECK(condition) ::check::record((condition), #condition, __FILE__, __LINE__)
// Each argument is evaluated once. Commas inside parentheses are fine, but one inside bare braces
// would split the argument.
#define CHECK_EQUAL(actual, expected)                                                              \
    ::check::equal((actual), (expected), #actual, __FILE__, __LINE__)
// Runs the statement and checks that it throws windowscredentials::Error of the given kind.
#define CHECK_THROWS_KIND(statement, errorKind)                                                    \
    do {                                                                                           \
        std::string outcome = "nothing thrown";                                                    \
        bool ok = false;                                                                           \
        try {                                                                                      \
            statement;                                                                             \
        } catch (const windowscredentials::Error &error) {                                         \
            ok = error.kind == (errorKind);                                                        \
            outcome = std::string("Error of another kind: ") + error.what();                       \
        } catch (const std::exception &error) {                                                    \
            outcome = std::string("other exception: ") + error.what();                             \
        }                                                                                          \
        ::check::record(ok, #statement " throws " #errorKind, __FILE__, __LINE__,                  \
                        ok ? std::string() : outcome);                                             \
    } while (false)
