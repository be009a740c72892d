// SPDX-License-Identifier: MIT
#include "Controls.h"

#include "LabelAccessible.h"

#include <QFontMetrics>
#include <QHelpEvent>
#include <QToolTip>

TLabel::TLabel(QWidget* Parent) : QLabel(Parent)
{
    setTextFormat(Qt::PlainText);
    setWordWrap(false);
    InstallLabelAccessible();
}

bool TLabel::event(QEvent* Event)
{
    if (Event->type() == QEvent::ToolTip && !FHint.IsEmpty()) {
        // What QWidget does with a tooltip text, with the text made now.
        if (const String hint = FHint.Text(); !hint.isEmpty()) {
            QToolTip::showText(static_cast<QHelpEvent*>(Event)->globalPos(), hint, this, QRect(), toolTipDuration());
            return true;
        }
    }
    return QLabel::event(Event);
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
