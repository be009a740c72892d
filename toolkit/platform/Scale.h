// SPDX-License-Identifier: MIT
#pragma once

// The scale the main window is drawn at, held to one rule whatever sets it
// (QT_SCALE_FACTOR, QT_SCREEN_SCALE_FACTORS, QT_FONT_DPI, an X resource, a
// Wayland output's scale): at least 0.5, where its text can still be read,
// and at most 8.

#include <QString>

class QWidget;

// Before Qt starts: each of the variables that breaks the rule on its own is
// set aside, with a warning on stderr.
void SetAsideUnsoundScales();

// Once Qt is up, before Window is first shown: why Window cannot be drawn at
// the scale it would be given, or an empty string when it can.
QString UnsoundScale(const QWidget& Window);
