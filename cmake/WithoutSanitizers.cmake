# The picture helpers run under an address-space limit far below what AddressSanitizer reserves:
# the sanitized test build builds them, and what runs as one, without the sanitizers.

# The folder this is called from, and the folders below it.
function(tessaroll_folder_without_sanitizers)
    if(TESSAROLL_SANITIZE)
        foreach(property COMPILE_OPTIONS LINK_OPTIONS)
            get_directory_property(opts ${property})
            list(FILTER opts EXCLUDE REGEX "sanitize")
            set_directory_properties(PROPERTIES ${property} "${opts}")
        endforeach()
    endif()
endfunction()

# Targets made in another folder, which took that folder's options.
function(tessaroll_targets_without_sanitizers)
    if(TESSAROLL_SANITIZE)
        foreach(target ${ARGN})
            foreach(property COMPILE_OPTIONS LINK_OPTIONS)
                get_target_property(opts ${target} ${property})
                if(opts)
                    list(FILTER opts EXCLUDE REGEX "sanitize")
                    set_target_properties(${target} PROPERTIES ${property} "${opts}")
                endif()
            endforeach()
        endforeach()
    endif()
endfunction()
