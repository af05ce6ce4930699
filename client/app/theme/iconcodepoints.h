#pragma once

#include <span>

// One icon of the embedded Material Icons font.
struct IconCodepoint {
    const char *name;
    char32_t codepoint;
};

// The icons the client uses, sorted by name. Generated at build time from
// client/app/theme/icon-names.txt and the icon font package's codepoint table.
std::span<const IconCodepoint> iconCodepoints();
