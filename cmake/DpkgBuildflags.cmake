# tessaroll_buildflags(VAR OUT): what dpkg-buildflags gives a Debian package built with
# hardening=+all for VAR (CFLAGS, CXXFLAGS, CPPFLAGS, LDFLAGS), as a list, less what the build type
# or the build tree decides: optimisation, debug information and the source-path mapping.
# Usable in script mode too, so that a test can ask for the same list the build took.
find_program(DPKG_BUILDFLAGS dpkg-buildflags REQUIRED)

function(tessaroll_buildflags var out)
    execute_process(
        COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
            ${DPKG_BUILDFLAGS} --get ${var}
        OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    separate_arguments(flags UNIX_COMMAND "${flags}")
    list(FILTER flags EXCLUDE REGEX "^-(O|g|f(file|debug|macro)-prefix-map=)")
    set(${out} "${flags}" PARENT_SCOPE)
endfunction()
