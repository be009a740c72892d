// SPDX-License-Identifier: MIT
#pragma once

// Bringing up Qt's own application object and the main window, what is said
// when that fails, and how the program ends when the session ends it.

#include <QApplication>

#include <memory>

class QWidget;

// Qt's application object, given the program's name (ProgramIdentity.h) as
// its only argument, whatever the program was started as: no command-line
// option can change what Qt does, and the name is the window's class, which
// the menu entry's StartupWMClass matches.
//
// From here until the main window is first drawn, a start that cannot go on
// ends with status 1 and no core: Qt's messages as Qt writes them, then one
// line of ours on stderr naming the cause, whether Qt stops at a fatal
// message (one that QT_FATAL_WARNINGS or QT_FATAL_CRITICALS makes fatal
// among them), loses its display, cannot start a thread, or crashes. Once
// the window is shown, a lost display or compositor, SIGTERM, SIGHUP or
// SIGINT ends the program with status 0 and a line naming it; once its close
// is asked for, a crash as Qt goes ends it with status 0 too.
//
// Before Qt starts, closed standard descriptors are opened on /dev/null, and
// a scale or a bus beyond reason is set aside (Environment.h).
std::unique_ptr<QApplication> StartToolkit();

// Shows Window, the main window, on the screen, where no window manager
// places it. The process ends with status 1 and a line saying so if Window
// would be drawn at a scale beyond the rule (Environment.h), whatever set
// it, or if the display has 256 colours, which Qt cannot draw in.
void ShowMainWindow(QWidget& Window);

// Destroys Toolkit, Qt's application object, as the program ends. Should
// that not be over within half a second (Qt 6.4's Wayland plugin may wait
// forever for its event thread, stuck in a read that never completes), the
// process ends there with status 0, once what it does at exit is done:
// standard output and error flushed and, in a sanitizer build, the leak check.
// A crash from here on ends it with status 0 too.
void EndToolkit(std::unique_ptr<QApplication> Toolkit);
