# SPDX-License-Identifier: MIT
# utf8_text(OUT TEXT) sets OUT to whether TEXT is UTF-8: ASCII, or sequences
# of two to four bytes that are no overlong form, no surrogate and not above
# U+10FFFF. What CMake writes into its JSON files and a menu entry holds must
# be; a folder's name need not.
function(utf8_text out text)
    foreach(byte 01 7F 80 8F 90 9F A0 BF C2 DF E0 E1 EC ED EE EF F0 F1 F3 F4)
        math(EXPR code "0x${byte}")
        string(ASCII ${code} x${byte})
    endforeach()
    set(tail "[${x80}-${xBF}]")
    set(character "[${x01}-${x7F}]|[${xC2}-${xDF}]${tail}|${xE0}[${xA0}-${xBF}]${tail}")
    string(APPEND character "|[${xE1}-${xEC}${xEE}${xEF}]${tail}${tail}|${xED}[${x80}-${x9F}]${tail}")
    string(APPEND character "|${xF0}[${x90}-${xBF}]${tail}${tail}|[${xF1}-${xF3}]${tail}${tail}${tail}")
    string(APPEND character "|${xF4}[${x80}-${x8F}]${tail}${tail}")
    if(text MATCHES "^(${character})*$")
        set(${out} TRUE PARENT_SCOPE)
    else()
        set(${out} FALSE PARENT_SCOPE)
    endif()
endfunction()
