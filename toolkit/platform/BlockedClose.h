// SPDX-License-Identifier: MIT
#pragma once

// A window that a modal box blocks gets no close request from the window
// manager: Qt drops it. For the main window that would trap the player behind
// a failure's box, so its close requests are taken all the same.

class QWidget;

// From now on a close request that the window manager sends Window while a
// modal window blocks it closes Window. On X11 only, where the request is a
// WM_DELETE_WINDOW message; elsewhere, and in a build whose Qt has no xcb
// platform, Qt's own handling stays.
#ifdef TOOLKIT_X11_CLOSE_FILTER
void CloseEvenWhenBlocked(QWidget* Window);
#else
inline void CloseEvenWhenBlocked(QWidget*) {}
#endif
