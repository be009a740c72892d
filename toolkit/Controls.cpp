// SPDX-License-Identifier: MIT
#include "Controls.h"

#include <QFontMetrics>

TLabel::TLabel(QWidget* Parent) : QLabel(Parent)
{
    setTextFormat(Qt::PlainText);
    setWordWrap(false);
}

void TLabel::SetCaption(const String& Caption)
{
    if (Caption == text())
        return;
    setText(Caption);
    // The sum of the characters' advances, which kerning only narrows, and a
    // pixel for ink past the last one. Shaping the whole caption to measure it
    // would cost more than the rest of a board refresh.
    const QFontMetrics metrics = fontMetrics();
    int width = 1;
    for (const QChar c : Caption)
        width += metrics.horizontalAdvance(c);
    if (width != this->width())
        resize(width, height());
}

TButton::TButton(QWidget* Parent) : QPushButton(Parent)
{
    setAutoDefault(false);
    setDefault(false);
}
