// SPDX-License-Identifier: MIT
#pragma once

// A box over the main window that holds the window as a modal box would, yet
// leaves it open to a close request: Qt (seen in 6.4) drops a close request
// from the window system for a window that a modal box blocks, and the
// player must be able to close the main window whatever shows.

class QDialog;
class QWidget;

// Shows Box above Window until Box is done or Window is closed (which ends
// every event loop); meanwhile Window takes no input and no focus, yet looks
// and reads to assistive tools as before.
void ShowOver(QDialog& Box, QWidget* Window);
