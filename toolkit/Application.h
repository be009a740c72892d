// SPDX-License-Identifier: MIT
#pragma once

// The application object: it brings up the toolkit, creates the main window,
// runs the event loop and shows what fails.

#include "Forms.h"
#include "SysUtils.h"

#include <QObject>

#include <memory>
#include <vector>

class QApplication;

// There is one, `Application`, alive around the program's entry routine.
class TApplication : public QObject {
    Q_OBJECT

public:
    TApplication();
    ~TApplication() override;

    // Brings up the toolkit. Qt's application object, made here before any
    // form, installs as it is made what assistive tools are told of the
    // controls beyond Qt's own interfaces (accessibility/Accessible.h). None
    // of the program's command-line arguments are handed to it, so none of
    // them can change what it does.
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

    // Where a handler's failure goes (Guard.h): shown with ShowException.
    // Dismissing the box hands the focus back to the main window, which is
    // that window's activation, taken at once (TForm::FocusCameBack). A
    // failure inside that activation shows no box: the reset's refresh may
    // fail as it did before, and each box would bring the next. So one failure
    // makes at most one box; the next click shows its own.
    void ShowFailure(const Exception& E);

private:
    void Adopt(std::unique_ptr<TForm> Form);

    std::unique_ptr<QApplication> FToolkit;
    std::vector<std::unique_ptr<TForm>> FForms;
    TForm* FMainForm = nullptr;
    bool FActivatingAfterBox = false;
};

extern TApplication* Application;
