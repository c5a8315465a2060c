# Run at install time after CMake's own strip (CPACK_STRIP_FILES): takes out of the installed
# programs the compiler's notes that strip keeps and nothing reads, as Debian's dh_strip does.
# PROGRAM_DIRS: the folders of programs, relative to the install prefix; STRIP: the strip tool.
if(NOT CMAKE_INSTALL_DO_STRIP)
    return()
endif()
foreach(dir ${PROGRAM_DIRS})
    file(GLOB programs LIST_DIRECTORIES false "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/${dir}/*")
    foreach(program ${programs})
        if(NOT IS_SYMLINK "${program}")
            execute_process(
                COMMAND ${STRIP} --remove-section=.comment --remove-section=.note "${program}"
                COMMAND_ERROR_IS_FATAL ANY)
        endif()
    endforeach()
endforeach()
