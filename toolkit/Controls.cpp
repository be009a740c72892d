// SPDX-License-Identifier: MIT
#include "Controls.h"

#include <QEvent>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QToolTip>

#include <utility>

TLabel::TLabel(QWidget* Parent) : QLabel(Parent)
{
    setTextFormat(Qt::PlainText);
    setWordWrap(false);
}

bool TLabel::event(QEvent* Event)
{
    if (Event->type() == QEvent::ToolTip && FHint) {
        // What QWidget does with a tooltip text, with the text made now.
        if (const String hint = FHint(); !hint.isEmpty()) {
            QToolTip::showText(static_cast<QHelpEvent*>(Event)->globalPos(), hint, this, QRect(), toolTipDuration());
            return true;
        }
    }
    return QLabel::event(Event);
}

// The sum of the characters' advances, which kerning only narrows, and a
// pixel for ink past the last one: shaping the whole caption to measure it
// would cost more than the rest of a board refresh.
int TLabel::CaptionWidth() const
{
    int width = 1;
    for (const QChar c : text())
        width += fontMetrics().horizontalAdvance(c);
    return width;
}

void TLabel::SetCaption(const String& Caption)
{
    setText(Caption);
    if (const int width = CaptionWidth(); width != this->width())
        resize(width, height());
}

void TLabel::changeEvent(QEvent* Event)
{
    QLabel::changeEvent(Event);
    // The design width fits the caption in the face the form was laid out
    // in; where fontconfig gives another face, it may need more.
    if (Event->type() == QEvent::FontChange)
        if (const int width = CaptionWidth(); width > this->width())
            resize(width, height());
}

void TLabel::SetHint(TDeferredText Hint) { FHint = std::move(Hint); }

TButton::TButton(QWidget* Parent) : QPushButton(Parent)
{
    setAutoDefault(false);
    setDefault(false);
}

// Return or Enter as the Space that Qt's button plays on: Qt's own answer to
// Return, an auto-default button, would draw the focused button as the default
// one and click it once for every auto-repeat.
bool TButton::event(QEvent* Event)
{
    const bool keyEvent = Event->type() == QEvent::KeyPress || Event->type() == QEvent::KeyRelease;
    const auto* key = keyEvent ? static_cast<const QKeyEvent*>(Event) : nullptr;
    if (!key || (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter))
        return QPushButton::event(Event);
    QKeyEvent space(key->type(), Qt::Key_Space, key->modifiers(), QStringLiteral(" "), key->isAutoRepeat(),
                    static_cast<quint16>(key->count()));
    const bool handled = QPushButton::event(&space);
    Event->setAccepted(space.isAccepted());
    return handled;
}
