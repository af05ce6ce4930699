#pragma once

#include <QString>

// Lines for the operator on standard output, flushed at once so that a parent process reading
// the pipe sees them as they happen.
void printLine(const QString &line);

// The same on standard error.
void printError(const QString &line);
