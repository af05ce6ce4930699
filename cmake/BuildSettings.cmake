# Build-time settings. The program reads no command line, environment or file:
# these values are compiled in.
set(VERDAN_SERVICE_BASE_URL "https://verdan.example.com" CACHE STRING
    "Service base address: https scheme and host (and port), no trailing slash")
set(VERDAN_CODE_HOSTING_URL "https://github.com/" CACHE STRING
    "Prefix of repository pages on the code-hosting site")
# One reverse-DNS id names the desktop entry, the icon, the AppStream data and the window.
set(VERDAN_APP_ID "com.appverdan.AppVerdan")

if(NOT VERDAN_SERVICE_BASE_URL MATCHES "^https://[^/?#@ ]+$")
    message(FATAL_ERROR
        "VERDAN_SERVICE_BASE_URL must be https://host[:port] with no path or trailing slash, "
        "got '${VERDAN_SERVICE_BASE_URL}'")
endif()
if(NOT VERDAN_CODE_HOSTING_URL MATCHES "^https://[^/?#@ ]+/$")
    message(FATAL_ERROR
        "VERDAN_CODE_HOSTING_URL must be https://host/ , got '${VERDAN_CODE_HOSTING_URL}'")
endif()

# An extra trust anchor (PEM file) embedded at build time, for an operator behind a private CA
# and for the demo build against the development service. Empty: only the platform's store.
set(VERDAN_EXTRA_TRUST_ANCHOR "" CACHE FILEPATH "PEM file of an extra CA certificate to trust")
set(VERDAN_EXTRA_TRUST_ANCHOR_PEM "")
if(VERDAN_EXTRA_TRUST_ANCHOR)
    if(NOT EXISTS "${VERDAN_EXTRA_TRUST_ANCHOR}")
        message(FATAL_ERROR "VERDAN_EXTRA_TRUST_ANCHOR: no file at ${VERDAN_EXTRA_TRUST_ANCHOR}")
    endif()
    file(READ "${VERDAN_EXTRA_TRUST_ANCHOR}" VERDAN_EXTRA_TRUST_ANCHOR_PEM)
    if(NOT VERDAN_EXTRA_TRUST_ANCHOR_PEM MATCHES "-----BEGIN CERTIFICATE-----")
        message(FATAL_ERROR "VERDAN_EXTRA_TRUST_ANCHOR is not a PEM certificate")
    endif()
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${VERDAN_EXTRA_TRUST_ANCHOR}")
endif()
