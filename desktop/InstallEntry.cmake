# SPDX-License-Identifier: MIT
# What the install itself runs for the menu entry, with PROGRAM_NAME and
# GAMES_INSTALL_DIR set: the program's whole path, the Exec value that starts
# it, the entry written with that value, and the checks and record around it.

# Run as a script, which has the policies of old CMake unless it sets them.
cmake_policy(VERSION 3.25)

# The prefix made whole as CMake makes it for the files it installs: against
# the folder the install runs in, and otherwise as given.
function(installed_prefix out)
    cmake_path(ABSOLUTE_PATH CMAKE_INSTALL_PREFIX OUTPUT_VARIABLE prefix)
    set(${out} "${prefix}" PARENT_SCOPE)
endfunction()

function(installed_program out)
    installed_prefix(prefix)
    set(${out} "${prefix}/${GAMES_INSTALL_DIR}/${PROGRAM_NAME}" PARENT_SCOPE)
endfunction()

# Whether TEXT can stand in a menu entry: UTF-8 with no control character
# but tab, line feed and carriage return, which the entry's escapes write.
function(entry_can_hold out text)
    foreach(code 1 8 11 12 14 31 127)
        string(ASCII ${code} c${code})
    endforeach()
    utf8_text(utf8 "${text}")
    if(utf8 AND NOT text MATCHES "[${c1}-${c8}${c11}${c12}${c14}-${c31}${c127}]")
        set(${out} TRUE PARENT_SCOPE)
    else()
        set(${out} FALSE PARENT_SCOPE)
    endif()
endfunction()

# The Exec value that starts PROGRAM and nothing else. Under /usr, as a
# distribution's package has it, the name alone: its games folder is on every
# PATH. Elsewhere the whole path, for a folder such as ~/.local/bin is on the
# PATH only from the next login on, if at all: as it stands where it holds
# nothing but letters, digits and / . _ + -, else quoted as the desktop entry
# format has it. Inside the quotes \ " ` and $ take a backslash; the value's
# own escapes then double every backslash and write a tab, line feed and
# carriage return as \t, \n and \r. Stops the install at a path that no
# entry can name for every menu.
function(menu_entry_exec out program)
    if(CMAKE_INSTALL_PREFIX STREQUAL "/usr")
        get_filename_component(name "${program}" NAME)
        set(${out} "${name}" PARENT_SCOPE)
        return()
    endif()
    entry_can_hold(text "${program}")
    if(NOT text)
        message(FATAL_ERROR "Cannot install into ${CMAKE_INSTALL_PREFIX}: a menu entry is UTF-8 text without "
                            "control characters, and the program's path ${program} is not. Choose another prefix.")
    endif()
    if(program MATCHES "%")
        # GLib looks for the program under the path as written, %% and all,
        # before it reads %% as %, and leaves out an entry it cannot find.
        message(FATAL_ERROR "Cannot install into ${CMAKE_INSTALL_PREFIX}: a menu entry writes the % of the program's "
                            "path ${program} as %%, under which GLib-based menus do not find the program, so they "
                            "would leave the game out. Choose a prefix without a %.")
    endif()
    if(program MATCHES "^[A-Za-z0-9/._+-]+$")
        set(${out} "${program}" PARENT_SCOPE)
        return()
    endif()
    set(quoted "${program}")
    foreach(special IN ITEMS "\\" "\"" "`" "$")
        string(REPLACE "${special}" "\\${special}" quoted "${quoted}")
    endforeach()
    set(exec "\"${quoted}\"")
    string(REPLACE "\\" "\\\\" exec "${exec}")
    string(REPLACE "\t" "\\t" exec "${exec}")
    string(REPLACE "\n" "\\n" exec "${exec}")
    string(REPLACE "\r" "\\r" exec "${exec}")
    set(${out} "${exec}" PARENT_SCOPE)
endfunction()

# Stops the install, before it puts anything in, at a prefix that it cannot
# serve: one with a backslash, which CMake takes for a slash when it makes
# folders, and one the menu entry cannot name.
function(check_install_prefix)
    set(target "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")
    if(target MATCHES "\\\\")
        message(FATAL_ERROR "Cannot install into ${target}: CMake takes each \\ in it for a /, and would put the "
                            "files into another folder. Choose a prefix without a backslash.")
    endif()
    installed_program(program)
    menu_entry_exec(exec "${program}")
endfunction()

# Writes the menu entry ENTRY into FOLDER, its Exec line the one for the
# installed program.
function(write_menu_entry entry folder)
    installed_program(program)
    menu_entry_exec(exec "${program}")
    file(READ "${entry}" text)
    set(line "\nExec=${PROGRAM_NAME}\n")
    string(FIND "${text}" "${line}" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "${entry} has no line Exec=${PROGRAM_NAME} for the installed program")
    endif()
    string(REPLACE "${line}" "\nExec=${exec}\n" text "${text}")
    get_filename_component(name "${entry}" NAME)
    file(WRITE "${folder}/${name}" "${text}")
endfunction()

# Records in FILE the prefix by which the uninstall reads the manifest of
# this install, or, for an install into DESTDIR, takes the record away.
function(record_install_prefix file)
    if("$ENV{DESTDIR}" STREQUAL "")
        installed_prefix(prefix)
        file(WRITE "${file}" "${prefix}")
    else()
        file(REMOVE "${file}")
    endif()
endfunction()
