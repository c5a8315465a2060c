# Installs the desktop component into a scratch prefix and checks each file landed unchanged.
file(REMOVE_RECURSE ${PREFIX})
execute_process(
    COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX} --component desktop
    RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "cmake --install failed: ${result}")
endif()

set(expected
    "io.github.tessaroll.Tessaroll.desktop|${DATADIR}/applications"
    "io.github.tessaroll.Tessaroll.metainfo.xml|${DATADIR}/metainfo"
    "tessaroll.svg|${DATADIR}/icons/hicolor/scalable/apps")
foreach(entry ${expected})
    string(REPLACE "|" ";" parts "${entry}")
    list(GET parts 0 name)
    list(GET parts 1 dir)
    set(installed ${PREFIX}/${dir}/${name})
    if(NOT EXISTS ${installed})
        message(FATAL_ERROR "not installed: ${installed}")
    endif()
    execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${SOURCE_DIR}/${name} ${installed}
        RESULT_VARIABLE differs)
    if(differs)
        message(FATAL_ERROR "installed copy differs from the source: ${installed}")
    endif()
    message(STATUS "ok: ${installed}")
endforeach()

# The installed files must name each other: the desktop entry its icon, the metainfo its
# desktop entry.
set(applications ${PREFIX}/${DATADIR}/applications)
file(STRINGS ${applications}/io.github.tessaroll.Tessaroll.desktop icon_line REGEX "^Icon=")
string(REGEX REPLACE "^Icon=" "" icon "${icon_line}")
if(NOT EXISTS ${PREFIX}/${DATADIR}/icons/hicolor/scalable/apps/${icon}.svg)
    message(FATAL_ERROR "the desktop entry names icon '${icon}', which is not installed")
endif()
file(READ ${PREFIX}/${DATADIR}/metainfo/io.github.tessaroll.Tessaroll.metainfo.xml metainfo)
string(REGEX MATCH "<launchable type=\"desktop-id\">([^<]*)</launchable>" _ "${metainfo}")
if(NOT CMAKE_MATCH_1 OR NOT EXISTS ${applications}/${CMAKE_MATCH_1})
    message(FATAL_ERROR "the metainfo launches '${CMAKE_MATCH_1}', which is not installed")
endif()
message(STATUS "ok: icon '${icon}' and launchable '${CMAKE_MATCH_1}' are installed")
