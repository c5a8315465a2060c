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
