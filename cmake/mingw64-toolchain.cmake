# Cross-building for x86_64 Windows with MinGW-w64 (posix thread model) on Debian 12, against
# the Windows SDK that scripts/windows-sdk unpacks (Qt 6.4.2, QCoro 0.8.0, nlohmann-json). The
# host's own Qt 6.4.2 packages provide the tools (moc, rcc, qmlcachegen, qsb, ...).
#
# The SDK is looked for in VERDAN_WINDOWS_SDK (cache or environment variable), else in
# build/windows-sdk/qt6.4.2-mingw64 of this checkout.

set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR AMD64)

set(_triple x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${_triple}-gcc-posix)
set(CMAKE_CXX_COMPILER ${_triple}-g++-posix)
set(CMAKE_RC_COMPILER ${_triple}-windres)

set(_sdk "${VERDAN_WINDOWS_SDK}")
if(NOT _sdk)
    set(_sdk "$ENV{VERDAN_WINDOWS_SDK}")
endif()
if(NOT _sdk)
    get_filename_component(_sdk "${CMAKE_CURRENT_LIST_DIR}/../build/windows-sdk/qt6.4.2-mingw64"
        ABSOLUTE)
endif()

# Everything the build needs from outside, checked at once so that a missing piece is one
# message instead of a cascade of errors from the first find_package that trips over it.
set(_missing "")
foreach(_file
        lib/cmake/Qt6/Qt6Config.cmake
        lib/cmake/Qt6Quick/Qt6QuickConfig.cmake
        lib/cmake/Qt6QuickControls2/Qt6QuickControls2Config.cmake
        lib/cmake/Qt6ShaderTools/Qt6ShaderToolsConfig.cmake
        lib/cmake/QCoro6/QCoro6Config.cmake
        share/cmake/nlohmann_json/nlohmann_jsonConfig.cmake
        bin/Qt6Core.dll
        bin/libstdc++-6.dll)
    if(NOT EXISTS "${_sdk}/${_file}")
        list(APPEND _missing "the Windows SDK's ${_file} (in ${_sdk})")
    endif()
endforeach()
find_program(_verdan_mingw_cxx ${CMAKE_CXX_COMPILER})
if(NOT _verdan_mingw_cxx)
    list(APPEND _missing "${CMAKE_CXX_COMPILER} (Debian package g++-mingw-w64-x86-64-posix)")
endif()
foreach(_tool moc rcc qmlcachegen qmltyperegistrar)
    if(NOT EXISTS "/usr/lib/qt6/libexec/${_tool}")
        list(APPEND _missing "the host's /usr/lib/qt6/libexec/${_tool} (Debian's Qt 6 dev tools)")
    endif()
endforeach()
if(_missing)
    list(JOIN _missing "\n  " _missing)
    message(FATAL_ERROR "Cannot build for Windows; missing:\n  ${_missing}\n"
        "scripts/windows-sdk unpacks the SDK and scripts/install-deps installs the rest.")
endif()
set(VERDAN_WINDOWS_SDK "${_sdk}" CACHE PATH "The unpacked qt6.4.2-mingw64 Windows SDK")
# try_compile() projects read this file again.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES VERDAN_WINDOWS_SDK)

set(CMAKE_FIND_ROOT_PATH "/usr/${_triple}" "${_sdk}")
list(APPEND CMAKE_PREFIX_PATH "${_sdk}")
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(QT_HOST_PATH "/usr" CACHE PATH "Host Qt prefix")
set(QT_HOST_PATH_CMAKE_DIR "/usr/lib/x86_64-linux-gnu/cmake" CACHE PATH "Host Qt CMake packages")

# Tests run under Wine through the project's runner (its prefix, the Qt Test log, the tests'
# TLS front and the QT_* variables that Wine leaves out).
get_filename_component(_wine_run "${CMAKE_CURRENT_LIST_DIR}/../tests/windows/wine-run" ABSOLUTE)
set(CMAKE_CROSSCOMPILING_EMULATOR "${_wine_run}" CACHE FILEPATH "Runs Windows programs")
