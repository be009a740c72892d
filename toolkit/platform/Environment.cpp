// SPDX-License-Identifier: MIT
#include "Environment.h"

#include "ProgramIdentity.h"

#include <QGuiApplication>
#include <QScreen>
#include <QStringList>
#include <QWidget>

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

// Below half its size the window's text cannot be read, and far below it
// Qt has no window left to map (it idles behind one of 1 x 1 pixels); above
// 8 times, only a window too big for any screen, which Qt would still try to
// allocate, and spin on.
constexpr double SmallestScale = 0.5;
constexpr double LargestScale = 8;
// The font DPI that X11 and Wayland take as scale 1.
constexpr int BaseDpi = 96;

#define SCALE_RULE "a scale factor is at least 0.5 and at most 8"

bool SoundScale(double Scale) { return Scale >= SmallestScale && Scale <= LargestScale; }

// As Qt reads a factor: a number in the C locale, blanks around it allowed.
bool SoundFactor(const QByteArray& Text)
{
    bool ok = false;
    const double factor = Text.trimmed().toDouble(&ok);
    return ok && SoundScale(factor);
}

// A bus that answers at all does so at once; this leaves room for a busy
// machine.
constexpr int AnswerMilliseconds = 2000;

// An environment value as it can be shown on one line of a terminal.
std::string Printable(const QByteArray& Value)
{
    std::string shown;
    for (const char c : Value.left(60))
        shown += c >= 0x20 && c < 0x7F ? std::string(1, c) : "\\x" + QByteArray(1, c).toHex().toUpper().toStdString();
    return Value.size() > 60 ? shown + "..." : shown;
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

// Whether the bus at Address answers, Address then the transport Qt is to
// take; else Qt is pointed, in Variable, at none, with a line saying why
// when one was there.
bool Answers(const char* Variable, const char* What, QByteArray& Address)
{
    const QByteArray named = Address;
    const Bus found = ProbeAddress(Address);
    if (found == Bus::Answers)
        return true;
    if (found != Bus::Absent)
        std::fprintf(stderr, "%s: %s at %s %s; going on without it\n", ProgramName, What, Printable(named).c_str(),
                     found == Bus::Elsewhere
                         ? "is on no unix socket"
                         : ("does not answer within " + std::to_string(AnswerMilliseconds / 1000) + " s").c_str());
    qputenv(Variable, "disabled:");  // no such transport: fails at once
    return false;
}

// Points Qt, in Variable, at the bus Named when it answers, and else at none.
void Hold(const char* Variable, const char* What, QByteArray Named)
{
    if (Answers(Variable, What, Named))
        qputenv(Variable, Named);
}

void SetAside(const char* Variable, const char* Rule)
{
    std::fprintf(stderr, "%s: %s=%s set aside: %s\n", ProgramName, Variable, Printable(qgetenv(Variable)).c_str(),
                 Rule);
    qunsetenv(Variable);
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

void SetAsideSilentBuses()
{
    QByteArray session = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    struct stat bus = {};
    // Where the library looks when none is named, and what it takes there.
    if (session.isEmpty() && !runtime.isEmpty() && lstat(runtime + "/bus", &bus) == 0 && S_ISSOCK(bus.st_mode) &&
        bus.st_uid == getuid())
        session = "unix:path=" + (runtime + "/bus").toPercentEncoding("/");
    Hold("DBUS_SESSION_BUS_ADDRESS", "the session bus", session);
    if (!qEnvironmentVariableIsEmpty("AT_SPI_BUS_ADDRESS"))
        Hold("AT_SPI_BUS_ADDRESS", "the accessibility bus", qgetenv("AT_SPI_BUS_ADDRESS"));
}

void SetAsideSilentDisplayBus()
{
    if (qEnvironmentVariableIsEmpty("AT_SPI_BUS_ADDRESS") && qgetenv("DBUS_SESSION_BUS_ADDRESS") != "disabled:")
        // One that answers is left for Qt to read there: named in the
        // environment, Qt 6.4 connects to it but never makes the program
        // known to the screen reader's registry.
        if (QByteArray named = RootWindowProperty("AT_SPI_BUS"); !named.isEmpty())
            Answers("AT_SPI_BUS_ADDRESS", "the accessibility bus that the display names", named);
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

void SetAsideUnsoundScales()
{
    if (qEnvironmentVariableIsSet("QT_SCALE_FACTOR") && !SoundFactor(qgetenv("QT_SCALE_FACTOR")))
        SetAside("QT_SCALE_FACTOR", SCALE_RULE "; using 1");
    // "2;1" or "HDMI-1=2;DP-1=1": a factor a screen.
    for (const QByteArray& screen : qgetenv("QT_SCREEN_SCALE_FACTORS").split(';')) {
        if (!screen.isEmpty() && !SoundFactor(screen.mid(screen.lastIndexOf('=') + 1))) {
            SetAside("QT_SCREEN_SCALE_FACTORS", SCALE_RULE "; using the screens' own");
            break;
        }
    }
    // Qt reads the DPI as a whole number, and ignores it when that is 0.
    const int dpi = qEnvironmentVariableIntValue("QT_FONT_DPI");
    if (dpi != 0 && !SoundScale(double(dpi) / BaseDpi))
        SetAside("QT_FONT_DPI", "a font DPI is at least 48 and at most 768, scale 0.5 to 8; using the screen's own");
}

QString UnsoundScale(const QWidget& Window)
{
    const double scale = Window.screen() ? Window.screen()->devicePixelRatio() : 1;
    if (SoundScale(scale))
        return {};
    QStringList setBy;
    for (const char* variable : {"QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS", "QT_FONT_DPI"})
        if (qEnvironmentVariableIsSet(variable))
            setBy << QLatin1String(variable);
    if (setBy.isEmpty())
        setBy << QStringLiteral("the platform \"%1\"").arg(QGuiApplication::platformName());
    return QStringLiteral("the main window would be drawn at scale %1, set by %2: " SCALE_RULE)
        .arg(scale)
        .arg(setBy.join(QLatin1String(" and ")));
}
