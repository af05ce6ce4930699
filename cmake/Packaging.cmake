# The Debian package, made by CPack from the install rules (scripts/package). Only the program
# and its desktop files are installed: no tests, benchmarks or development tools.
set(VERDAN_PACKAGE_MAINTAINER "App Verdan <app-verdan@localhost>" CACHE STRING
    "Maintainer field of the Debian package: Name <e-mail>")

# cpack builds the targets it needs itself through scripts/package; installing must not build
# every test and tool first.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY TRUE)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME app-verdan)
set(CPACK_PACKAGE_VENDOR "App Verdan")
set(CPACK_PACKAGE_CONTACT "${VERDAN_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "desktop client of the App Verdan deployment service")
set(CPACK_PACKAGE_DESCRIPTION
    "App Verdan runs a set of web, mobile and desktop apps on one server. This client signs in
to the service and shows which apps are up, how fast they answered and how busy the server
is, opens an app's pages and asks for redeploys. Built for the service at
${VERDAN_SERVICE_BASE_URL}.")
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
# Native windows in a Wayland session; without it Qt runs through XWayland.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland")
include(CPack)
