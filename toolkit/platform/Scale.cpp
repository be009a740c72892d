// SPDX-License-Identifier: MIT
#include "Scale.h"

#include "Environment.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QScreen>
#include <QStringList>
#include <QWidget>

namespace {

// Below half its size the window's text is too small to read, and a factor
// far below it leaves Qt no window to map (a denormal one, none it can map);
// above 8 times only a window too big for any screen, which Qt would still
// try to allocate, and spin on.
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

}  // namespace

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
