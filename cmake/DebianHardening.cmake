# Debian's hardening flags, as dpkg-buildflags gives them to a package built with hardening=+all
# on the release we build on (stack protector, _FORTIFY_SOURCE, full RELRO with BIND_NOW, and on
# newer releases stack-clash and control-flow protection), for every target of every build.
# Asked at configure time rather than copied here, so each release's own list is the one used.
include(DpkgBuildflags)

tessaroll_buildflags(CFLAGS hardening_cflags)
tessaroll_buildflags(CXXFLAGS hardening_cxxflags)
tessaroll_buildflags(CPPFLAGS hardening_cppflags)
tessaroll_buildflags(LDFLAGS hardening_ldflags)

# _FORTIFY_SOURCE needs optimisation (glibc warns without it), and under the sanitizers its
# checked __*_chk copies go around the interceptors AddressSanitizer checks each access in.
set(hardening_fortify ${hardening_cppflags})
list(FILTER hardening_fortify INCLUDE REGEX "^-D_FORTIFY_SOURCE")
list(FILTER hardening_cppflags EXCLUDE REGEX "^-[DU]_FORTIFY_SOURCE")
if(TESSAROLL_SANITIZE OR TESSAROLL_BUILD_FUZZ)
    set(hardening_fortify "")
endif()

add_compile_options(
    "$<$<COMPILE_LANGUAGE:C>:${hardening_cflags}>"
    "$<$<COMPILE_LANGUAGE:CXX>:${hardening_cxxflags}>"
    ${hardening_cppflags})
if(hardening_fortify)
    add_compile_options("$<$<NOT:$<CONFIG:Debug>>:${hardening_fortify}>")
endif()
add_link_options(${hardening_ldflags})
list(JOIN hardening_cxxflags " " shown)
foreach(list hardening_cppflags hardening_fortify hardening_ldflags)
    list(JOIN ${list} " " more)
    string(APPEND shown " " ${more})
endforeach()
message(STATUS "Hardening:${shown}")
