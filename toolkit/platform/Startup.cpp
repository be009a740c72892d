// SPDX-License-Identifier: MIT
#include "Startup.h"

#include "ProgramIdentity.h"

#include <QByteArray>
#include <QRegularExpression>
#include <QWidget>
#include <QWindow>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

// Larger factors only make a window too big for any screen, which Qt would
// still try to allocate.
constexpr double LargestScaleFactor = 8;

std::optional<std::string> Copy(const char* Text) { return Text ? std::optional<std::string>(Text) : std::nullopt; }

const char* Get(const std::optional<std::string>& Text) { return Text ? Text->c_str() : nullptr; }

// A message as Qt gave it, its context's null pointers kept null: a null
// category is written with no prefix, an empty one as ": ".
struct HeldMessage {
    QtMsgType Type;
    std::optional<std::string> File, Function, Category;
    int Line;
    QString Text;

    QMessageLogContext Context() const { return {Get(File), Line, Get(Function), Get(Category)}; }
};

QtMessageHandler PreviousHandler = nullptr;
std::vector<HeldMessage> Held;

QString Environment(const char* Name) { return QString::fromLocal8Bit(qgetenv(Name)); }

void WriteLine(const QString& Line) { std::fprintf(stderr, "%s\n", Line.toLocal8Bit().constData()); }

// Our line first, then everything Qt said while it tried.
[[noreturn]] void Fail(const QString& Cause)
{
    WriteLine(QString::fromLatin1(ProgramName) + QLatin1String(": ") + Cause);
    for (const HeldMessage& m : Held)
        WriteLine(qFormatLogMessage(m.Type, m.Context(), m.Text));
    std::fflush(stderr);
    std::_Exit(EXIT_FAILURE);
}

// A platform plugin Qt tried, and whether it found it, from Qt's own account.
struct Attempt {
    QString Plugin;
    bool Found;
};

std::vector<Attempt> Attempts()
{
    static const QRegularExpression tried(
        QStringLiteral(R"re(^Could not (find|load) the Qt platform plugin "([^"]*)")re"));
    std::vector<Attempt> attempts;
    for (const HeldMessage& m : Held) {
        if (m.Category != "qt.qpa.plugin")
            continue;
        if (const QRegularExpressionMatch match = tried.match(m.Text); match.hasMatch())
            attempts.push_back({match.captured(2), match.captured(1) == QLatin1String("load")});
    }
    return attempts;
}

QString NamedBy(const QString& Plugin)
{
    const QStringList named = Environment("QT_QPA_PLATFORM").split(QLatin1Char(';'));
    return named.contains(Plugin) ? QStringLiteral(" named by QT_QPA_PLATFORM") : QString();
}

// Why no platform came up, told by the first one Qt tried: the one asked for,
// or Qt's own first choice.
QString CauseOfNoPlatform()
{
    const std::vector<Attempt> attempts = Attempts();
    if (attempts.empty()) {
        // The plugin was loaded and gave up by itself.
        const QString named = Environment("QT_QPA_PLATFORM").section(QLatin1Char(';'), 0, 0);
        if (named.isEmpty())
            return QStringLiteral("Qt's platform plugin could not be started");
        return QStringLiteral("the platform plugin \"%1\" named by QT_QPA_PLATFORM could not be started").arg(named);
    }
    const Attempt& first = attempts.front();
    if (!first.Found)
        return QStringLiteral("there is no platform plugin \"%1\"%2").arg(first.Plugin, NamedBy(first.Plugin));
    const QString display = Environment("DISPLAY");
    const QString wayland = Environment("WAYLAND_DISPLAY");
    if (first.Plugin == QLatin1String("xcb")) {
        if (!display.isEmpty())
            return QStringLiteral("cannot open the display %1").arg(display);
        if (wayland.isEmpty())
            return QStringLiteral("no display to open: neither DISPLAY nor WAYLAND_DISPLAY is set");
        return QStringLiteral("no X display to open: DISPLAY is not set");
    }
    if (first.Plugin.startsWith(QLatin1String("wayland")))
        return QStringLiteral("no Wayland compositor to connect to at %1")
            .arg(wayland.isEmpty() ? QStringLiteral("wayland-0") : wayland);
    return QStringLiteral("the platform plugin \"%1\"%2 could not be loaded").arg(first.Plugin, NamedBy(first.Plugin));
}

// Qt makes the Nth warning fatal when QT_FATAL_WARNINGS is N (any other
// non-empty value counts as 1), and the same for criticals and
// QT_FATAL_CRITICALS; it aborts once the handler has returned. Counting the
// same way tells us beforehand, while the message can still be written.
class FatalCountdown {
public:
    explicit FatalCountdown(const char* Variable) : FVariable(Variable)
    {
        const QByteArray value = qgetenv(Variable);
        if (value.isEmpty())
            return;
        bool ok = false;
        const int count = value.toInt(&ok, 0);
        FLeft = ok ? count : 1;
    }

    bool Next()
    {
        const int left = FLeft;
        if (left != 0)
            --FLeft;
        return left == 1;
    }

    const char* Variable() const { return FVariable; }

private:
    const char* FVariable;
    int FLeft = 0;
};

void StartupMessageHandler(QtMsgType Type, const QMessageLogContext& Context, const QString& Text)
{
    Held.push_back({Type, Copy(Context.file), Copy(Context.function), Copy(Context.category), Context.line, Text});
    if (Type == QtFatalMsg)
        Fail(CauseOfNoPlatform());
    static FatalCountdown warnings("QT_FATAL_WARNINGS");
    static FatalCountdown criticals("QT_FATAL_CRITICALS");
    FatalCountdown* countdown = Type == QtWarningMsg ? &warnings : Type == QtCriticalMsg ? &criticals : nullptr;
    if (countdown && countdown->Next())
        Fail(QStringLiteral("Qt stopped at a %1 that %2 makes fatal")
                 .arg(Type == QtWarningMsg ? QStringLiteral("warning") : QStringLiteral("critical message"),
                      QLatin1String(countdown->Variable())));
}

// A closed standard descriptor would be the next one opened, the display
// connection's, which would then receive whatever is written to it.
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

// An environment value as it can be shown on one line of a terminal.
std::string Printable(const QByteArray& Value)
{
    constexpr qsizetype Longest = 40;
    std::string shown;
    for (const char c : Value.left(Longest)) {
        if (c >= 0x20 && c < 0x7F) {
            shown += c;
        } else {
            char escape[5];
            std::snprintf(escape, sizeof escape, "\\x%02X", static_cast<unsigned char>(c));
            shown += escape;
        }
    }
    if (Value.size() > Longest)
        shown += "...";
    return shown;
}

void SetAsideUnsoundScaleFactor()
{
    const QByteArray value = qgetenv("QT_SCALE_FACTOR");
    if (value.isEmpty())
        return;
    bool ok = false;
    const double factor = value.toDouble(&ok);
    if (ok && std::isfinite(factor) && factor > 0 && factor <= LargestScaleFactor)
        return;
    std::fprintf(stderr, "%s: QT_SCALE_FACTOR=%s set aside: a scale factor is above 0 and at most %g; using 1\n",
                 ProgramName, Printable(value).c_str(), LargestScaleFactor);
    qunsetenv("QT_SCALE_FACTOR");
}

}  // namespace

std::unique_ptr<QApplication> StartToolkit()
{
    HoldStandardDescriptors();
    SetAsideUnsoundScaleFactor();

    // Qt takes the application's name, and the window's class, from the
    // first argument.
    static std::string name = ProgramName;
    static int argc = 1;
    static char* argv[] = {name.data(), nullptr};
    PreviousHandler = qInstallMessageHandler(StartupMessageHandler);
    auto toolkit = std::make_unique<QApplication>(argc, argv);
    if (QGuiApplication::screens().isEmpty())
        Fail(QStringLiteral("the platform \"%1\" came up with no screen").arg(QGuiApplication::platformName()));
    qInstallMessageHandler(PreviousHandler);
    for (const HeldMessage& m : std::exchange(Held, {}))
        PreviousHandler(m.Type, m.Context(), m.Text);
    return toolkit;
}

void CheckShown(const QWidget& Window)
{
    // A scale that leaves the window no size on the screen leaves it unmapped:
    // the program would idle with nothing to see.
    const QWindow* window = Window.windowHandle();
    if (Window.isVisible() && window && window->handle() && std::isfinite(window->devicePixelRatio()) &&
        window->devicePixelRatio() > 0 && window->width() > 0 && window->height() > 0)
        return;
    std::fprintf(stderr, "%s: the main window cannot be shown: the platform \"%s\" gave it no place on the screen\n",
                 ProgramName, qPrintable(QGuiApplication::platformName()));
    std::fflush(stderr);
    std::_Exit(EXIT_FAILURE);
}
