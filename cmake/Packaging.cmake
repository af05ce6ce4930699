# The Debian package, made by CPack from the install rules (scripts/package). Only the program
# and its desktop files are installed: no tests, benchmarks or development tools.
# By default the package is the service's own: its maintainer an address at the service's host.
string(REGEX REPLACE "^https://([^:/]+).*$" "\\1" verdan_service_host "${VERDAN_SERVICE_BASE_URL}")
set(verdan_default_maintainer "App Verdan <app-verdan@${verdan_service_host}>")
set(VERDAN_PACKAGE_MAINTAINER "${verdan_default_maintainer}" CACHE STRING
    "Maintainer field of the Debian package: Name <e-mail>")
# Build folders configured before kept the earlier default, an address at localhost, which
# Debian's tools refuse.
if(VERDAN_PACKAGE_MAINTAINER STREQUAL "App Verdan <app-verdan@localhost>")
    set_property(CACHE VERDAN_PACKAGE_MAINTAINER PROPERTY VALUE "${verdan_default_maintainer}")
endif()

# cpack builds the targets it needs itself through scripts/package; installing must not build
# every test and tool first.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY TRUE)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME app-verdan)
set(CPACK_PACKAGE_VENDOR "App Verdan")
set(CPACK_PACKAGE_CONTACT "${VERDAN_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "desktop client of the App Verdan deployment service")
set(CPACK_PACKAGE_DESCRIPTION
    "App Verdan runs a set of web, mobile and desktop apps on one server.
This client signs in to the service and shows which apps are up, how fast
they answered and how busy the server is, opens an app's pages and asks
for redeploys. Built for the service at ${VERDAN_SERVICE_BASE_URL}.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES TRUE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION net)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${VERDAN_SERVICE_BASE_URL}/")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION TRUE)
# The libraries the program links come from dpkg-shlibdeps. QML modules are loaded by name at
# run time, so nothing finds them: these are the ones a run loads (the views' imports and
# what those import in turn; QML_IMPORT_TRACE=1 lists them), each its own package.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
string(JOIN ", " CPACK_DEBIAN_PACKAGE_DEPENDS
    qml6-module-qtqml qml6-module-qtqml-workerscript qml6-module-qtquick
    qml6-module-qtquick-controls qml6-module-qtquick-templates qml6-module-qtquick-layouts
    qml6-module-qtquick-window)
# The accessibility layer is built on Qt Quick's private classes (components/accessibility.cpp),
# which only the Qt it was built with is sure to have: libqt6core6 provides qt6-base-abi for
# exactly that; libqt6quick6 provides nothing of the kind, so it is pinned to the same upstream
# version.
math(EXPR verdan_qt_next_patch "${Qt6_VERSION_PATCH} + 1")
set(verdan_qt_next "${Qt6_VERSION_MAJOR}.${Qt6_VERSION_MINOR}.${verdan_qt_next_patch}")
string(APPEND CPACK_DEBIAN_PACKAGE_DEPENDS
    ", qt6-base-abi (= ${Qt6_VERSION})"
    ", libqt6quick6 (>= ${Qt6_VERSION}~), libqt6quick6 (<< ${verdan_qt_next}~)")
# Native windows in a Wayland session (without it Qt runs through XWayland), and a Secret
# Service to keep the sign-in's key in (without one the program signs in every time).
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland, gnome-keyring | keepassxc")

# Debian policy's documentation: a machine-readable copyright file, a changelog and a manual
# page, the last two compressed.
set(verdan_doc_dir ${CMAKE_BINARY_DIR}/debian-doc)
execute_process(COMMAND git log -1 --format=%aD
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
    OUTPUT_VARIABLE VERDAN_CHANGELOG_DATE OUTPUT_STRIP_TRAILING_WHITESPACE
    ERROR_QUIET RESULT_VARIABLE git_result)
if(NOT git_result EQUAL 0 OR VERDAN_CHANGELOG_DATE STREQUAL "")
    string(TIMESTAMP VERDAN_CHANGELOG_DATE "%a, %d %b %Y %H:%M:%S +0000" UTC)
endif()
configure_file(${PROJECT_SOURCE_DIR}/packaging/debian/changelog.in ${verdan_doc_dir}/changelog
    @ONLY)
# gzip -n: no name or time stamp inside, so equal sources give equal packages.
add_custom_command(OUTPUT ${verdan_doc_dir}/changelog.gz
    COMMAND gzip -9nc ${verdan_doc_dir}/changelog > ${verdan_doc_dir}/changelog.gz
    DEPENDS ${verdan_doc_dir}/changelog
    COMMENT "Compressing the package's changelog")
set(verdan_manual ${PROJECT_SOURCE_DIR}/packaging/debian/app-verdan.1)
add_custom_command(OUTPUT ${verdan_doc_dir}/app-verdan.1.gz
    COMMAND gzip -9nc ${verdan_manual} > ${verdan_doc_dir}/app-verdan.1.gz
    DEPENDS ${verdan_manual}
    COMMENT "Compressing the manual page")
add_custom_target(verdan_package_docs ALL
    DEPENDS ${verdan_doc_dir}/changelog.gz ${verdan_doc_dir}/app-verdan.1.gz)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/debian/copyright ${verdan_doc_dir}/changelog.gz
    DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/app-verdan)
install(FILES ${verdan_doc_dir}/app-verdan.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
include(CPack)
