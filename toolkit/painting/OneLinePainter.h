// SPDX-License-Identifier: MIT
#pragma once

// A grid cell's drawing with one text layout where the style makes three.

class QPainter;
class QStyle;
class QStyleOptionViewItem;

// What the style itself draws for an item of one line of text that fits, for
// the built-in styles that draw items with QCommonStyle's code: the panel, the
// text and the focus frame, pixel for pixel, but with one text layout where
// the style makes three (one to size the text, one to place it, one to draw
// it), which are most of a repaint's cost. False, having drawn nothing, for
// whatever else; the style then draws the item itself. A Margin of 0 or more
// leaves that many pixels on either side of the text in place of the style's
// own margin, for a grid whose columns are too narrow for the style's.
bool PaintOneLine(QPainter* Painter, const QStyleOptionViewItem& Option, const QStyle* Style, int Margin = -1);
