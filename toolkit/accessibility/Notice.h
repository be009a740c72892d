// SPDX-License-Identifier: MIT
#pragma once

// A notice for assistive tools: news that a screen reader speaks wherever the
// keyboard focus is.

#include "DeferredText.h"

#include <QAccessible>

#include <any>

class QWidget;

// Qt 6.4 has no call that asks a screen reader to say something. What Orca
// speaks of its own accord, focus elsewhere, is a notification that shows:
// each Announce shows the owner's notification object again, its one child
// holding the notice's text, and a screen reader reads that child as the
// notification shows. The notification itself has no name, as Orca puts on
// braille and in its list of notifications only what the name does not
// already say. Neither has a widget or pixels; they exist for assistive tools
// only.
class TNotice {
public:
    explicit TNotice(QWidget* Owner) : FOwner(Owner) {}
    ~TNotice();
    TNotice(const TNotice&) = delete;
    TNotice& operator=(const TNotice&) = delete;

    // What the next Announce says, put together when it says it.
    void SetText(const TDeferredText& Text) { FText = Text; }

    // Before the change the next Announce tells of: a text of what changed
    // keeps the state it changes from (TDeferredText::Mark), if an assistive
    // tool is listening.
    void Mark() { FBefore = QAccessible::isActive() ? FText.Mark() : std::any(); }

    // Shows the notice if an assistive tool is listening; otherwise nothing,
    // not even its text, is made.
    void Announce();

private:
    QWidget* FOwner;
    TDeferredText FText;
    std::any FBefore;
    QAccessible::Id FAccessible = 0;
};
