# Fonts built into the client's resources from Debian packages: Roboto for text and the Material
# Icons font for icons, whole files as the packages ship them. Icons are drawn by codepoint; the
# codepoints of the names the client uses are looked up here in the icon package's table, so a
# name the installed font does not have stops the configure step.

set(VERDAN_ICON_FONT
    "/usr/share/fonts/truetype/material-design-icons-iconfont/MaterialIcons-Regular.ttf"
    CACHE FILEPATH "Material Icons font (Debian package fonts-material-design-icons-iconfont)")
set(VERDAN_ICON_CODEPOINTS
    "/usr/share/fonts-material-design-icons-iconfont/scss/_variables.scss"
    CACHE FILEPATH
    "Icon name to codepoint table (Debian package fonts-material-design-icons-iconfont)")
set(VERDAN_ROBOTO_DIR "/usr/share/fonts/truetype/roboto/unhinted/RobotoTTF"
    CACHE PATH "Folder of the Roboto-*.ttf files (Debian package fonts-roboto-unhinted)")

# The weights the interface uses. Roboto has no 600: Qt matches that to Medium or Bold.
set(VERDAN_ROBOTO_STYLES Regular Medium Bold)

function(_verdan_require_file path what package variable)
    if(NOT EXISTS "${path}")
        message(FATAL_ERROR "${what} not found at ${path}.\n"
            "Install the Debian package ${package} (scripts/install-deps does), or set "
            "${variable} to where it is.")
    endif()
endfunction()

# verdan_embed_fonts(<target> ICON_NAMES <file> CODEPOINTS_SOURCE <generated .cpp>)
# Copies the fonts into the build tree, adds them to <target>'s resources under :/fonts/ and
# writes the name -> codepoint table of the names listed in ICON_NAMES (one a line, # comments).
function(verdan_embed_fonts target)
    cmake_parse_arguments(ARG "" "ICON_NAMES;CODEPOINTS_SOURCE" "" ${ARGN})

    _verdan_require_file("${VERDAN_ICON_FONT}" "The Material Icons font"
        fonts-material-design-icons-iconfont VERDAN_ICON_FONT)
    _verdan_require_file("${VERDAN_ICON_CODEPOINTS}" "The Material Icons codepoint table"
        fonts-material-design-icons-iconfont VERDAN_ICON_CODEPOINTS)
    set(fonts "${VERDAN_ICON_FONT}")
    foreach(style IN LISTS VERDAN_ROBOTO_STYLES)
        set(font "${VERDAN_ROBOTO_DIR}/Roboto-${style}.ttf")
        _verdan_require_file("${font}" "Roboto ${style}" fonts-roboto-unhinted VERDAN_ROBOTO_DIR)
        list(APPEND fonts "${font}")
    endforeach()

    # Copied when the build runs, so that a package update reaches the next build.
    set(font_dir "${CMAKE_CURRENT_BINARY_DIR}/fonts")
    file(MAKE_DIRECTORY "${font_dir}")
    set(copies "")
    foreach(font IN LISTS fonts)
        get_filename_component(name "${font}" NAME)
        add_custom_command(OUTPUT "${font_dir}/${name}"
            COMMAND "${CMAKE_COMMAND}" -E copy "${font}" "${font_dir}/${name}"
            DEPENDS "${font}"
            COMMENT "Copying font ${name}"
            VERBATIM)
        list(APPEND copies "${font_dir}/${name}")
    endforeach()
    qt_add_resources(${target} verdan_fonts PREFIX "/fonts" BASE "${font_dir}" FILES ${copies})

    # The package's table has lines like `	"grid_view": e9b0,`.
    file(STRINGS "${VERDAN_ICON_CODEPOINTS}" table REGEX "^[ \t]*\"[a-z0-9_]+\": *[0-9a-fA-F]+")
    foreach(line IN LISTS table)
        string(REGEX MATCH "\"([a-z0-9_]+)\": *([0-9a-fA-F]+)" _ "${line}")
        set(codepoint_${CMAKE_MATCH_1} "${CMAKE_MATCH_2}")
    endforeach()

    file(STRINGS "${ARG_ICON_NAMES}" lines)
    set(names "")
    foreach(line IN LISTS lines)
        string(REGEX REPLACE "#.*" "" line "${line}")
        string(STRIP "${line}" line)
        if(NOT line STREQUAL "")
            list(APPEND names "${line}")
        endif()
    endforeach()
    list(REMOVE_DUPLICATES names)
    # Sorted by byte value, the order the lookup's binary search expects.
    list(SORT names COMPARE STRING CASE SENSITIVE)

    set(missing "")
    set(VERDAN_ICON_ENTRIES "")
    foreach(name IN LISTS names)
        if(NOT DEFINED codepoint_${name})
            list(APPEND missing "${name}")
        else()
            string(APPEND VERDAN_ICON_ENTRIES "    {\"${name}\", 0x${codepoint_${name}}},\n")
        endif()
    endforeach()
    if(missing)
        list(JOIN missing ", " missing)
        message(FATAL_ERROR "Icon names in ${ARG_ICON_NAMES} that the Material Icons font does not "
            "have: ${missing}.\nUse the names listed in ${VERDAN_ICON_CODEPOINTS} (Debian package "
            "fonts-material-design-icons-iconfont).")
    endif()

    configure_file("${PROJECT_SOURCE_DIR}/cmake/iconcodepoints.cpp.in" "${ARG_CODEPOINTS_SOURCE}"
        @ONLY)
    target_sources(${target} PRIVATE "${ARG_CODEPOINTS_SOURCE}")
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
        "${ARG_ICON_NAMES}" "${VERDAN_ICON_CODEPOINTS}")
endfunction()
