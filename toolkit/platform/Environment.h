// SPDX-License-Identifier: MIT
#pragma once

// What the process is given to start Qt in, made sound before Qt reads it.

#include <QByteArray>
#include <QString>

class QWidget;

// A closed standard descriptor would be the next one opened, the display
// connection's, which would then receive whatever is written to it: each is
// opened on /dev/null.
void HoldStandardDescriptors();

// The scale the main window is drawn at is held to one rule whatever sets it
// (QT_SCALE_FACTOR, QT_SCREEN_SCALE_FACTORS, QT_FONT_DPI, an X resource, a
// Wayland output's scale): at least 0.5, where its text can still be read,
// and at most 8. Before Qt starts, each of the variables that breaks the
// rule on its own is set aside with a warning.
void SetAsideUnsoundScales();

// Once Qt is up, before Window is first shown: why Window cannot be drawn at
// the scale it would be given, or an empty string when it can.
QString UnsoundScale(const QWidget& Window);

// Qt waits on a bus as long as it keeps the connection (for ever on a socket
// that only takes it), and the D-Bus library starts one (dbus-launch, which
// outlives the program and may write ~/.dbus) where none is named. So the
// session bus (DBUS_SESSION_BUS_ADDRESS, else $XDG_RUNTIME_DIR/bus as the
// library takes it) and the accessibility bus (AT_SPI_BUS_ADDRESS) are used
// only on a unix socket whose bus answers the handshake within two seconds;
// any other is set aside with a warning, and no bus named is none.
void SetAsideSilentBuses();

// Once Qt is up: the accessibility bus that the X display's root window
// names (AT_SPI_BUS), which Qt reads there when it has a session bus, held
// to the same rule; one that does not answer is set aside, and with it
// the program's accessibility.
void SetAsideSilentDisplayBus();

// The property Name of the root window of the X display Qt is connected to,
// or nothing on another platform.
QByteArray RootWindowProperty(const char* Name);
