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
    # GCC 12 at -O3 (Release) inlines std::string's insert, replace and assign so deeply that it
    # warns, falsely, that their copies may overlap: at "x" + std::string, at assigning either of
    # two literals, in many places. The check stays on for every other compiler and build type.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
        target_compile_options(${target} PRIVATE $<$<CONFIG:Release>:-Wno-restrict>)
    endif()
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
