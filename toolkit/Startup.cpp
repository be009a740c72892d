// SPDX-License-Identifier: MIT
#include "Startup.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

// Creates the QApplication while a temporary message handler stands in for the usual one. That
// handler queues what is not fatal and ends the process on a fatal message; once construction
// succeeds, the earlier handler is put back and gets the queue in its original order.
// PreviousHandler and Held are shared without a lock.
const char* ProgramName() { return program_invocation_short_name; }

namespace {

struct HeldMessage {
    QtMsgType Type;
    std::string Category;
    QString Text;
};

QtMessageHandler PreviousHandler = nullptr;
std::vector<HeldMessage> Held;

void StartupMessageHandler(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (type != QtFatalMsg) {
        Held.push_back({type, context.category ? context.category : "", text});
        return;
    }
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if ((!display || !*display) && (!wayland || !*wayland))
        std::fprintf(stderr, "%s: no display to open: neither DISPLAY nor WAYLAND_DISPLAY is set\n", ProgramName());
    else
        std::fprintf(stderr, "%s: cannot open the display %s\n", ProgramName(),
                     display && *display ? display : wayland);
    // Returning would let Qt abort; _Exit also skips static destructors and exit handlers while
    // the application object is half made.
    std::_Exit(EXIT_FAILURE);
}

}  // namespace

std::unique_ptr<QApplication> StartToolkit()
{
    // Static, because QApplication keeps references to both for as long as it lives.
    static int argc = 1;
    static char* argv[] = {program_invocation_short_name, nullptr};
    PreviousHandler = qInstallMessageHandler(StartupMessageHandler);
    auto toolkit = std::make_unique<QApplication>(argc, argv);
    qInstallMessageHandler(PreviousHandler);
    for (const HeldMessage& m : std::exchange(Held, {})) {
        const QMessageLogContext context(nullptr, 0, nullptr, m.Category.c_str());
        PreviousHandler(m.Type, context, m.Text);
    }
    return toolkit;
}
