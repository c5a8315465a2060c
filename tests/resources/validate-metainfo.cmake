# Validates the AppStream metainfo: any error, warning or info fails, but one. The file names its
# developer with <developer>, which AppStream 1.0 (Debian 13) asks for in place of the deprecated
# <developer_name>; AppStream 0.16 (Debian 12) does not know that tag yet and says so as an info.
# That info, and only on a validator before 1.0, is expected.
execute_process(COMMAND ${APPSTREAMCLI} --version OUTPUT_VARIABLE version)
string(REGEX MATCH "([0-9]+)\\.([0-9]+)" _ "${version}")
set(expected "")
if(CMAKE_MATCH_1 EQUAL 0)
    set(expected "I: [^ ]+: unknown-tag developer$")
endif()

execute_process(COMMAND ${APPSTREAMCLI} validate --no-net --no-color ${FILE}
    OUTPUT_VARIABLE out ERROR_VARIABLE out RESULT_VARIABLE status)
message("${out}")
string(REPLACE "\n" ";" lines "${out}")
foreach(line IN LISTS lines)
    if(line MATCHES "^[EWI]: " AND NOT (expected AND line MATCHES "${expected}"))
        message(FATAL_ERROR "unexpected: ${line}")
    endif()
endforeach()
if(NOT status EQUAL 0)
    message(FATAL_ERROR "appstreamcli validate failed (${status})")
endif()
