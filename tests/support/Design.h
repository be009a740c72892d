// SPDX-License-Identifier: MIT
#pragma once

// Where the designer put the main window, as tests and benchmarks hold it to:
// its client area, with a usual frame 362 x 640, and where its frame goes.

#include <QPoint>
#include <QSize>

inline constexpr QSize DesignClientSize{354, 613};
inline constexpr QPoint DesignFramePosition{288, 110};
