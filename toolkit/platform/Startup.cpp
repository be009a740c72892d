// SPDX-License-Identifier: MIT
#include "Startup.h"

#include "Environment.h"
#include "ProgramIdentity.h"
#include "Scale.h"

#include <QByteArray>
#include <QRegularExpression>
#include <QWidget>
#include <QWindow>

#include <unistd.h>

#include <atomic>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>
#include <utility>

namespace {

QtMessageHandler QtHandler = nullptr;
// The first platform plugin Qt tried, and whether it found it.
QString FirstPlugin;
bool FirstPluginFound = false;

QString Environment(const char* Name) { return QString::fromLocal8Bit(qgetenv(Name)); }

[[noreturn]] void Fail(const QString& Cause)
{
    std::fprintf(stderr, "%s: %s\n", ProgramName, Cause.toLocal8Bit().constData());
    std::fflush(stderr);
    std::_Exit(EXIT_FAILURE);
}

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

// Qt makes the Nth warning fatal when QT_FATAL_WARNINGS is N (any other
// non-empty value counts as 1), and the same for criticals and
// QT_FATAL_CRITICALS; it aborts once the handler has returned. Counting the
// same way tells us beforehand, while our line can still follow its message.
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

void StartupMessageHandler(QtMsgType Type, const QMessageLogContext& Context, const QString& Text)
{
    QtHandler(Type, Context, Text);
    static const QRegularExpression tried(
        QStringLiteral(R"re(^Could not (find|load) the Qt platform plugin "([^"]*)")re"));
    if (FirstPlugin.isEmpty() && qstrcmp(Context.category, "qt.qpa.plugin") == 0) {
        if (const QRegularExpressionMatch match = tried.match(Text); match.hasMatch()) {
            FirstPlugin = match.captured(2);
            FirstPluginFound = match.captured(1) == QLatin1String("load");
        }
    }
    if (Type == QtFatalMsg)
        Fail(CauseOfNoPlatform());
    // Qt's Wayland plugin ends the process with _exit(1) right after these.
    if (Text.startsWith(QLatin1String("The Wayland connection broke")))
        Fail(QStringLiteral("the Wayland compositor %1 closed the connection").arg(WaylandPlace));
    if (Text.startsWith(QLatin1String("The Wayland connection experienced a fatal error")))
        Fail(QStringLiteral("the connection to the Wayland compositor %1 failed").arg(WaylandPlace));
    static std::atomic<int> warnings = FatalCount("QT_FATAL_WARNINGS");
    static std::atomic<int> criticals = FatalCount("QT_FATAL_CRITICALS");
    if (Type == QtWarningMsg && CountDown(warnings))
        Fail(QStringLiteral("Qt stopped at a warning that QT_FATAL_WARNINGS makes fatal"));
    if (Type == QtCriticalMsg && CountDown(criticals))
        Fail(QStringLiteral("Qt stopped at a critical message that QT_FATAL_CRITICALS makes fatal"));
}

// A crash while Qt starts (Qt 6.4's xcb plugin crashes on a display that goes
// away meanwhile) ends the start like any other failure, with our line last.
constexpr int CrashSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};
struct sigaction PreviousActions[std::size(CrashSignals)];
char CrashLines[std::size(CrashSignals)][160];
int CrashLineLengths[std::size(CrashSignals)];

void OnCrash(int Signal)
{
    for (std::size_t i = 0; i < std::size(CrashSignals); ++i)
        if (CrashSignals[i] == Signal && write(STDERR_FILENO, CrashLines[i], CrashLineLengths[i]) < 0)
            break;
    _exit(EXIT_FAILURE);
}

void CatchCrashes()
{
    struct sigaction action = {};
    action.sa_handler = OnCrash;
    action.sa_flags = SA_RESETHAND;
    for (std::size_t i = 0; i < std::size(CrashSignals); ++i) {
        CrashLineLengths[i] = std::snprintf(CrashLines[i], sizeof CrashLines[i], "%s: Qt crashed while starting (%s)\n",
                                            ProgramName, strsignal(CrashSignals[i]));
        sigaction(CrashSignals[i], &action, &PreviousActions[i]);
    }
}

void EndStart()
{
    if (!QtHandler)
        return;
    for (std::size_t i = 0; i < std::size(CrashSignals); ++i)
        sigaction(CrashSignals[i], &PreviousActions[i], nullptr);
    qInstallMessageHandler(std::exchange(QtHandler, nullptr));
}

// The start ends once the window's first expose has been handled, which is
// when Qt paints it the first time: what goes wrong there, as on a display
// of 256 colours, still ends the start. It ends at the latest with the window.
class FirstExpose : public QObject {
public:
    using QObject::QObject;
    ~FirstExpose() override { EndStart(); }

    bool eventFilter(QObject* Watched, QEvent* Event) override
    {
        if (Event->type() == QEvent::Expose && static_cast<QWindow*>(Watched)->isExposed())
            deleteLater();
        return false;
    }
};

}  // namespace

std::unique_ptr<QApplication> StartToolkit()
{
    EndStart();  // of a toolkit before this one that went before it showed a window
    HoldStandardDescriptors();
    SetAsideUnsoundScales();
    StartNoSessionBus();
    NoteWaylandPlace();

    // Qt takes the application's name, and the window's class, from the
    // first argument.
    static std::string name = ProgramName;
    static int argc = 1;
    static char* argv[] = {name.data(), nullptr};
    QtHandler = qInstallMessageHandler(StartupMessageHandler);
    CatchCrashes();
    auto toolkit = std::make_unique<QApplication>(argc, argv);
    if (QGuiApplication::screens().isEmpty())
        Fail(QStringLiteral("the platform \"%1\" came up with no screen").arg(QGuiApplication::platformName()));
    return toolkit;
}

void ShowMainWindow(QWidget& Window)
{
    if (const QString unsound = UnsoundScale(Window); !unsound.isEmpty())
        Fail(unsound);
    Window.show();
    // A scale that leaves the window no size on the screen leaves it unmapped:
    // the program would idle with nothing to see.
    const QWindow* window = Window.windowHandle();
    if (!Window.isVisible() || !window || !window->handle() || !std::isfinite(window->devicePixelRatio()) ||
        window->devicePixelRatio() <= 0 || window->width() <= 0 || window->height() <= 0)
        Fail(QStringLiteral("the main window cannot be shown: the platform \"%1\" gave it no place on the screen")
                 .arg(QGuiApplication::platformName()));
    if (QtHandler)  // else the toolkit was brought up by someone else
        Window.windowHandle()->installEventFilter(new FirstExpose(Window.windowHandle()));
}
