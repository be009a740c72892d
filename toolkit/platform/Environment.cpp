// SPDX-License-Identifier: MIT
#include "Environment.h"

#include <QByteArray>
#include <QtGlobal>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#ifdef TOOLKIT_X11
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#endif

namespace {

#ifdef TOOLKIT_X11
// The AT_SPI_BUS property of the root window of the display DISPLAY names,
// where the accessibility bus's launcher puts the bus's address.
QByteArray AccessibilityBusOnDisplay()
{
    if (qgetenv("DISPLAY").isEmpty())
        return {};
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    QByteArray address;
    if (!xcb_connection_has_error(connection)) {
        const char name[] = "AT_SPI_BUS";
        xcb_intern_atom_reply_t* atom =
            xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 1, std::strlen(name), name), nullptr);
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
        if (atom && atom->atom != XCB_ATOM_NONE && screen) {
            xcb_get_property_reply_t* property = xcb_get_property_reply(
                connection, xcb_get_property(connection, 0, screen->root, atom->atom, XCB_ATOM_STRING, 0, 1024),
                nullptr);
            if (property)
                address = QByteArray(static_cast<const char*>(xcb_get_property_value(property)),
                                     xcb_get_property_value_length(property));
            std::free(property);
        }
        std::free(atom);
    }
    xcb_disconnect(connection);
    return address;
}
#else
QByteArray AccessibilityBusOnDisplay() { return {}; }
#endif

}  // namespace

void HoldStandardDescriptors()
{
    for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
        if (fcntl(fd, F_GETFD) != -1 || errno != EBADF)
            continue;
        const int opened = open("/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY);
        if (opened != -1 && opened != fd) {
            dup2(opened, fd);
            close(opened);
        }
    }
}

void StartNoSessionBus()
{
    if (!qgetenv("DBUS_SESSION_BUS_ADDRESS").isEmpty())
        return;
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    struct stat bus = {};
    if (!runtime.isEmpty() && stat((runtime + "/bus").constData(), &bus) == 0 && S_ISSOCK(bus.st_mode))
        return;
    // No such transport: connecting fails at once, and nothing is started.
    qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:");
    if (qgetenv("AT_SPI_BUS_ADDRESS").isEmpty())
        if (const QByteArray address = AccessibilityBusOnDisplay(); !address.isEmpty())
            qputenv("AT_SPI_BUS_ADDRESS", address);
}
