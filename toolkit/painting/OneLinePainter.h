// SPDX-License-Identifier: MIT
#pragma once

// A grid cell's drawing with one text layout where the style makes three, and
// that layout kept for the next time the same text is drawn at the same width.

#include <cstddef>
#include <memory>
#include <vector>

class QPainter;
class QStyle;
class QStyleOptionViewItem;

// What the style itself draws for an item of one line of text that fits, for
// the built-in styles that draw items with QCommonStyle's code: the panel, the
// text and the focus frame, pixel for pixel, but with one text layout where
// the style makes three (one to size the text, one to place it, one to draw
// it), which are most of a repaint's cost. The layouts of the texts drawn last
// are kept, shaped, so that a cell repainted with a text it showed before, or
// that another cell of its width shows, is not shaped again: a grid repaints
// far more cells than change their text. A Margin of 0 or more leaves that
// many pixels on either side of the text in place of the style's own margin,
// for a grid whose columns are too narrow for the style's.
class TOneLinePainter {
public:
    TOneLinePainter();
    ~TOneLinePainter();
    TOneLinePainter(const TOneLinePainter&) = delete;
    TOneLinePainter& operator=(const TOneLinePainter&) = delete;

    // Draws the item and returns true; false, having drawn nothing, for
    // whatever else, which the style then draws itself.
    bool Paint(QPainter* Painter, const QStyleOptionViewItem& Option, const QStyle* Style, int Margin = -1);

private:
    struct TLaidOut;
    const TLaidOut& LaidOut(const QStyleOptionViewItem& Option, int Width);

    // Most recently drawn first; a board's worth and some more.
    static constexpr std::size_t Kept = 64;
    std::vector<std::unique_ptr<TLaidOut>> FLaidOut;
};
