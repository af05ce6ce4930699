/*
 * Runs cleanName and chooseSubfolder over tables of inputs and expected results. The rows pin down
 * the order of cleanName's steps: replace forbidden characters, trim white space, trim dots, cut
 * to 255 UTF-16 units, and report an empty result as missing. Swapping or repeating a step makes
 * the mixed rows fail.
 */
#include "names_tests.h"

#include "check.h"
#include "windowscredentialfile.h"

#include <string>

using windowscredentials::chooseSubfolder;
using windowscredentials::cleanName;

namespace {

struct NameCase {
    const char *name;
    std::wstring raw;
    // No value means the name counts as missing, which is not equal to an empty string.
    std::optional<std::wstring> cleaned;
};

void cleanNameTable() {
    const std::wstring x254(254, L'x');
    const std::wstring x255(255, L'x');
    // Each trim runs once: "a. ." has no white space at its end, loses the last dot and keeps the
    // space before it. The cut comes last, so 254 x's plus ". y" end in a dot at unit 255. The
    // emoji takes two units: after 253 it fits exactly, while after 254 it would reach 256 and is
    // dropped whole, leaving 254.
    const NameCase cases[] = {
        {"ordinary name kept", L"App Verdan (beta) #1 & co", L"App Verdan (beta) #1 & co"},
        {"non-ASCII kept", L"\u00dcn\u00efc\u00f8d\u00e9 \u2713",
         L"\u00dcn\u00efc\u00f8d\u00e9 \u2713"},
        {"all forbidden characters", L"a<>:\"/\\|?*b", L"a_________b"},
        {"forbidden at the end is replaced, not trimmed", L"name?", L"name_"},
        {"trailing spaces", L"name   ", L"name"},
        {"trailing tabs and spaces", L"name\t \t", L"name"},
        {"trailing line breaks", L"name\r\n", L"name"},
        {"trailing non-breaking and ideographic space", L"name\u00a0\u3000", L"name"},
        {"leading and inner white space kept", L"  my  name", L"  my  name"},
        {"trailing dots", L"name...", L"name"},
        {"leading and inner dots kept", L".my.name", L".my.name"},
        {"dot then space: space goes, then the dot", L"name. ", L"name"},
        {"space then dot: only the dot goes", L"name .", L"name "},
        {"dots and spaces mixed", L"a. .", L"a. "},
        {"dots and white space mixed", L"name.. \t", L"name"},
        {"white space trimmed only once", L"name . .", L"name . "},
        {"tab before a dot stays", L"\t.", L"\t"},
        {"colon before a dot", L"name:.", L"name_"},
        {"empty", L"", std::nullopt},
        {"only spaces", L"   ", std::nullopt},
        {"only dots", L"...", std::nullopt},
        {"dot and space", L". ", std::nullopt},
        {"exactly 255 kept", x255, x255},
        {"256 cut to 255", x255 + L"y", x255},
        {"300 cut to 255", std::wstring(300, L'x'), x255},
        {"cut after trimming", x254 + L"ab  ", x254 + L"a"},
        {"cut may leave a dot", x254 + L". y", x254 + L"."},
        {"pair that fits", std::wstring(253, L'x') + L"\U0001F600",
         std::wstring(253, L'x') + L"\U0001F600"},
        {"pair not split at the limit", x254 + L"\U0001F600", x254},
    };
    for (const auto &c : cases) {
        check::Case row(std::string("cleanName: ") + c.name);
        CHECK_EQUAL(cleanName(c.raw), c.cleaned);
    }

    // Each forbidden character on its own.
    for (wchar_t forbidden : std::wstring(L"<>:\"/\\|?*")) {
        check::Case row("cleanName: forbidden " + check::describe(std::wstring(1, forbidden)));
        // The std::wstring around the first literal matters: adding a wchar_t to a bare literal
        // would move a pointer instead of joining text.
        CHECK_EQUAL(cleanName(std::wstring(L"a") + forbidden + L"b"),
                    std::optional<std::wstring>(L"a_b"));
    }
}

struct SubfolderCase {
    const char *name;
    std::optional<std::wstring> company;
    std::optional<std::wstring> product;
    // A relative path; the third argument of the call below, "program", stands in for the
    // executable's stem.
    std::filesystem::path expected;
};

void subfolderTable() {
    // The product decides: without it the company is ignored and the stem is used, so "Acme" alone
    // gives "program", not "Acme/program".
    const SubfolderCase cases[] = {
        {"company and product", L"Acme", L"Tool", std::filesystem::path(L"Acme") / L"Tool"},
        {"product only", std::nullopt, L"Tool", L"Tool"},
        {"company only uses the executable", L"Acme", std::nullopt, L"program"},
        {"no names uses the executable", std::nullopt, std::nullopt, L"program"},
    };
    for (const auto &c : cases) {
        check::Case row(std::string("chooseSubfolder: ") + c.name);
        CHECK_EQUAL(chooseSubfolder(c.company, c.product, L"program"), c.expected);
    }
}

} // namespace

void runNameTests() {
    cleanNameTable();
    subfolderTable();
}
