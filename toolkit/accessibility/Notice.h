// SPDX-License-Identifier: MIT
#pragma once

// A notice for assistive tools: news that a screen reader speaks wherever the
// keyboard focus is.

#include "DeferredText.h"

#include <QAccessible>

class QWidget;

// Qt 6.4 has no call that asks a screen reader to say something. What Orca
// speaks of its own accord, focus elsewhere, is a notification that shows:
// each Announce shows the owner's notification object again, named with the
// notice's text, and a screen reader reads that name as it shows. The object
// has no widget and no pixels; it exists for assistive tools only.
class TNotice {
public:
    explicit TNotice(QWidget* Owner) : FOwner(Owner) {}
    ~TNotice();
    TNotice(const TNotice&) = delete;
    TNotice& operator=(const TNotice&) = delete;

    // What the next Announce says, put together when it says it.
    void SetText(const TDeferredText& Text) { FText = Text; }

    // Shows the notice if an assistive tool is listening; otherwise nothing,
    // not even its text, is made.
    void Announce();

private:
    QWidget* FOwner;
    TDeferredText FText;
    QAccessible::Id FAccessible = 0;
};
