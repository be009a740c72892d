# SPDX-License-Identifier: MIT
# Removes what the last install from this build folder put in, as its
# manifest lists it: cmake -DMANIFEST=FILE -P Uninstall.cmake. Folders stay,
# for other programs may use them: ~/.local/bin, for one, is on the PATH only
# while it exists.
if(NOT EXISTS "${MANIFEST}")
    message(FATAL_ERROR "${MANIFEST} does not exist: nothing was installed from this build folder")
endif()
file(STRINGS "${MANIFEST}" installed)
foreach(file IN LISTS installed)
    if(EXISTS "${file}" OR IS_SYMLINK "${file}")
        message(STATUS "Removing ${file}")
        file(REMOVE "${file}")
    endif()
endforeach()
