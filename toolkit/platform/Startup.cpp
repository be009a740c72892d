// SPDX-License-Identifier: MIT
#include "Startup.h"

#include "Environment.h"
#include "ProgramIdentity.h"

#include <QByteArray>
#include <QRegularExpression>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <signal.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace {

QtMessageHandler QtHandler = nullptr;
// Once the main window has been drawn the start is over: what ends the
// program from then on is no failed start. A lost connection is the session
// ending the program from the moment the window is asked for, before anyone
// can see it.
std::atomic<bool> Started = false;
std::atomic<bool> Shown = false;
// The first platform plugin Qt tried, and whether it found it.
QString FirstPlugin;
bool FirstPluginFound = false;

QString Environment(const char* Name) { return QString::fromLocal8Bit(qgetenv(Name)); }

// The thread that ends the process: the first that comes to end it (more
// than one of Qt's may meet a lost connection, or crash at it). Any other
// waits a while for it, so that the first one's line stays the last; only a
// while, for the first may wait on a lock the other holds. Signal-safe.
std::atomic<long> Ending = 0;

void Claim()
{
    long first = 0;
    if (const long me = syscall(SYS_gettid); Ending.compare_exchange_strong(first, me) || first == me)
        return;
    const timespec wait = {2, 0};
    nanosleep(&wait, nullptr);
}

[[noreturn]] void End(int Status, const QString& Cause)
{
    const QByteArray line = ProgramName + (": " + Cause.toLocal8Bit()) + '\n';
    Claim();
    (void)!write(STDERR_FILENO, line.constData(), line.size());
    std::_Exit(Status);
}

[[noreturn]] void Fail(const QString& Cause) { End(EXIT_FAILURE, Cause); }

// What the program reads in Qt's own messages to name a cause: Qt 6.4's
// English texts. Should Qt word them otherwise, the startup_test rows beside
// them fail (Qt's own line still comes; the program's names less).
// "no such platform", "the first of two missing platforms", and "no Wayland
// compositor" with the rows after it (where Qt found the plugin):
const char* const TriedPlugin = R"re(^Could not (find|load) the Qt platform plugin "([^"]*)")re";
// After the first three Qt ends the process itself; after the last it would
// wait for ever.
enum class Lost { Nothing, Wayland, X11 };
constexpr struct {
    const char* Start;
    const char* Cause;  // %1: where the connection was
    Lost Connection;
} QtWords[] = {
    // "a compositor that closes the connection"
    {"The Wayland connection broke", "the Wayland compositor %1 closed the connection", Lost::Wayland},
    // "a Wayland socket that is no socket"
    {"The Wayland connection experienced a fatal error", "the connection to the Wayland compositor %1 failed",
     Lost::Wayland},
    // "the X display ends while the window is up"
    {"The X11 connection broke", "the X display %1 closed the connection", Lost::X11},
    // "a process limit of 1", "a process limit of 2"
    {"QThread::start: Thread creation error", "Qt could not start a thread it needs", Lost::Nothing},
};

QString NamedBy(const QString& Plugin)
{
    const QStringList named = Environment("QT_QPA_PLATFORM").split(QLatin1Char(';'));
    return named.contains(Plugin) ? QStringLiteral(" named by QT_QPA_PLATFORM") : QString();
}

// What Qt's Wayland plugin connects to: the descriptor WAYLAND_SOCKET names,
// or else the socket WAYLAND_DISPLAY names. Read before Qt starts: the
// Wayland library takes WAYLAND_SOCKET out of the environment.
QString WaylandPlace;

void NoteWaylandPlace()
{
    const QString display = Environment("WAYLAND_DISPLAY");
    if (const QString fd = Environment("WAYLAND_SOCKET"); !fd.isEmpty())
        WaylandPlace = QStringLiteral("on the descriptor %1 named by WAYLAND_SOCKET").arg(fd);
    else
        WaylandPlace = QStringLiteral("at ") + (display.isEmpty() ? QStringLiteral("wayland-0") : display);
}

// Why no platform came up, told by the first one Qt tried: the one asked for,
// or Qt's own first choice.
QString CauseOfNoPlatform()
{
    const QString display = Environment("DISPLAY");
    if (FirstPlugin.isEmpty()) {
        // The plugin was loaded and gave up by itself.
        const QString named = Environment("QT_QPA_PLATFORM").section(QLatin1Char(';'), 0, 0);
        if (named.isEmpty())
            return QStringLiteral("Qt's platform plugin could not be started");
        return QStringLiteral("the platform plugin \"%1\" named by QT_QPA_PLATFORM could not be started").arg(named);
    }
    if (!FirstPluginFound)
        return QStringLiteral("there is no platform plugin \"%1\"%2").arg(FirstPlugin, NamedBy(FirstPlugin));
    if (FirstPlugin == QLatin1String("xcb")) {
        if (!display.isEmpty())
            return QStringLiteral("cannot open the display %1").arg(display);
        if (qgetenv("WAYLAND_DISPLAY").isEmpty())
            return QStringLiteral("no display to open: neither DISPLAY nor WAYLAND_DISPLAY is set");
        return QStringLiteral("no X display to open: DISPLAY is not set");
    }
    if (FirstPlugin.startsWith(QLatin1String("wayland")))
        return QStringLiteral("no Wayland compositor to connect to ") + WaylandPlace;
    return QStringLiteral("the platform plugin \"%1\"%2 could not be loaded").arg(FirstPlugin, NamedBy(FirstPlugin));
}

// Qt makes the Nth warning fatal when QT_FATAL_WARNINGS is N (base 0, so
// "0x2" too; any other non-empty value counts as 1), and the same for
// criticals and QT_FATAL_CRITICALS; it aborts once the handler has returned.
// Counting the same way tells us beforehand, while our line can still
// follow its message.
int FatalCount(const char* Variable)
{
    const QByteArray value = qgetenv(Variable);
    bool ok = false;
    const int count = value.toInt(&ok, 0);
    return value.isEmpty() ? 0 : ok ? count : 1;
}

bool CountDown(std::atomic<int>& Left)
{
    int left = Left.load();
    while (left != 0 && !Left.compare_exchange_weak(left, left - 1)) {
    }
    return left == 1;
}

void MessageHandler(QtMsgType Type, const QMessageLogContext& Context, const QString& Text)
{
    for (const auto& words : QtWords) {
        if (!Text.startsWith(QLatin1String(words.Start)))
            continue;
        Claim();  // before Qt's line, which is then the last but ours
        QtHandler(Type, Context, Text);
        const QString place = words.Connection == Lost::Wayland ? WaylandPlace : Environment("DISPLAY");
        End(words.Connection != Lost::Nothing && Shown ? EXIT_SUCCESS : EXIT_FAILURE,
            QString::fromLatin1(words.Cause).replace(QLatin1String("%1"), place));
    }
    QtHandler(Type, Context, Text);
    static const QRegularExpression tried(QString::fromLatin1(TriedPlugin));
    if (FirstPlugin.isEmpty() && qstrcmp(Context.category, "qt.qpa.plugin") == 0) {
        if (const QRegularExpressionMatch match = tried.match(Text); match.hasMatch()) {
            FirstPlugin = match.captured(2);
            FirstPluginFound = match.captured(1) == QLatin1String("load");
        }
    }
    if (Started)
        return;
    if (Type == QtFatalMsg)
        Fail(CauseOfNoPlatform());
    static std::atomic<int> warnings = FatalCount("QT_FATAL_WARNINGS");
    static std::atomic<int> criticals = FatalCount("QT_FATAL_CRITICALS");
    if (Type == QtWarningMsg && CountDown(warnings))
        Fail(QStringLiteral("Qt stopped at a warning that QT_FATAL_WARNINGS makes fatal"));
    if (Type == QtCriticalMsg && CountDown(criticals))
        Fail(QStringLiteral("Qt stopped at a critical message that QT_FATAL_CRITICALS makes fatal"));
}

// A crash while Qt starts (Qt 6.4's xcb plugin crashes on a display that goes
// away meanwhile; fontconfig on a small stack; GLib stops at a trap when it
// runs out of descriptors) ends the start like any other failure, with our
// line last. The handler runs on a stack of its own: the crash may be the
// stack's end.
constexpr int CrashSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT, SIGTRAP, SIGSYS, SIGXCPU, SIGXFSZ};
// What ends the program from outside at any time (the session, a terminal,
// a user) ends it as a close does, with a line naming it.
constexpr struct {
    int Signal;
    const char* Name;
} EndSignals[] = {{SIGTERM, "SIGTERM"}, {SIGHUP, "SIGHUP"}, {SIGINT, "SIGINT"}};
constexpr std::size_t Crashes = std::size(CrashSignals);
constexpr std::size_t Signals = Crashes + std::size(EndSignals);
struct sigaction PreviousActions[Crashes];
char SignalLines[Signals][160];
int SignalLineLengths[Signals];
char SignalStack[64 * 1024];

int SignalAt(std::size_t I) { return I < Crashes ? CrashSignals[I] : EndSignals[I - Crashes].Signal; }

void OnSignal(int Signal)
{
    std::size_t i = 0;
    while (i < Signals && SignalAt(i) != Signal)
        ++i;
    Claim();
    if (i < Signals)
        (void)!write(STDERR_FILENO, SignalLines[i], SignalLineLengths[i]);
    _exit(i < Crashes ? EXIT_FAILURE : EXIT_SUCCESS);
}

void CatchSignals()
{
    static const stack_t stack = {SignalStack, 0, sizeof SignalStack};
    sigaltstack(&stack, nullptr);
    signal(SIGPIPE, SIG_IGN);  // a closed pipe or display is noticed where it is written to
    struct sigaction action = {};
    action.sa_handler = OnSignal;
    // Kept for every delivery: two threads may crash at once (both out of
    // descriptors, say), and the second must wait for the first's line, not
    // die by the signal.
    action.sa_flags = SA_ONSTACK;
    for (std::size_t i = 0; i < Signals; ++i) {
        SignalLineLengths[i] =
            i < Crashes ? std::snprintf(SignalLines[i], sizeof SignalLines[i], "%s: Qt crashed while starting (%s)\n",
                                        ProgramName, strsignal(SignalAt(i)))
                        : std::snprintf(SignalLines[i], sizeof SignalLines[i], "%s: ended by %s\n", ProgramName,
                                        EndSignals[i - Crashes].Name);
        sigaction(SignalAt(i), &action, i < Crashes ? &PreviousActions[i] : nullptr);
    }
}

void EndStart()
{
    if (Started.exchange(true))
        return;
    for (std::size_t i = 0; i < Crashes; ++i)
        sigaction(CrashSignals[i], &PreviousActions[i], nullptr);
}

// Once the window system has asked the window to close, a crash ends the
// process as the close would have: Qt 6.4's Wayland plugin was seen to fail
// an assertion of libwayland's as the window and Qt went.
void CrashesEndAsTheClose()
{
    EndStart();
    struct sigaction ending = {};
    ending.sa_handler = [](int) { _exit(EXIT_SUCCESS); };
    for (const int signal : CrashSignals)
        sigaction(signal, &ending, nullptr);
}

// The start ends once the window's first expose has been handled, which is
// when Qt paints it the first time: what goes wrong there still ends the
// start. It ends at the latest with the window.
class WindowWatch : public QObject {
public:
    using QObject::QObject;
    ~WindowWatch() override { EndStart(); }

    bool eventFilter(QObject* Watched, QEvent* Event) override
    {
        if (Event->type() == QEvent::Expose && static_cast<QWindow*>(Watched)->isExposed())
            QMetaObject::invokeMethod(this, &EndStart, Qt::QueuedConnection);
        else if (Event->type() == QEvent::Close)
            CrashesEndAsTheClose();
        return false;
    }
};

// With no window manager to place it, the window goes where its description
// puts it as far as the screen allows, its top-left corner on the screen.
void PlaceOnScreen(QWidget& Window)
{
    const QScreen* screen = Window.screen();
    if (!screen || QGuiApplication::platformName() != QLatin1String("xcb") ||
        !RootWindowProperty("_NET_SUPPORTING_WM_CHECK").isEmpty())
        return;
    const QRect room = screen->geometry();  // no frame around it either
    Window.move(std::max(room.left(), std::min(Window.x(), room.right() + 1 - Window.width())),
                std::max(room.top(), std::min(Window.y(), room.bottom() + 1 - Window.height())));
}

}  // namespace

std::unique_ptr<QApplication> StartToolkit()
{
    EndStart();  // of a toolkit before this one that went before it showed a window
    HoldStandardDescriptors();
    SetAsideUnsoundScales();
    SetAsideSilentBuses();
    NoteWaylandPlace();

    // Qt takes the application's name, and the window's class, from the
    // first argument.
    static std::string name = ProgramName;
    static int argc = 1;
    static char* argv[] = {name.data(), nullptr};
    if (!QtHandler)
        QtHandler = qInstallMessageHandler(MessageHandler);
    Started = Shown = false;
    CatchSignals();
    auto toolkit = std::make_unique<QApplication>(argc, argv);
    if (QGuiApplication::screens().isEmpty())
        Fail(QStringLiteral("the platform \"%1\" came up with no screen").arg(QGuiApplication::platformName()));
    SetAsideSilentDisplayBus();
    return toolkit;
}

void ShowMainWindow(QWidget& Window)
{
    if (const QString unsound = UnsoundScale(Window); !unsound.isEmpty())
        Fail(unsound);
    // Qt (seen in 6.4) draws nothing on a display of 256 colours, only warnings.
    if (const QScreen* screen = Window.screen(); screen && screen->depth() <= 8)
        Fail(QStringLiteral("the display has %1-bit colour, which Qt cannot draw in").arg(screen->depth()));
    PlaceOnScreen(Window);
    Shown = true;
    Window.show();
    if (QtHandler)  // else the toolkit was brought up by someone else
        Window.windowHandle()->installEventFilter(new WindowWatch(Window.windowHandle()));
}

void EndToolkit(std::unique_ptr<QApplication> Toolkit)
{
    if (!Toolkit)
        return;
    CrashesEndAsTheClose();
    constexpr auto Deadline = std::chrono::milliseconds(500);
    std::mutex mutex;
    std::condition_variable ended;
    bool done = false;
    std::thread watch;
    try {
        watch = std::thread([&] {
            std::unique_lock<std::mutex> lock(mutex);
            if (ended.wait_for(lock, Deadline, [&] { return done; }))
                return;
#if defined(__SANITIZE_ADDRESS__)
            __lsan_do_leak_check();
#endif
            std::fflush(nullptr);
            _exit(EXIT_SUCCESS);
        });
    } catch (const std::system_error&) {
        // No thread to watch the teardown with: the process ends before it.
        std::fflush(nullptr);
        _exit(EXIT_SUCCESS);
    }
    Toolkit.reset();
    {
        const std::lock_guard<std::mutex> lock(mutex);
        done = true;
    }
    ended.notify_one();
    watch.join();
}
