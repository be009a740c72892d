// SPDX-License-Identifier: MIT
// One window, the program's or the stock-Qt one, clicked through the window
// system's event path in a seeded random game, for callgrind to count. The
// counted clicks are those inside MeasuredClicks (--toggle-collect), after as
// many uncounted ones that run every path once first.
//   click_counts program|stock CLICKS

#include "MainWindow.h"
#include "StockWindow.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QWindow>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <random>

extern "C" {
// Not inlined, and with a plain name, for callgrind to find.
__attribute__((noinline)) void MeasuredClicks(long Clicks, std::mt19937* Player, const std::function<void(int)>* Click);
}

void MeasuredClicks(long Clicks, std::mt19937* Player, const std::function<void(int)>* Click)
{
    for (long k = 0; k < Clicks; ++k)
        (*Click)(static_cast<int>((*Player)() % MoveCount));
}

namespace {

constexpr long WarmUp = 100;

// Clicks that run every path once, then the counted ones; false if a click
// did not play its move.
bool Play(long Clicks, const std::function<void(int)>& Click, const MovePredictor& Game)
{
    std::mt19937 player(2024);
    for (long k = 0; k < WarmUp; ++k)
        Click(static_cast<int>(player() % MoveCount));
    MeasuredClicks(Clicks, &player, &Click);
    if (Game.MovesPlayed() == WarmUp + Clicks)
        return true;
    std::fprintf(stderr, "click_counts: %ld clicks played %d moves\n", WarmUp + Clicks, Game.MovesPlayed());
    return false;
}

}  // namespace

int main(int argc, char* argv[])
{
    const long clicks = argc > 2 ? std::strtol(argv[2], nullptr, 10) : 0;
    const bool program = argc > 2 && std::strcmp(argv[1], "program") == 0;
    if (clicks <= 0 || (!program && std::strcmp(argv[1], "stock") != 0)) {
        std::fprintf(stderr, "usage: %s program|stock CLICKS\n", argv[0]);
        return 2;
    }
    if (program) {
        MainWindow window;
        if (!window.Open(MainWindow::Wait::Exposed))
            return EXIT_FAILURE;
        TButton* const buttons[MoveCount] = {window.Form->Button1, window.Form->Button2, window.Form->Button3};
        return Play(
                   clicks, [&](int m) { window.ClickThroughWindowSystem(buttons[m]); }, window.Form->Predictor)
                   ? EXIT_SUCCESS
                   : EXIT_FAILURE;
    }
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static int args = 1;
    QApplication application(args, argv);
    StockWindow stock;
    stock.show();
    if (!QTest::qWaitForWindowExposed(stock.windowHandle()))
        return EXIT_FAILURE;
    const auto click = [&](int m) {
        QPushButton* button = stock.Buttons[m];
        QTest::mouseClick(stock.windowHandle(), Qt::LeftButton, Qt::NoModifier,
                          button->mapTo(&stock, button->rect().center()));
    };
    return Play(clicks, click, stock.Predictor) ? EXIT_SUCCESS : EXIT_FAILURE;
}
