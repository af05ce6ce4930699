/*
 * Adds the newline, writes UTF-8 whatever the locale, and flushes after each line.
 */
#include "console.h"

#include <cstdio>

void printLine(const QString &line) {
    std::fputs(qUtf8Printable(line + u'\n'), stdout);
    std::fflush(stdout);
}

void printError(const QString &line) {
    std::fputs(qUtf8Printable(line + u'\n'), stderr);
    std::fflush(stderr);
}
