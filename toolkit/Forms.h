// SPDX-License-Identifier: MIT
#pragma once

// Forms: top-level windows built from their form descriptions, whose events
// reach the handlers the description names.

#include "Classes.h"
#include "Controls.h"
#include "Grids.h"
#include "SysUtils.h"
#include "accessibility/Notice.h"

#include <QWidget>

#include <array>
#include <cstddef>

class TForm;

// One handler a form description may name, found by its name.
template <class Form>
struct THandlerName {
    const char* Name;
    void (Form::*Handler)(TObject* Sender);
};

// A form class's form description, compiled, and the handlers it may name.
template <class Form, std::size_t Count>
struct TFormClass {
    void (*Build)(TForm* Self);
    std::array<THandlerName<Form>, Count> Handlers;
};

// A top-level window laid out by its form description.
//
// The description may set, beside Qt's own properties, the dynamic properties
// Left and Top (where the window's frame goes), FontHeight (a negative value
// is the character height in pixels), Color and FontColor (clBtnFace,
// clWindowText), and the events OnActivate on the form and OnClick on its
// buttons, each holding the name of a handler. Every handler runs under the
// exception guard (Guard.h). After a click's handler has run, the form's click
// notice, if it has one, is announced to assistive tools (accessibility/Notice.h),
// told what changed since just before the handler; after any handler, a
// tooltip that is up shows what the hint under the pointer says now.
//
// Activation: the form is activated when it is first shown, before any input
// reaches it, and whenever focus comes back to it from another window of the
// program. Focus coming back from another application, or a restore after a
// minimize, is no activation. The application object takes the dismissal of
// a failure's box as such a return (TApplication::ShowFailure).
class TForm : public QWidget {
    Q_OBJECT

public:
    template <class Form, std::size_t Count>
    TForm(TComponent* Owner, const TFormClass<Form, Count>& Class);
    ~TForm() override;

    // A box of the program's that held the focus over the form has been
    // dismissed: the focus comes back to the form, an activation. It is taken
    // now rather than when the window system reports the focus: with no
    // window manager that report comes only with the next click, after the
    // click has been played, and the reset would wipe it. The report, when it
    // comes, is then no second activation.
    void FocusCameBack();

    // What assistive tools are told after each click of one of the form's
    // buttons; it is put together only then, and only when one is listening.
    // A text of what changed (TDeferredText) is told the state it was marked
    // in just before the click's handler.
    void SetClickNotice(const TDeferredText& Notice) { FClickNotice.SetText(Notice); }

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
    using HandlerLookup = std::function<TNotifyEvent(const String& Name)>;

    explicit TForm(TComponent* Owner);
    void Load(const HandlerLookup& Lookup);
    void FocusWindowChanged(QWindow* Focus);
    void Activate();

    TNotifyEvent FOnActivate;
    TNotice FClickNotice{this};
    bool FShown = false;
    bool FFocusWasElsewhere = false;
};

template <class Form, std::size_t Count>
TForm::TForm(TComponent* Owner, const TFormClass<Form, Count>& Class) : TForm(Owner)
{
    Class.Build(this);
    Load([this, &Class](const String& Name) -> TNotifyEvent {
        for (const auto& entry : Class.Handlers)
            if (Name == QLatin1String(entry.Name))
                return
                    [this, handler = entry.Handler](TObject* Sender) { (static_cast<Form*>(this)->*handler)(Sender); };
        return {};
    });
}
