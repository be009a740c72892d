// SPDX-License-Identifier: MIT
#pragma once

// What the process is given to start Qt in, made sound before Qt starts.

// A closed standard descriptor would be the next one opened, the display
// connection's, which would then receive whatever is written to it: each is
// opened on /dev/null.
void HoldStandardDescriptors();

// With no session bus, the D-Bus library that Qt uses starts one
// (dbus-launch --autolaunch), which outlives the program and may write
// ~/.dbus; the program starts no process that outlives it and writes no file.
// So with DBUS_SESSION_BUS_ADDRESS unset or empty and no bus at
// $XDG_RUNTIME_DIR/bus, where the library would look next, Qt is pointed at
// no bus at all. Assistive tools still find the program: the accessibility
// bus announced on the X display's root window, which Qt would read there
// only once connected to a session bus, is handed to Qt in AT_SPI_BUS_ADDRESS,
// unless that names one already.
void StartNoSessionBus();
