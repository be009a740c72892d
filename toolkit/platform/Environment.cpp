// SPDX-License-Identifier: MIT
#include "Environment.h"

#include "ProgramIdentity.h"

#include <QGuiApplication>
#include <QtGlobal>

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#ifdef TOOLKIT_X11
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <cstdlib>
#endif

namespace {

// A bus that answers at all does so at once; this leaves room for a busy
// machine.
constexpr int AnswerMilliseconds = 2000;

// An environment value as it can be shown on one line of a terminal.
std::string Printable(const QByteArray& Value)
{
    constexpr qsizetype Longest = 60;
    std::string shown;
    for (const char c : Value.left(Longest)) {
        char escape[5];
        std::snprintf(escape, sizeof escape, "\\x%02X", static_cast<unsigned char>(c));
        shown += c >= 0x20 && c < 0x7F ? std::string(1, c) : std::string(escape);
    }
    return Value.size() > Longest ? shown + "..." : shown;
}

enum class Bus { Absent, Answers, Silent, Elsewhere };

// Whether a bus listens at the unix socket Path (abstract: in the abstract
// namespace) and answers the first step of the handshake in time.
Bus Probe(const QByteArray& Path, bool Abstract)
{
    sockaddr_un place = {};
    place.sun_family = AF_UNIX;
    if (Path.size() + 1 > qsizetype(sizeof place.sun_path))
        return Bus::Absent;
    std::memcpy(place.sun_path + Abstract, Path.constData(), Path.size());
    const auto length = socklen_t(offsetof(sockaddr_un, sun_path) + Abstract + Path.size() + !Abstract);
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd == -1)
        return Bus::Absent;
    Bus found = Bus::Absent;
    // A full backlog (EAGAIN) is a bus that takes no connection: silent.
    if (connect(fd, reinterpret_cast<const sockaddr*>(&place), length) == 0 || errno == EAGAIN) {
        found = Bus::Silent;
        const QByteArray hello =
            QByteArray(1, '\0') + "AUTH EXTERNAL " + QByteArray::number(geteuid()).toHex() + "\r\n";
        pollfd answer = {fd, POLLIN, 0};
        char reply[64];
        if (send(fd, hello.constData(), hello.size(), MSG_NOSIGNAL) == hello.size() &&
            poll(&answer, 1, AnswerMilliseconds) == 1 && read(fd, reply, sizeof reply) > 0)
            found = Bus::Answers;
    }
    close(fd);
    return found;
}

// How the D-Bus library reads an address: transports tried in turn, the
// first that connects taken. Only a unix socket is probed and used; a
// transport of another kind might start a process or write a key file.
Bus ProbeAddress(QByteArray& Address)
{
    for (const QByteArray& transport : Address.split(';')) {
        if (transport.isEmpty())
            continue;
        if (!transport.startsWith("unix:"))
            return Bus::Elsewhere;
        for (const QByteArray& pair : transport.mid(5).split(',')) {
            const bool abstract = pair.startsWith("abstract=");
            if (!abstract && !pair.startsWith("path="))
                continue;
            const Bus bus = Probe(QByteArray::fromPercentEncoding(pair.mid(pair.indexOf('=') + 1)), abstract);
            if (bus == Bus::Answers)
                Address = transport;  // the same one when Qt connects
            if (bus != Bus::Absent)
                return bus;
        }
    }
    return Bus::Absent;
}

// Qt pointed at no bus in Variable, with a line saying why.
void Without(const char* Variable, const char* What, const QByteArray& Named, Bus Found)
{
    std::fprintf(stderr, "%s: %s at %s %s; going on without it\n", ProgramName, What, Printable(Named).c_str(),
                 Found == Bus::Elsewhere ? "is on no unix socket" : "does not answer");
    qputenv(Variable, "disabled:");  // no such transport: connecting fails at once
}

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

void SetAside(const char* Variable, const char* Rule)
{
    std::fprintf(stderr, "%s: %s=%s set aside: %s\n", ProgramName, Variable, Printable(qgetenv(Variable)).c_str(),
                 Rule);
    qunsetenv(Variable);
}

void SetAsideSilentBuses()
{
    QByteArray session = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    if (session.isEmpty()) {
        // Where the library looks next, and what it takes there.
        const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
        struct stat bus = {};
        if (!runtime.isEmpty() && lstat(runtime + "/bus", &bus) == 0 && S_ISSOCK(bus.st_mode) && bus.st_uid == getuid())
            session = "unix:path=" + (runtime + "/bus").toPercentEncoding("/");
    }
    const QByteArray named = session;
    if (const Bus found = ProbeAddress(session); found == Bus::Answers)
        qputenv("DBUS_SESSION_BUS_ADDRESS", session);
    else if (found == Bus::Absent)
        qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:");
    else
        Without("DBUS_SESSION_BUS_ADDRESS", "the session bus", named, found);
    QByteArray accessibility = qgetenv("AT_SPI_BUS_ADDRESS");
    if (const Bus found = ProbeAddress(accessibility); found != Bus::Answers && found != Bus::Absent)
        Without("AT_SPI_BUS_ADDRESS", "the accessibility bus", qgetenv("AT_SPI_BUS_ADDRESS"), found);
}

void SetAsideSilentDisplayBus()
{
    if (!qEnvironmentVariableIsEmpty("AT_SPI_BUS_ADDRESS") || qgetenv("DBUS_SESSION_BUS_ADDRESS") == "disabled:")
        return;
    const QByteArray named = RootWindowProperty("AT_SPI_BUS");
    QByteArray address = named;
    if (const Bus found = ProbeAddress(address); found != Bus::Answers && found != Bus::Absent)
        Without("AT_SPI_BUS_ADDRESS", "the accessibility bus that the display names", named, found);
}

#ifdef TOOLKIT_X11
QByteArray RootWindowProperty(const char* Name)
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    // The offscreen platform offers the interface too, with no connection.
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return {};
    xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 1, std::uint16_t(std::strlen(Name)), Name), nullptr);
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    QByteArray value;
    if (atom && atom->atom != XCB_ATOM_NONE && screen) {
        xcb_get_property_reply_t* property = xcb_get_property_reply(
            connection, xcb_get_property(connection, 0, screen->root, atom->atom, XCB_ATOM_ANY, 0, 1024), nullptr);
        if (property)
            value = QByteArray(static_cast<const char*>(xcb_get_property_value(property)),
                               xcb_get_property_value_length(property));
        std::free(property);
    }
    std::free(atom);
    return value;
}
#else
QByteArray RootWindowProperty(const char*) { return {}; }
#endif
