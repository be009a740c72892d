#pragma once

// The program's main window, set up as the program sets it up, on Qt's
// offscreen platform unless QT_QPA_PLATFORM names another, and clicks
// delivered to it the way a window system delivers them.

#include "Main.h"

#include <cstddef>
#include <memory>

class PaintCounter;

class Board {
public:
    Board();
    ~Board();

    TForm1& Form() const { return *FForm; }

    // A left-button press and release at the centre of Button, entering Qt
    // where a platform plugin does (QWindowSystemInterface), then the events
    // that follow them: the handler, its RefreshBoard and the repaint.
    void Click(TButton* Button);

    // Paint events that the grid and the buttons have received so far.
    long Paints() const;

private:
    TApplication FApplication;
    TForm1* FForm = nullptr;
    std::unique_ptr<PaintCounter> FPaints;
};

// The resident set size of this process, in bytes. The kernel counts it as
// the call reads it, so code that the call runs for the first time afterwards
// is not in it: call it once before the sample a comparison starts from.
std::size_t ResidentBytes();
