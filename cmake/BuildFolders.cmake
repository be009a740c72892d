# SPDX-License-Identifier: MIT
# CMake cannot build in a folder whose path holds a double quote, a ;, a |, a
# line break, a #, a < or a >, a [ or ] without its match, or bytes that are
# not UTF-8: its own compiler checks, custom commands, lists or JSON files
# fail there, with errors that name no cause. Say so before they run. (A \
# CMake reads as a / before this.)
include("${CMAKE_CURRENT_LIST_DIR}/Utf8.cmake")
foreach(folder IN ITEMS CMAKE_SOURCE_DIR CMAKE_BINARY_DIR)
    string(REGEX REPLACE "[^[]" "" opening "${${folder}}")
    string(REGEX REPLACE "[^]]" "" closing "${${folder}}")
    string(LENGTH "${opening}" opening)
    string(LENGTH "${closing}" closing)
    utf8_text(utf8 "${${folder}}")
    if(${folder} MATCHES "[\";|\r\n#<>]" OR NOT opening EQUAL closing OR NOT utf8)
        message(FATAL_ERROR "Cannot build in ${${folder}}: CMake fails in a folder whose path holds a \", a ;, a |, "
                            "a line break, a #, a < or a >, a [ or ] without its match, or bytes that are not UTF-8. "
                            "Move or rename the folder.")
    endif()
endforeach()
