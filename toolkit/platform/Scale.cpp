// SPDX-License-Identifier: MIT
#include "Scale.h"

#include "ProgramIdentity.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QScreen>
#include <QStringList>
#include <QWidget>

#include <cmath>
#include <cstdio>
#include <string>

namespace {

// Larger factors only make a window too big for any screen, which Qt would
// still try to allocate, and spin on.
constexpr double LargestScale = 8;
// The font DPI that X11 and Wayland take as scale 1.
constexpr int BaseDpi = 96;

// An environment value as it can be shown on one line of a terminal.
std::string Printable(const QByteArray& Value)
{
    constexpr qsizetype Longest = 40;
    std::string shown;
    for (const char c : Value.left(Longest)) {
        char escape[5];
        std::snprintf(escape, sizeof escape, "\\x%02X", static_cast<unsigned char>(c));
        shown += c >= 0x20 && c < 0x7F ? std::string(1, c) : std::string(escape);
    }
    return Value.size() > Longest ? shown + "..." : shown;
}

bool SoundFactor(const QByteArray& Text, double Largest)
{
    bool ok = false;
    const double factor = Text.trimmed().toDouble(&ok);
    return ok && std::isfinite(factor) && factor > 0 && factor <= Largest;
}

void SetAside(const char* Variable, const char* Rule)
{
    std::fprintf(stderr, "%s: %s=%s set aside: %s\n", ProgramName, Variable, Printable(qgetenv(Variable)).c_str(),
                 Rule);
    qunsetenv(Variable);
}

// Each of the settings that scale the window is held to the rule of
// QT_SCALE_FACTOR on its own; what they come to together is checked once Qt
// is up.
}  // namespace

void SetAsideUnsoundScales()
{
    if (qEnvironmentVariableIsSet("QT_SCALE_FACTOR") && !SoundFactor(qgetenv("QT_SCALE_FACTOR"), LargestScale))
        SetAside("QT_SCALE_FACTOR", "a scale factor is above 0 and at most 8; using 1");
    // "2;1" or "HDMI-1=2;DP-1=1": a factor a screen.
    for (const QByteArray& screen : qgetenv("QT_SCREEN_SCALE_FACTORS").split(';')) {
        if (!screen.isEmpty() && !SoundFactor(screen.mid(screen.lastIndexOf('=') + 1), LargestScale)) {
            SetAside("QT_SCREEN_SCALE_FACTORS", "a scale factor is above 0 and at most 8; using the screens' own");
            break;
        }
    }
    // Qt reads the DPI as a whole number, and ignores it when that is 0.
    const int dpi = qEnvironmentVariableIntValue("QT_FONT_DPI");
    if (dpi < 0 || dpi > LargestScale * BaseDpi)
        SetAside("QT_FONT_DPI", "a font DPI is above 0 and at most 768, scale 8; using the screen's own");
}

QString UnsoundScale(const QWidget& Window)
{
    const double scale = Window.screen() ? Window.screen()->devicePixelRatio() : 1;
    if (scale <= LargestScale)
        return {};
    QStringList setBy;
    for (const char* variable : {"QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS", "QT_FONT_DPI"})
        if (qEnvironmentVariableIsSet(variable))
            setBy << QLatin1String(variable);
    if (setBy.isEmpty())
        setBy << QStringLiteral("the platform \"%1\"").arg(QGuiApplication::platformName());
    return QStringLiteral(
               "the main window would be drawn at scale %1, set by %2: a scale factor is above 0 and at most 8")
        .arg(scale)
        .arg(setBy.join(QLatin1String(" and ")));
}
