// SPDX-License-Identifier: MIT
#pragma once

// Taking Qt down at the program's end.

#include <QApplication>

#include <memory>

// Destroys Toolkit, Qt's application object, as the program ends. Should
// that not be over within half a second (Qt 6.4's Wayland plugin may wait
// forever for its event thread, stuck in a read that never completes), the
// process ends there with status 0, once what it does at exit is done:
// standard output and error flushed and, in a sanitizer build, the leak check.
void EndToolkit(std::unique_ptr<QApplication> Toolkit);
