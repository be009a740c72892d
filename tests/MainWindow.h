#pragma once

#include "Main.h"

#include <QGuiApplication>
#include <QTest>
#include <QWindow>
#include <qpa/qwindowsysteminterface.h>

#include <memory>

// The main window as the program creates it, shown on the offscreen platform,
// with the window-system events a test needs to play the user's part.
struct MainWindow {
    std::unique_ptr<TApplication> App;
    TForm1* Form = nullptr;

    bool Open()
    {
        App = std::make_unique<TApplication>();
        App->Initialize();
        App->CreateForm(Form);
        Form->show();
        return QTest::qWaitForWindowActive(Form);
    }

    void Close()
    {
        App.reset();
        Form = nullptr;
    }

    static void Click(TButton* button) { QTest::mouseClick(button, Qt::LeftButton); }

    // What a window manager reports when the focus moves to `window`, or to
    // another application when it is null.
    static void Focus(QWindow* window)
    {
        QWindowSystemInterface::handleWindowActivated(window);
        QWindowSystemInterface::flushWindowSystemEvents();
    }

    // Another window of the program takes the focus and gives it back.
    void ActivateAgain()
    {
        QWidget other;
        other.show();
        Focus(other.windowHandle());
        Focus(Form->windowHandle());
    }
};
