# SPDX-License-Identifier: MIT
# Two builds of one commit give the same package, wherever and whenever they
# are made: no build folder in what is compiled (the program's icon is compiled
# in as source, so it carries no file date either), and every date in the
# package the last commit's.
add_compile_options(-ffile-prefix-map=${PROJECT_SOURCE_DIR}=. -ffile-prefix-map=${PROJECT_BINARY_DIR}=.)

configure_file(${CMAKE_CURRENT_LIST_DIR}/PackageDate.cmake.in ${PROJECT_BINARY_DIR}/PackageDate.cmake @ONLY)
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_BINARY_DIR}/PackageDate.cmake)
