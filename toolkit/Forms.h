// SPDX-License-Identifier: MIT
#pragma once

// Forms: top-level windows built from their form descriptions, whose events
// reach the handlers the description names.

#include "Classes.h"
#include "Controls.h"
#include "Grids.h"
#include "SysUtils.h"

#include <QWidget>

#include <utility>

// News for a screen reader, spoken wherever the keyboard focus is: it has no
// widget and no pixels, and assistive tools read it as
// accessibility/Notice.cpp describes it.
class TNotice : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    // What it says, and how often it has been shown.
    const String& Text() const { return FText; }
    int Shown() const { return FShown; }
    // Shows Text to the assistive tools that are listening.
    void Show(const String& Text);

private:
    String FText;
    int FShown = 0;
};

// A top-level window laid out by its form description.
//
// The description may set, beside Qt's own properties, the dynamic properties
// Left and Top (where the window's frame goes), FontHeight (a negative value
// is the character height in pixels), Color and FontColor (clBtnFace,
// clWindowText), and the events OnActivate on the form and OnClick on its
// buttons, each holding the name of a handler: an invokable method of the
// form's class that takes the object that raised the event. Every handler
// runs under the exception guard (Guard.h). After any handler, assistive
// tools are told of each grid cell that reads otherwise, and a tooltip that is
// up shows what the hint under the pointer says now; after a click's, they are
// told the form's click notice, if it has one. They read the window as an
// application window (accessibility/Notice.cpp).
//
// Activation: the form is activated when it is first shown, before any input
// reaches it, and whenever focus comes back to it from another window of the
// program. Focus coming back from another application, or a restore after a
// minimize, is no activation. The application object takes the dismissal of
// a failure's box as such a return (TApplication::ShowFailure).
class TForm : public QWidget {
    Q_OBJECT

public:
    // Class is the form's own class, whose handlers the description names;
    // Describe builds the description's controls on the form.
    TForm(TComponent* Owner, const QMetaObject& Class, void (*Describe)(TForm* Self));

    // A box of the program's that held the focus over the form has been
    // dismissed: the focus comes back to the form, an activation. It is taken
    // now rather than when the window system reports the focus: with no
    // window manager that report comes only with the next click, after the
    // click has been played, and the reset would wipe it. The report, when it
    // comes, is then no second activation.
    void FocusCameBack();

    // What assistive tools are told after each click of one of the form's
    // buttons, only when one is listening: Notice is called just before the
    // click's handler, and the text it gives is made just after it, so that it
    // can tell what the click changed.
    using TClickNotice = std::function<TDeferredText()>;
    void SetClickNotice(TClickNotice Notice) { FClickNotice = std::move(Notice); }

signals:
    // The form has been closed, and the close was not refused.
    void Closed();

protected:
    // Finds the control that the description created under Name, or throws.
    template <class Control>
    Control* FindControl(const char* Name) const
    {
        auto* control = findChild<Control*>(QString::fromLatin1(Name), Qt::FindDirectChildrenOnly);
        if (!control)
            throw Exception(
                String("%1 has no %2 named %3").arg(objectName(), Control::staticMetaObject.className(), Name));
        return control;
    }

    void showEvent(QShowEvent* Event) override;
    void closeEvent(QCloseEvent* Event) override;

private:
    void Load(const QMetaObject& Class);
    void FocusWindowChanged(QWindow* Focus);
    void Activate();
    void Handle(const std::function<void()>& Handler);

    TNotifyEvent FOnActivate;
    TClickNotice FClickNotice;
    TNotice FNotice{this};
    bool FShown = false;
    bool FFocusWasElsewhere = false;
};
