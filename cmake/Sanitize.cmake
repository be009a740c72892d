# SPDX-License-Identifier: MIT
# -DSANITIZE=ON builds everything with AddressSanitizer and
# UndefinedBehaviorSanitizer. Nothing recovers: the first report ends the
# process with a failure, so a test that triggers one fails.
if(NOT SANITIZE)
    return()
endif()

set(_sanitize_flags -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
# ASan's interceptors check the C library's calls themselves; the fortified
# wrappers would hide those calls from them.
add_compile_options(${_sanitize_flags} -U_FORTIFY_SOURCE)
add_link_options(${_sanitize_flags})

# The runtimes' defaults, linked into every program of this build so that any
# way of starting one (CTest, test discovery, a script) reports alike. An
# object, not an archive: the runtime defines weak defaults of its own, so
# nothing would ever pull these out of an archive. Programs only: a library
# linked whole would bring in a second copy.
add_library(sanitizer_options OBJECT ${CMAKE_CURRENT_LIST_DIR}/SanitizerOptions.cpp)
target_compile_definitions(sanitizer_options PRIVATE
    LSAN_SUPPRESSIONS_FILE="${CMAKE_CURRENT_LIST_DIR}/lsan.supp")
link_libraries("$<$<STREQUAL:$<TARGET_PROPERTY:TYPE>,EXECUTABLE>:sanitizer_options>")
