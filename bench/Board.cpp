#include "Board.h"

#include <QEvent>
#include <QTest>
#include <QWindow>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

class PaintCounter : public QObject {
public:
    long Count = 0;

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override
    {
        if (Event->type() == QEvent::Paint)
            ++Count;
        return QObject::eventFilter(Watched, Event);
    }
};

namespace {

[[noreturn]] void Fail(const char* What)
{
    std::fprintf(stderr, "board: %s\n", What);
    std::exit(EXIT_FAILURE);
}

}  // namespace

Board::Board() : FPaints(std::make_unique<PaintCounter>())
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    FApplication.Initialize();
    FApplication.CreateForm(FForm);
    FForm->show();
    if (!QTest::qWaitForWindowExposed(FForm->windowHandle()))
        Fail("the window was never exposed");
    for (QWidget* watched : {static_cast<QWidget*>(FForm->StringGrid1->viewport()),
                             static_cast<QWidget*>(FForm->Button1), static_cast<QWidget*>(FForm->Button2),
                             static_cast<QWidget*>(FForm->Button3)})
        watched->installEventFilter(FPaints.get());
}

Board::~Board() = default;

void Board::Click(TButton* Button)
{
    // QTest's window overload goes through QWindowSystemInterface, with
    // timestamps far enough apart that no two clicks make a double click,
    // and processes the posted events, the repaint among them, before it returns.
    const QPoint centre = Button->mapTo(FForm, Button->rect().center());
    QTest::mouseClick(FForm->windowHandle(), Qt::LeftButton, Qt::NoModifier, centre);
}

long Board::Paints() const { return FPaints->Count; }

std::size_t ResidentBytes()
{
    // The second field of /proc/self/statm, in pages. Read without stdio, and
    // parsed by hand, so that reading it touches as little as possible.
    char text[128] = {};
    const int fd = open("/proc/self/statm", O_RDONLY | O_CLOEXEC);
    const ssize_t got = fd < 0 ? -1 : read(fd, text, sizeof text - 1);
    if (fd >= 0)
        close(fd);
    const char* c = text;
    while (got > 0 && *c && *c != ' ')
        ++c;
    std::size_t pages = 0;
    for (++c; got > 0 && *c >= '0' && *c <= '9'; ++c)
        pages = pages * 10 + static_cast<std::size_t>(*c - '0');
    if (pages == 0)
        Fail("cannot read /proc/self/statm");
    return pages * static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
}
