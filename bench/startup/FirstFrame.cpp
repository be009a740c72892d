// SPDX-License-Identifier: MIT
// Linked into the start-up benchmark's programs only: reports the moment the
// first top-level window has painted its first frame, and quits.
//
// It installs itself as the application object is constructed and watches
// every event. The first paint event of a top-level widget marks the frame as
// begun; an event posted then is delivered once that whole repaint, children
// and flush included, has returned to the event loop. At that moment it writes
// one line, "<CLOCK_MONOTONIC nanoseconds> <peak resident KiB>", to the file
// descriptor in FIRST_FRAME_FD (standard output without it) and ends the loop.
// The line is written by FirstFramePainted, which callgrind's --dump-before
// can name to count the instructions from process start to the frame.

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

extern "C" {
// Not inlined, and with a plain name, for callgrind to find.
__attribute__((noinline)) void FirstFramePainted(int Fd, long long Ns, long PeakKiB);
}

void FirstFramePainted(int Fd, long long Ns, long PeakKiB) { dprintf(Fd, "%lld %ld\n", Ns, PeakKiB); }

namespace {

long PeakResidentKiB()
{
    long kib = -1;
    if (FILE* status = std::fopen("/proc/self/status", "r")) {
        char line[256];
        while (std::fgets(line, sizeof line, status))
            if (std::sscanf(line, "VmHWM: %ld kB", &kib) == 1)
                break;
        std::fclose(status);
    }
    return kib;
}

class FirstFrame : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override
    {
        if (!FBegun && Event->type() == QEvent::Paint && Watched->isWidgetType() &&
            static_cast<QWidget*>(Watched)->isWindow()) {
            FBegun = true;
            QCoreApplication::postEvent(this, new QEvent(QEvent::User), Qt::HighEventPriority);
        }
        return false;
    }

    bool event(QEvent* Event) override
    {
        if (Event->type() != QEvent::User)
            return QObject::event(Event);
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        const long long ns = static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
        const char* fd = std::getenv("FIRST_FRAME_FD");
        FirstFramePainted(fd ? std::atoi(fd) : STDOUT_FILENO, ns, PeakResidentKiB());
        QCoreApplication::quit();
        return true;
    }

private:
    bool FBegun = false;
};

void Install()
{
    QCoreApplication* application = QCoreApplication::instance();
    application->installEventFilter(new FirstFrame(application));
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(Install)
