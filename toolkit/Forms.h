#pragma once

// Forms and the application object: a window built from its form description,
// whose events reach the handlers the description names, and the object that
// creates the main window and runs the event loop.

#include "Controls.h"
#include "SysUtils.h"

#include <QWidget>

#include <array>
#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

class QApplication;
class TApplication;
class TForm;

using TComponent = QObject;
using TNotifyEvent = std::function<void(TObject* Sender)>;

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
// buttons, each holding the name of a handler.
//
// Activation: the form is activated when it is first shown, before any input
// reaches it, and whenever focus comes back to it from another window of the
// program. Focus coming back from another application, or a restore after a
// minimize, is no activation.
class TForm : public QWidget {
    Q_OBJECT

public:
    template <class Form, std::size_t Count>
    TForm(TComponent* Owner, const TFormClass<Form, Count>& Class);
    ~TForm() override;

protected:
    // Finds the control that the description created under Name, or throws.
    template <class Control>
    Control* FindControl(const char* Name) const
    {
        auto* control = findChild<Control*>(QString::fromLatin1(Name), Qt::FindDirectChildrenOnly);
        if (!control)
            throw Exception(String("%1 has no %2 named %3")
                                .arg(objectName(), Control::staticMetaObject.className(), Name));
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
    bool FShown = false;
    bool FFocusWasElsewhere = false;
};

// Runs Handler(Sender) so that nothing it throws reaches the toolkit's own
// frames: a failure is shown through Application->ShowException and the
// program carries on.
void CallHandler(const TNotifyEvent& Handler, TObject* Sender) noexcept;

template <class Form, std::size_t Count>
TForm::TForm(TComponent* Owner, const TFormClass<Form, Count>& Class) : TForm(Owner)
{
    Class.Build(this);
    Load([this, &Class](const String& Name) -> TNotifyEvent {
        for (const auto& entry : Class.Handlers)
            if (Name == QLatin1String(entry.Name))
                return [this, handler = entry.Handler](TObject* Sender) {
                    (static_cast<Form*>(this)->*handler)(Sender);
                };
        return {};
    });
}

// The application object. There is one, `Application`, alive around the
// program's entry routine.
class TApplication : public QObject {
    Q_OBJECT

public:
    TApplication();
    ~TApplication() override;

    // Brings up the toolkit. None of the program's command-line arguments are
    // handed to it, so none of them can change what it does.
    void Initialize();

    // Creates a form owned by the application; the first one created is the
    // main window, which Run shows and whose closing ends Run.
    template <class Form>
    void CreateForm(Form*& Reference)
    {
        auto form = std::make_unique<Form>(this);
        Reference = form.get();
        Adopt(std::move(form));
    }

    // Shows the main window and dispatches events until it has been closed.
    virtual void Run();

    // Shows E's message and returns once the user has dismissed it.
    virtual void ShowException(const Exception& E);

    TForm* MainForm() const { return FMainForm; }

private:
    void Adopt(std::unique_ptr<TForm> Form);

    std::unique_ptr<QApplication> FToolkit;
    std::vector<std::unique_ptr<TForm>> FForms;
    TForm* FMainForm = nullptr;
};

extern TApplication* Application;

// The program's entry routine, called with the process's arguments once the
// application object exists; its result is the exit status.
int ProgramMain(int argc, char* argv[]);
