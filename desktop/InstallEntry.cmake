# SPDX-License-Identifier: MIT
# Writes the menu entry ENTRY into INSTALLED_ENTRY_DIR with the Exec line for
# the program installed as PROGRAM: its name alone where the prefix is /usr,
# else its whole path, quoted as the desktop entry specification wants where
# it holds more than letters, digits and / . _ + -.
get_filename_component(name "${PROGRAM}" NAME)
if(CMAKE_INSTALL_PREFIX STREQUAL "/usr")
    set(exec "${name}")
elseif(PROGRAM MATCHES "^[A-Za-z0-9/._+-]+$")
    set(exec "${PROGRAM}")
else()
    # Inside the quotes \, ", ` and $ take a backslash; the value's own
    # escaping then doubles every backslash, and % stands as %%.
    string(REGEX REPLACE "([\\\\\"`$])" "\\\\\\1" quoted "${PROGRAM}")
    string(REPLACE "\\" "\\\\" quoted "${quoted}")
    string(REPLACE "%" "%%" quoted "${quoted}")
    set(exec "\"${quoted}\"")
endif()
file(READ "${ENTRY}" entry)
string(REGEX REPLACE "\nExec=[^\n]*" "\nExec=${exec}" entry "${entry}")
get_filename_component(file "${ENTRY}" NAME)
file(WRITE "${INSTALLED_ENTRY_DIR}/${file}" "${entry}")
