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
// the menu entry's StartupWMClass matches.
//
// From here until ShowMainWindow has shown the main window, a start that
// cannot go on ends with status 1 and no core: Qt's messages as Qt writes
// them, then one line of ours on stderr naming the cause, whether Qt stops at
// a fatal message (one that QT_FATAL_WARNINGS or QT_FATAL_CRITICALS makes
// fatal among them), ends the process itself at a broken Wayland connection,
// or crashes.
//
// Before Qt starts, closed standard descriptors are opened on /dev/null, a
// scale setting beyond reason (QT_SCALE_FACTOR, QT_SCREEN_SCALE_FACTORS,
// QT_FONT_DPI) is set aside with a warning, and no session bus is started
// where there is none (SessionBus.h).
std::unique_ptr<QApplication> StartToolkit();

// Shows Window, the main window, which ends the start. The process ends with
// status 1 and a line saying so if the scale Window would be drawn at is above
// 8, whatever set it, or if it is given no place on the screen.
void ShowMainWindow(QWidget& Window);
