# SPDX-License-Identifier: MIT
# Removes what the last install from a build folder put in:
#   cmake -DBUILD_DIR=FOLDER -DPROGRAM_NAME=NAME -P Uninstall.cmake
# The files are those of the folder's install_manifest.txt. CMake writes it
# one file a line, and every ; in a file's path as a line break too, so it is
# read by the prefix the install recorded beside it (install_prefix.txt):
# each entry is that prefix, then a path below it that the build names, with
# no ; or line break of its own. Nothing is removed unless every entry reads
# so. Of the folders, only the program's own go, once empty: others may be
# shared, and ~/.local/bin, for one, is on the PATH only while it exists.
# Run as a script, which has the policies of old CMake unless it sets them.
cmake_policy(VERSION 3.25)
set(manifest "${BUILD_DIR}/install_manifest.txt")
set(record "${BUILD_DIR}/install_prefix.txt")
if(NOT EXISTS "${manifest}" OR NOT EXISTS "${record}")
    message(FATAL_ERROR "Nothing to uninstall: no install from ${BUILD_DIR} is on record (an install into DESTDIR, "
                        "a package's staging folder, records none)")
endif()
file(READ "${record}" prefix)
file(READ "${manifest}" listed)
string(REPLACE ";" "\n" start "${prefix}/")
string(LENGTH "${start}" start_length)

set(relatives)
while(NOT listed STREQUAL "")
    string(SUBSTRING "${listed}" 0 ${start_length} head)
    if(NOT head STREQUAL start)
        message(FATAL_ERROR "${manifest} lists a file outside ${prefix}, the prefix on record: nothing removed")
    endif()
    string(SUBSTRING "${listed}" ${start_length} -1 listed)
    string(FIND "${listed}" "\n" end)
    if(end EQUAL -1)
        set(relative "${listed}")
        set(listed "")
    else()
        string(SUBSTRING "${listed}" 0 ${end} relative)
        math(EXPR end "${end} + 1")
        string(SUBSTRING "${listed}" ${end} -1 listed)
    endif()
    if(relative MATCHES "^$|^/|(^|/)\\.\\.?(/|$)")
        message(FATAL_ERROR "${manifest} lists \"${relative}\" below ${prefix}: nothing removed")
    endif()
    list(APPEND relatives "${relative}")
endwhile()

set(folders)
foreach(relative IN LISTS relatives)
    set(file "${prefix}/${relative}")
    if(EXISTS "${file}" OR IS_SYMLINK "${file}")
        message(STATUS "Removing ${file}")
        file(REMOVE "${file}")
    endif()
    get_filename_component(folder "${relative}" DIRECTORY)
    get_filename_component(name "${folder}" NAME)
    if(name STREQUAL PROGRAM_NAME)
        list(APPEND folders "${folder}")
    endif()
endforeach()
list(REMOVE_DUPLICATES folders)
foreach(folder IN LISTS folders)
    # rmdir removes a folder only when it is empty, and reads no pattern
    # into its name.
    execute_process(COMMAND rmdir "${prefix}/${folder}" RESULT_VARIABLE kept ERROR_QUIET)
    if(kept)
        message(STATUS "Keeping ${prefix}/${folder}: it holds files the install did not put in")
    else()
        message(STATUS "Removing ${prefix}/${folder}")
    endif()
endforeach()
