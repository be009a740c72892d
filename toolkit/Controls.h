// SPDX-License-Identifier: MIT
#pragma once

// The simple controls a form description can hold: labels and push buttons.

#include "Classes.h"
#include "SysUtils.h"

#include <QLabel>
#include <QPushButton>

// Static text on one line. Like a designer's auto-sized label, it keeps its
// top-left corner and takes the width of whatever caption it is given; the
// caption it is created with keeps its design width unless the form's font
// needs more for it. Assistive tools read it as accessibility/ControlsAccessible.cpp
// describes it.
class TLabel : public QLabel {
    Q_OBJECT

public:
    explicit TLabel(QWidget* Parent = nullptr);

    String Caption() const { return text(); }
    void SetCaption(const String& Caption);

    // What the label shows as a tooltip while the pointer rests on it. Kept
    // deferred: put together only when it is read.
    String Hint() const { return FHint ? FHint() : toolTip(); }
    void SetHint(TDeferredText Hint);

protected:
    bool event(QEvent* Event) override;
    void changeEvent(QEvent* Event) override;

private:
    int CaptionWidth() const;

    TDeferredText FHint;
};

// A push button; never a dialog's default button. Return and Enter press it
// as Space does: down while the key is, clicked once as it comes up, whatever
// the key's auto-repeat sends between. Assistive tools read it as Qt's own
// button interface describes a push button, but each press they make is one
// click (accessibility/ControlsAccessible.cpp).
class TButton : public QPushButton {
    Q_OBJECT

public:
    explicit TButton(QWidget* Parent = nullptr);

protected:
    bool event(QEvent* Event) override;
};
