# SPDX-License-Identifier: MIT
# Debian's hardening: position-independent executables, full RELRO, stack
# protector and fortified C library calls.
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
include(CheckPIESupported)
check_pie_supported()
add_compile_options(-fstack-protector-strong -fstack-clash-protection -U_FORTIFY_SOURCE -D_FORTIFY_SOURCE=2)
add_link_options(-Wl,-z,relro -Wl,-z,now -Wl,-z,noexecstack)
