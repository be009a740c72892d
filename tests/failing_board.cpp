// SPDX-License-Identifier: MIT
// The program as it ships, but for a board whose refresh can be made to fail
// on command, for tests that play it on an X server. It reads commands, one a
// line, on standard input:
//   fail once     the next refresh fails; the failure's box mends the board
//   fail always   every refresh fails from now on
//   state         prints "moves M boxes B": the moves the predictor counts
//                 and the failure boxes shown so far
//   ok            prints "ok X Y": the centre of the OK button of the box
//                 that has the focus, in the box's own coordinates, or "ok none"
//   click NAME    clicks the button NAME as a pointer would
// and prints "box B: MESSAGE" whenever a failure's box comes up.
#include "Main.h"
#include "Shell.h"

#include <QAbstractButton>
#include <QApplication>
#include <QByteArray>
#include <QEvent>
#include <QMessageBox>
#include <QSocketNotifier>

#include <unistd.h>
#include <cstdio>
#include <functional>
#include <utility>

namespace {

// Calls OnShow with each message box as it comes up.
class BoxWatch : public QObject {
public:
    std::function<void(QMessageBox*)> OnShow;

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override
    {
        if (Event->type() == QEvent::Show)
            if (auto* box = qobject_cast<QMessageBox*>(Watched))
                OnShow(box);
        return QObject::eventFilter(Watched, Event);
    }
};

class FailingBoard : public TForm1 {
public:
    explicit FailingBoard(TComponent* Owner) : TForm1(Owner)
    {
        FBoxes.OnShow = [this](QMessageBox* box) {
            std::printf("box %d: %s\n", ++FBoxCount, qPrintable(box->text()));
            std::fflush(stdout);
            if (std::exchange(FMendOnBox, false))
                StringGrid1->setRowCount(10);
        };
        qApp->installEventFilter(&FBoxes);
        connect(&FCommands, &QSocketNotifier::activated, this, [this] { ReadCommands(); });
    }

private:
    // Unbuffered: the notifier says only what the pipe holds, and every
    // command that has come is carried out, however many came at once.
    void ReadCommands()
    {
        char chunk[256];
        const ssize_t length = ::read(STDIN_FILENO, chunk, sizeof chunk);
        if (length <= 0) {
            FCommands.setEnabled(false);
            return;
        }
        FPending.append(chunk, length);
        for (qsizetype end; (end = FPending.indexOf('\n')) >= 0; FPending.remove(0, end + 1))
            Command(QString::fromLatin1(FPending.left(end)).trimmed());
    }

    void Command(const QString& command)
    {
        if (command == "fail once" || command == "fail always") {
            FMendOnBox = command == "fail once";
            // A grid one row short: the refresh's first write to the last row throws.
            StringGrid1->setRowCount(9);
        } else if (command == "ok") {
            const auto* box = qobject_cast<QMessageBox*>(QApplication::activeWindow());
            const QAbstractButton* ok = box ? box->button(QMessageBox::Ok) : nullptr;
            if (ok) {
                const QPoint centre = ok->mapTo(box, ok->rect().center());
                std::printf("ok %d %d\n", centre.x(), centre.y());
            } else {
                std::printf("ok none\n");
            }
        } else if (command.startsWith("click ")) {
            // Where there is no pointer to click with (a headless compositor).
            if (auto* button = findChild<QAbstractButton*>(command.mid(6)))
                button->click();
            else
                std::printf("no button %s\n", qPrintable(command.mid(6)));
        } else if (command == "state") {
            std::printf("moves %d boxes %d\n", Predictor.MovesPlayed(), FBoxCount);
        } else {
            std::printf("unknown command %s\n", qPrintable(command));
        }
        std::fflush(stdout);
    }

    QByteArray FPending;
    BoxWatch FBoxes;
    int FBoxCount = 0;
    bool FMendOnBox = false;
    QSocketNotifier FCommands{STDIN_FILENO, QSocketNotifier::Read};
};

FailingBoard* Board = nullptr;

}  // namespace

int main(int, char*[])
{
    TApplication application;
    return RunShell(Board);
}
