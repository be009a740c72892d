// SPDX-License-Identifier: MIT
#pragma once

// What the process is given to start Qt in, made sound before Qt reads it.

#include <QByteArray>

// A closed standard descriptor would be the next one opened, the display
// connection's, which would then receive whatever is written to it: each is
// opened on /dev/null.
void HoldStandardDescriptors();

// Warns on stderr that Variable, which breaks Rule, is set aside, and unsets
// it.
void SetAside(const char* Variable, const char* Rule);

// Qt waits for a D-Bus bus as long as the bus keeps the connection (minutes
// on a stopped bus, for ever on a socket that only takes connections), and
// the D-Bus library starts one (dbus-launch --autolaunch, which outlives the
// program and may write ~/.dbus) where none is named. So the session bus
// (DBUS_SESSION_BUS_ADDRESS, else $XDG_RUNTIME_DIR/bus as the library finds
// it there) and the accessibility bus (AT_SPI_BUS_ADDRESS) are used only on
// a unix socket whose bus answers the start of the handshake within a couple
// of seconds; any other is set aside with a warning, and the program goes on
// without it. No bus named is no session bus, silently.
void SetAsideSilentBuses();

// Once Qt is up: the accessibility bus that the X display's root window
// names (AT_SPI_BUS), which Qt reads there when it has a session bus, held
// to the same rule.
void SetAsideSilentDisplayBus();

// The property Name of the root window of the X display Qt is connected to,
// or nothing on another platform.
QByteArray RootWindowProperty(const char* Name);
