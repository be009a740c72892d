// SPDX-License-Identifier: MIT
#include "Controls.h"

#include <QAccessible>
#include <QEvent>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QToolTip>

#include <utility>

TLabel::TLabel(QWidget* Parent) : QLabel(Parent)
{
    FAdvances.fill(-1);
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
// pixel for ink past the last one. Shaping the whole caption to measure it
// would cost more than the rest of a board refresh, and even measuring each
// character costs more than the rest of a caption's change, so an ASCII
// character is measured once a font.
int TLabel::CaptionWidth() const
{
    int width = 1;
    for (const QChar c : text()) {
        const char16_t code = c.unicode();
        if (code >= FAdvances.size()) {
            width += fontMetrics().horizontalAdvance(c);
            continue;
        }
        if (FAdvances[code] < 0)
            FAdvances[code] = static_cast<short>(fontMetrics().horizontalAdvance(c));
        width += FAdvances[code];
    }
    return width;
}

void TLabel::SetCaption(const String& Caption)
{
    if (Caption == text())
        return;
    setText(Caption);
    if (const int width = CaptionWidth(); width != this->width())
        resize(width, height());
}

void TLabel::changeEvent(QEvent* Event)
{
    QLabel::changeEvent(Event);
    // The design width fits the caption in the face the form was laid out
    // in; where fontconfig gives another face, it may need more.
    if (Event->type() == QEvent::FontChange) {
        FAdvances.fill(-1);
        if (const int width = CaptionWidth(); width > this->width())
            resize(width, height());
    }
}

void TLabel::SetHint(TDeferredText Hint)
{
    FHint = std::move(Hint);
    // A screen reader keeps a description it has read until told that it changed.
    if (QAccessible::isActive()) {
        QAccessibleEvent changed(this, QAccessible::DescriptionChanged);
        QAccessible::updateAccessibility(&changed);
    }
}

TButton::TButton(QWidget* Parent) : QPushButton(Parent)
{
    setAutoDefault(false);
    setDefault(false);
}

namespace {

// Return or Enter as the Space that Qt's button plays on; anything else as it is.
bool PressesLikeSpace(const QKeyEvent* Event)
{
    return Event->key() == Qt::Key_Return || Event->key() == Qt::Key_Enter;
}

QKeyEvent AsSpace(const QKeyEvent* Event)
{
    return QKeyEvent(Event->type(), Qt::Key_Space, Event->modifiers(), QStringLiteral(" "), Event->isAutoRepeat(),
                     static_cast<quint16>(Event->count()));
}

}  // namespace

// Qt's own answer to Return, an auto-default button, would draw the focused
// button as the default one and click it once for every auto-repeat.
void TButton::keyPressEvent(QKeyEvent* Event)
{
    if (!PressesLikeSpace(Event))
        return QPushButton::keyPressEvent(Event);
    QKeyEvent space = AsSpace(Event);
    QPushButton::keyPressEvent(&space);
    Event->setAccepted(space.isAccepted());
}

void TButton::keyReleaseEvent(QKeyEvent* Event)
{
    if (!PressesLikeSpace(Event))
        return QPushButton::keyReleaseEvent(Event);
    QKeyEvent space = AsSpace(Event);
    QPushButton::keyReleaseEvent(&space);
    Event->setAccepted(space.isAccepted());
}
