# Settings shared by every target of ours.

if(FLOWMERE_SANITIZE)
    add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all
                        -fno-omit-frame-pointer)
    add_link_options(-fsanitize=address,undefined)
endif()

# Warnings for our own code only (not for generated Qt sources or third parties). They stop the
# build only when asked (./test and CI do), so a user's build never fails on a compiler's false
# alarm.
function(flowmere_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
    if(FLOWMERE_WERROR)
        target_compile_options(${target} PRIVATE -Werror)
    endif()
endfunction()

# A library of one subsystem folder: flowmere_add_library(name SOURCES...)
function(flowmere_add_library name)
    add_library(${name} STATIC ${ARGN})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    flowmere_warnings(${name})
endfunction()
