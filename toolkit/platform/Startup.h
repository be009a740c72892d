// SPDX-License-Identifier: MIT
#pragma once

// Bringing up Qt's own application object and the main window, and what is
// said when that fails.

#include <QApplication>

#include <memory>

class QWidget;

// Qt's application object, given the program's name (ProgramIdentity.h) as
// its only argument, whatever the program was started as: no command-line
// option can change what Qt does, and the name is the window's class, which
// the menu entry's StartupWMClass matches. While Qt starts, its
// messages are held back. If it cannot start (no display, no platform plugin,
// a platform with no screen, a message QT_FATAL_WARNINGS or QT_FATAL_CRITICALS
// makes fatal), the process ends with status 1 after one line of ours naming
// the cause and then Qt's messages as Qt writes them, all on stderr; otherwise
// the held messages are handed on once Qt is up.
//
// Before Qt starts, closed standard descriptors are opened on /dev/null, and
// a QT_SCALE_FACTOR that is no number above 0 and at most 8 is set aside with
// a warning.
std::unique_ptr<QApplication> StartToolkit();

// Ends the process with status 1 and a line saying so unless Window, just
// shown, has been given a place on the screen.
void CheckShown(const QWidget& Window);
