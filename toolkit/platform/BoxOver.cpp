// SPDX-License-Identifier: MIT
#include "BoxOver.h"

#include <QDialog>
#include <QEventLoop>
#include <QInputEvent>
#include <QPointer>
#include <QWidget>
#include <QWindow>

namespace {

// Swallows what the user does to a window, as Qt does for a blocked one.
class Hold : public QObject {
protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override
    {
        return (Event->spontaneous() && dynamic_cast<QInputEvent*>(Event)) || QObject::eventFilter(Watched, Event);
    }
};

}  // namespace

void ShowOver(QDialog& Box, QWidget* Window)
{
    const QPointer<QWindow> window = Window ? Window->windowHandle() : nullptr;
    Hold hold;
    if (window) {
        window->installEventFilter(&hold);
        // Neither Qt nor a window manager then gives it the focus on a
        // click, so keys go on to the box.
        window->setFlag(Qt::WindowDoesNotAcceptFocus, true);
    }
    Box.setModal(false);
    Box.winId();
    // Kept above the window, as a window manager keeps a modal box.
    Box.windowHandle()->setTransientParent(window);
    QEventLoop loop;
    QObject::connect(&Box, &QDialog::finished, &loop, &QEventLoop::quit);
    Box.show();
    Box.activateWindow();  // as Qt does for a modal box
    loop.exec();
    if (window)
        window->setFlag(Qt::WindowDoesNotAcceptFocus, false);
}
