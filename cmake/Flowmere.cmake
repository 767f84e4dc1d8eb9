# Settings shared by every target of ours.

# FLOWMERE_SANITIZE: OFF, ON (AddressSanitizer and UndefinedBehaviorSanitizer) or thread
# (ThreadSanitizer, which cannot share a build with the others).
if(FLOWMERE_SANITIZE STREQUAL "thread")
    add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
    add_link_options(-fsanitize=thread)
elseif(FLOWMERE_SANITIZE)
    add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all
                        -fno-omit-frame-pointer)
    add_link_options(-fsanitize=address,undefined)
endif()

# The folders of the standard-library layers. Their figures are amounts in whole cents, so a
# floating-point value may become an integer only where the code says how it is rounded.
set(FLOWMERE_STD_FOLDERS
    archive fileio model storage statement import export compare update analysis cli tools)

# The Qt defines of every target that uses Qt: no keywords (they clash with other libraries'
# names), no implicit conversions between 8-bit strings and QString or QUrl (they hide encoding
# mistakes), and no narrowing conversions of a signal's arguments in connect().
set(FLOWMERE_QT_DEFINES QT_NO_KEYWORDS QT_NO_CAST_FROM_ASCII QT_NO_CAST_TO_ASCII
    QT_NO_URL_CAST_FROM_STRING QT_NO_NARROWING_CONVERSIONS_IN_CONNECT)

# The warning set and the Qt defines of one of our targets (not of generated Qt sources or
# third parties). Call it once for every library, program, test and benchmark. Which rules
# apply follows from the target's folder (tests/FOLDER counts as FOLDER) and, for Qt, from what
# the target links, looked at once the folder's CMakeLists.txt is read. Warnings stop the build
# only when asked (./test and CI do), so a user's build never fails on a compiler's false alarm.
function(flowmere_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wnon-virtual-dtor
        -Woverloaded-virtual -Wcast-align -Wundef -Wvla -Werror=return-type)
    file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
    string(REGEX REPLACE "^tests/" "" folder "${folder}")
    string(REGEX REPLACE "/.*" "" folder "${folder}")
    if(folder IN_LIST FLOWMERE_STD_FOLDERS)
        target_compile_options(${target} PRIVATE -Wfloat-conversion)
    endif()
    # GCC 12 at -O3 (Release) inlines std::string's insert, replace and assign so deeply that it
    # warns, falsely, that their copies may overlap: at "x" + std::string, at assigning either of
    # two literals, in many places. The check stays on for every other compiler and build type.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
        target_compile_options(${target} PRIVATE $<$<CONFIG:Release>:-Wno-restrict>)
    endif()
    if(FLOWMERE_WERROR)
        target_compile_options(${target} PRIVATE -Werror)
    endif()
    cmake_language(EVAL CODE "
        cmake_language(DEFER DIRECTORY [[${CMAKE_CURRENT_SOURCE_DIR}]]
            CALL _flowmere_qt_defines [[${target}]])")
endfunction()

# A target that links Qt, or our Qt libraries, gets the Qt defines.
function(_flowmere_qt_defines target)
    get_target_property(libs ${target} LINK_LIBRARIES)
    if(libs MATCHES "(^|;)(Qt6::[A-Za-z]+|flowmere_view|flowmere_app)(;|$)")
        target_compile_definitions(${target} PRIVATE ${FLOWMERE_QT_DEFINES})
    endif()
endfunction()

# A library of one subsystem folder: flowmere_add_library(name SOURCES...)
function(flowmere_add_library name)
    add_library(${name} STATIC ${ARGN})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    flowmere_warnings(${name})
endfunction()
