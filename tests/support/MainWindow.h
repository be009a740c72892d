// SPDX-License-Identifier: MIT
#pragma once

// The main window as the program creates it, shown on Qt's offscreen platform
// unless QT_QPA_PLATFORM names another, with the window-system events that
// tests and benchmarks need to play the user's part.

#include "Application.h"
#include "Design.h"
#include "Main.h"

#include <qpa/qwindowsysteminterface.h>
#include <QEvent>
#include <QGuiApplication>
#include <QTest>
#include <QWindow>

#include <cstdlib>
#include <memory>
#include <string_view>

class MainWindow {
public:
    std::unique_ptr<TApplication> App;
    TForm1* Form = nullptr;

    enum class Wait { Active, Exposed };

    // Creates and shows the window; false if it never became what Until says.
    bool Open(Wait Until = Wait::Active)
    {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        App = std::make_unique<TApplication>();
        App->Initialize();
        App->CreateForm(Form);
        Form->show();
        return Until == Wait::Active ? QTest::qWaitForWindowActive(Form)
                                     : QTest::qWaitForWindowExposed(Form->windowHandle());
    }

    void Close()
    {
        FPaints.reset();
        App.reset();
        Form = nullptr;
    }

    // A click as QTest delivers it to the button itself.
    static void Click(TButton* Button) { QTest::mouseClick(Button, Qt::LeftButton); }

    // A left-button press and release at the centre of Button, entering Qt
    // where a platform plugin does (QWindowSystemInterface), then the events
    // that follow them: the handler, its RefreshBoard and the repaint. QTest's
    // window overload spaces the timestamps so that no two clicks make a
    // double click, and processes the posted events before it returns.
    void ClickThroughWindowSystem(TButton* Button) const
    {
        const QPoint centre = Button->mapTo(Form, Button->rect().center());
        QTest::mouseClick(Form->windowHandle(), Qt::LeftButton, Qt::NoModifier, centre);
    }

    // The same, at the middle of the control Name as the designer placed it:
    // what a test that clicks on the screen relies on.
    void ClickAtDesignedCentre(std::string_view Name) const
    {
        QTest::mouseClick(Form->windowHandle(), Qt::LeftButton, Qt::NoModifier, Design::Centre(Name));
    }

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

    // Paint events that the grid and the buttons receive from now on.
    void CountPaints()
    {
        FPaints = std::make_unique<PaintCounter>();
        for (QWidget* watched :
             {static_cast<QWidget*>(Form->StringGrid1->viewport()), static_cast<QWidget*>(Form->Button1),
              static_cast<QWidget*>(Form->Button2), static_cast<QWidget*>(Form->Button3)})
            watched->installEventFilter(FPaints.get());
    }
    long Paints() const { return FPaints ? FPaints->Count : 0; }

private:
    class PaintCounter : public QObject {
    public:
        long Count = 0;

    protected:
        bool eventFilter(QObject* Watched, QEvent* Event) override
        {
            if (Event->type() == QEvent::Paint)
                ++Count;
            return QObject::eventFilter(Watched, Event);
        }
    };

    std::unique_ptr<PaintCounter> FPaints;
};
