/*
 * Runs the portable tests everywhere and two further groups on Windows, returning the summary's
 * exit code.
 */
#include "check.h"
#include "names_tests.h"

#ifdef _WIN32
#include "dpapi_tests.h"
#include "path_tests.h"
#endif

int main() {
    runNameTests();
#ifdef _WIN32
    runDpapiTests();
    runResourcePathTests();
#endif
    return check::summary();
}
