// SPDX-License-Identifier: MIT
// A click on the program's window against the same click on the stock-Qt
// window, both in this process, one click of each in turn through the window
// system's event path: press, release, handler, refresh and repaint. Both play
// one seeded random game and draw the same random numbers; their texts are
// compared after every pair of clicks, and their boards' pixels at the end.
//   window_bench [CLICKS]    2000 of each unless given

#include "MainWindow.h"
#include "Report.h"
#include "StockWindow.h"

#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTableWidget>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

double Median(std::vector<double> Values)
{
    std::sort(Values.begin(), Values.end());
    const std::size_t n = Values.size();
    return n % 2 ? Values[n / 2] : (Values[n / 2 - 1] + Values[n / 2]) / 2;
}

// Microseconds from the press to the return of the events that follow the release.
template <class Click>
double Timed(Click click)
{
    const auto start = std::chrono::steady_clock::now();
    click();
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
}

void ClickStock(StockWindow& Window, QPushButton* Button)
{
    QTest::mouseClick(Window.windowHandle(), Qt::LeftButton, Qt::NoModifier,
                      Button->mapTo(&Window, Button->rect().center()));
}

// Where the two windows show different texts, or "".
std::string Difference(const TForm1& Form, const StockWindow& Stock)
{
    for (int r = 0; r < 10; ++r)
        for (int c = 0; c < 5; ++c)
            if (Form.StringGrid1->Cells(c, r) != Stock.Grid->item(r, c)->text())
                return "cell " + std::to_string(c) + ", " + std::to_string(r);
    const std::pair<const TLabel*, const QLabel*> labels[] = {
        {Form.Label6, Stock.MoveA},  {Form.Label5, Stock.MoveB},          {Form.Label8, Stock.Prediction},
        {Form.Label7, Stock.Random}, {Form.Label9, Stock.PredictionRate}, {Form.Label10, Stock.RandomRate},
    };
    for (const auto& [ours, stock] : labels)
        if (ours->text() != stock->text())
            return ours->objectName().toStdString() + " shows " + ours->text().toStdString() + ", not " +
                   stock->text().toStdString();
    if (Form.StringGrid1->Row() != Stock.Grid->selectionModel()->selectedIndexes().value(0).row())
        return "the marked row";
    return {};
}

}  // namespace

int main(int argc, char* argv[])
{
    const long clicks = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 2000;
    if (clicks < 1000) {
        std::fprintf(stderr, "usage: %s [CLICKS], at least 1000\n", argv[0]);
        return 2;
    }
    constexpr long WarmUp = 100;

    MainWindow window;
    if (!window.Open(MainWindow::Wait::Active)) {
        std::fprintf(stderr, "window_bench: the window never became active\n");
        return EXIT_FAILURE;
    }
    TForm1& form = *window.Form;
    StockWindow stock;
    stock.show();
    if (!QTest::qWaitForWindowExposed(stock.windowHandle())) {
        std::fprintf(stderr, "window_bench: the stock window was never exposed\n");
        return EXIT_FAILURE;
    }
    // Neither window active, as if another application had the focus, so
    // that both are in the same state; the focus coming back to the program's
    // window would start its game afresh.
    MainWindow::Focus(nullptr);
    TButton* const ours[MoveCount] = {form.Button1, form.Button2, form.Button3};
    std::printf("machine: %s; Qt platform: %s\n", MachineDescription().c_str(), qgetenv("QT_QPA_PLATFORM").constData());

    std::mt19937 player(2024);
    std::vector<double> program, baseline, ratio;
    for (long k = -WarmUp; k < clicks; ++k) {
        const int m = static_cast<int>(player() % MoveCount);
        const unsigned draws = player();  // both predictors draw the same numbers
        double time[2] = {0, 0};
        // Each goes first in turn, so that neither always finds the caches as the other left them.
        for (int i = 0; i < 2; ++i) {
            std::srand(draws);
            if ((k + i) % 2 == 0)
                time[0] = Timed([&] { window.ClickThroughWindowSystem(ours[m]); });
            else
                time[1] = Timed([&] { ClickStock(stock, stock.Buttons[m]); });
        }
        if (const std::string where = Difference(form, stock); !where.empty()) {
            std::fprintf(stderr, "window_bench: after click %ld the windows differ: %s\n", k + WarmUp + 1,
                         where.c_str());
            return EXIT_FAILURE;
        }
        if (k >= 0) {
            program.push_back(time[0]);
            baseline.push_back(time[1]);
            ratio.push_back(time[0] / time[1]);
        }
    }
    if (form.Predictor.MovesPlayed() != clicks + WarmUp) {
        std::fprintf(stderr, "window_bench: %ld clicks played %d moves\n", clicks + WarmUp,
                     form.Predictor.MovesPlayed());
        return EXIT_FAILURE;
    }
    // The buttons left out: the one pointer that clicks both windows leaves
    // their hover states to the order of the clicks.
    const auto board = [&ours](QWidget& Window) {
        QImage image = Window.grab().toImage();
        QPainter painter(&image);
        for (const TButton* button : ours)
            painter.fillRect(button->geometry(), Qt::black);
        return image;
    };
    if (board(form) != board(stock)) {
        std::fprintf(stderr, "window_bench: the boards' pixels differ at the end\n");
        return EXIT_FAILURE;
    }

    std::printf(
        "%ld clicks of each on random buttons, one game; the same texts after every pair, the same board "
        "pixels at the end\n",
        clicks);
    std::printf("median click: program %.1f us, stock Qt %.1f us\n", Median(program), Median(baseline));
    ReportFigure("click / stock Qt click, wall time (median)", Median(ratio), " x");
    return EXIT_SUCCESS;
}
