# SPDX-License-Identifier: MIT
# The program's identity as C++ sees it: a header made from PROGRAM_NAME and
# DESKTOP_ID, for the targets that link program_identity.
configure_file(${CMAKE_CURRENT_LIST_DIR}/ProgramIdentity.h.in ${CMAKE_BINARY_DIR}/identity/ProgramIdentity.h @ONLY)
add_library(program_identity INTERFACE)
target_include_directories(program_identity INTERFACE ${CMAKE_BINARY_DIR}/identity)
