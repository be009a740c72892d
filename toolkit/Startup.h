// SPDX-License-Identifier: MIT
#pragma once

// Bringing up Qt's own application object, and what is said when that fails.

#include <QApplication>

#include <memory>

// The program's name, which every line it writes to the terminal starts with.
const char* ProgramName();

// Qt's application object, given the program's name as its only argument, so
// that no command-line option can change what Qt does. While Qt starts, its
// messages are held back: if it cannot open a display, the process ends with
// one line of ours and status 1 instead of Qt's abort. Otherwise the held
// messages are handed on once Qt is up.
std::unique_ptr<QApplication> StartToolkit();
