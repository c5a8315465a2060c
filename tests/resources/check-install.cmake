# Installs the desktop and sample components into a scratch prefix and checks each file landed
# unchanged, the icon sizes, and that the desktop entry starts the game where the samples are.
file(REMOVE_RECURSE ${PREFIX})
foreach(component desktop samples)
    execute_process(
        COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX} --component ${component}
        RESULT_VARIABLE result)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "cmake --install --component ${component} failed: ${result}")
    endif()
endforeach()

set(expected
    "${CONFIGURED_DIR}|io.github.tessaroll.Tessaroll.desktop|${DATADIR}/applications"
    "${SOURCE_DIR}|io.github.tessaroll.Tessaroll.metainfo.xml|${DATADIR}/metainfo"
    "${SOURCE_DIR}|tessaroll.svg|${DATADIR}/icons/hicolor/scalable/apps")
foreach(entry ${expected})
    string(REPLACE "|" ";" parts "${entry}")
    list(GET parts 0 from)
    list(GET parts 1 name)
    list(GET parts 2 dir)
    set(installed ${PREFIX}/${dir}/${name})
    if(NOT EXISTS ${installed})
        message(FATAL_ERROR "not installed: ${installed}")
    endif()
    execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${from}/${name} ${installed}
        RESULT_VARIABLE differs)
    if(differs)
        message(FATAL_ERROR "installed copy differs from ${from}/${name}: ${installed}")
    endif()
    message(STATUS "ok: ${installed}")
endforeach()

# The installed files must name each other: the desktop entry its icon, the metainfo its
# desktop entry.
set(applications ${PREFIX}/${DATADIR}/applications)
set(desktop ${applications}/io.github.tessaroll.Tessaroll.desktop)
file(STRINGS ${desktop} icon_line REGEX "^Icon=")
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

# Every fixed size is a PNG of that size: width and height are the IHDR's first two words.
foreach(size 16 32 48 64 128 256)
    set(png ${PREFIX}/${DATADIR}/icons/hicolor/${size}x${size}/apps/${icon}.png)
    if(NOT EXISTS ${png})
        message(FATAL_ERROR "not installed: ${png}")
    endif()
    file(READ ${png} header LIMIT 24 HEX)
    math(EXPR want "${size}" OUTPUT_FORMAT HEXADECIMAL)
    string(REGEX REPLACE "^0x" "" want "${want}")
    string(LENGTH "${want}" digits)
    math(EXPR pad "8 - ${digits}")
    string(REPEAT "0" ${pad} zeros)
    set(want "${zeros}${want}")
    if(NOT header MATCHES "^89504e470d0a1a0a0000000d49484452${want}${want}$")
        message(FATAL_ERROR "${png} is not a ${size} x ${size} PNG: ${header}")
    endif()
endforeach()
message(STATUS "ok: hicolor PNGs at 16 to 256")

# The entry starts the game in its data folder; the samples must be in its "images" there.
file(STRINGS ${desktop} path_line REGEX "^Path=")
string(REGEX REPLACE "^Path=" "" path "${path_line}")
string(FIND "${path}" "${INSTALL_PREFIX}/" at)
if(NOT at EQUAL 0)
    message(FATAL_ERROR "Path='${path}' is not below the install prefix ${INSTALL_PREFIX}")
endif()
string(LENGTH "${INSTALL_PREFIX}" length)
string(SUBSTRING "${path}" ${length} -1 below)
file(GLOB samples RELATIVE ${IMAGES_DIR} ${IMAGES_DIR}/*.jpg ${IMAGES_DIR}/*.bmp
    ${IMAGES_DIR}/*.png ${IMAGES_DIR}/*.ico ${IMAGES_DIR}/*.emf ${IMAGES_DIR}/*.wmf)
list(LENGTH samples count)
if(count EQUAL 0)
    message(FATAL_ERROR "no sample pictures in ${IMAGES_DIR}")
endif()
foreach(sample ${samples})
    execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${IMAGES_DIR}/${sample}
        ${PREFIX}${below}/images/${sample} RESULT_VARIABLE differs)
    if(differs)
        message(FATAL_ERROR "sample ${sample} is not installed in ${PREFIX}${below}/images")
    endif()
endforeach()
message(STATUS "ok: ${count} samples in Path=${path}/images")
