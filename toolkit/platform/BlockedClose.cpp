// SPDX-License-Identifier: MIT
#include "BlockedClose.h"

#include <QtGui/qguiapplication_platform.h>
#include <QAbstractNativeEventFilter>
#include <QGuiApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

namespace {

xcb_atom_t Atom(xcb_connection_t* Connection, const char* Name)
{
    const xcb_intern_atom_cookie_t cookie =
        xcb_intern_atom(Connection, 0, static_cast<std::uint16_t>(std::strlen(Name)), Name);
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(Connection, cookie, nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}

class CloseRequestFilter : public QAbstractNativeEventFilter {
public:
    CloseRequestFilter(QWidget* Window, xcb_connection_t* Connection)
        : FWindow(Window),
          FProtocols(Atom(Connection, "WM_PROTOCOLS")),
          FDeleteWindow(Atom(Connection, "WM_DELETE_WINDOW"))
    {
    }

    bool nativeEventFilter(const QByteArray& Type, void* Message, qintptr* Result) override
    {
        (void)Result;
        if (Type != "xcb_generic_event_t" || !FWindow || !QGuiApplication::modalWindow())
            return false;  // nothing blocks the window: Qt delivers the request itself
        const auto* event = static_cast<const xcb_generic_event_t*>(Message);
        if ((event->response_type & ~0x80) != XCB_CLIENT_MESSAGE)
            return false;
        const auto* message = reinterpret_cast<const xcb_client_message_event_t*>(event);
        const QWindow* handle = FWindow->windowHandle();
        if (message->format != 32 || message->type != FProtocols || message->data.data32[0] != FDeleteWindow ||
            !handle || message->window != handle->winId())
            return false;
        // Closed from the event loop, not from inside the platform's event
        // handling: the close ends the loops, the box's among them.
        QTimer::singleShot(0, FWindow, [window = FWindow] { window->close(); });
        return true;
    }

private:
    QPointer<QWidget> FWindow;
    xcb_atom_t FProtocols;
    xcb_atom_t FDeleteWindow;
};

}  // namespace

void CloseEvenWhenBlocked(QWidget* Window)
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    // The offscreen platform offers the interface too, with no connection.
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return;
    // The filter lives as long as the window does.
    auto* filter = new CloseRequestFilter(Window, connection);
    qGuiApp->installNativeEventFilter(filter);
    QObject::connect(Window, &QObject::destroyed, qGuiApp, [filter] {
        qGuiApp->removeNativeEventFilter(filter);
        delete filter;
    });
}
