# SPDX-License-Identifier: MIT
# cmake_literal(OUT VALUE) sets OUT to VALUE written as CMake code that reads
# back as VALUE exactly: a bracket argument, which takes no escape, variable
# or list separator, with as many = as keep VALUE's own brackets from ending
# it. For install(CODE), which runs its text as code: a folder may hold a
# space, a quote, a $ or a ;.
function(cmake_literal out value)
    set(equals "")
    string(FIND "${value}]" "]]" at)
    while(NOT at EQUAL -1)
        string(APPEND equals "=")
        string(FIND "${value}]" "]${equals}]" at)
    endwhile()
    # CMake drops a line break that follows the opening bracket, so that one
    # of the value's own stays.
    set(${out} "[${equals}[\n${value}]${equals}]" PARENT_SCOPE)
endfunction()
