# Build-time settings. The program reads no command line, environment or file:
# these values are compiled in.
set(VERDAN_SERVICE_BASE_URL "https://verdan.example.com" CACHE STRING
    "Service base address: https scheme and host (and port), no trailing slash")
set(VERDAN_CODE_HOSTING_URL "https://github.com/" CACHE STRING
    "Prefix of repository pages on the code-hosting site")

if(NOT VERDAN_SERVICE_BASE_URL MATCHES "^https://[^/?#@ ]+$")
    message(FATAL_ERROR
        "VERDAN_SERVICE_BASE_URL must be https://host[:port] with no path or trailing slash, "
        "got '${VERDAN_SERVICE_BASE_URL}'")
endif()
if(NOT VERDAN_CODE_HOSTING_URL MATCHES "^https://[^/?#@ ]+/$")
    message(FATAL_ERROR
        "VERDAN_CODE_HOSTING_URL must be https://host/ , got '${VERDAN_CODE_HOSTING_URL}'")
endif()
