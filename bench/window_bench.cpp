// SPDX-License-Identifier: MIT
// The board's cost on the real window: RefreshBoard by itself, and a whole
// click through the window system's event path (press, release, handler,
// RefreshBoard and the repaint that follows), both measured in one run.

#include "MainWindow.h"
#include "Report.h"

#include <QCoreApplication>

#include <cstdio>
#include <string>

namespace {

MainWindow* TheWindow = nullptr;

// The game starts afresh this often, as a player's games would, so that the
// texts on the board keep changing as they do early in a game.
constexpr int ClicksPerGame = 64;

// Counts the moves of every game, to check that each click was one.
class GameLog {
public:
    explicit GameLog(MovePredictor& Predictor) : FPredictor(Predictor) { FPredictor.Reset(); }

    void AfterMove()
    {
        if (FPredictor.MovesPlayed() == ClicksPerGame) {
            FMoves += FPredictor.MovesPlayed();
            FPredictor.Reset();
        }
    }

    long Moves() const { return FMoves + FPredictor.MovesPlayed(); }

private:
    MovePredictor& FPredictor;
    long FMoves = 0;
};

// Exactly Button2Click's body, called directly.
void RefreshBoardAfterAMove(benchmark::State& state)
{
    TForm1& form = *TheWindow->Form;
    GameLog games(form.Predictor);
    for (auto _ : state) {
        form.Predictor.PlayMove(Move::LowKick);
        form.RefreshBoard();
        games.AfterMove();
    }
    QCoreApplication::processEvents();  // leaves no repaint to the next benchmark
}

void RefreshBoardUnchanged(benchmark::State& state)
{
    TForm1& form = *TheWindow->Form;
    for (auto _ : state)
        form.RefreshBoard();
    QCoreApplication::processEvents();
}

void ClickButton2(benchmark::State& state)
{
    TForm1& form = *TheWindow->Form;
    GameLog games(form.Predictor);
    const long paintsBefore = TheWindow->Paints();
    for (auto _ : state) {
        TheWindow->ClickThroughWindowSystem(form.Button2);
        games.AfterMove();
    }
    const long clicks = static_cast<long>(state.iterations());
    const long paints = TheWindow->Paints() - paintsBefore;
    if (games.Moves() != clicks)
        state.SkipWithError(
            ("played " + std::to_string(games.Moves()) + " moves for " + std::to_string(clicks) + " clicks").c_str());
    else if (paints < clicks)
        state.SkipWithError("a click was not followed by a repaint");
    state.counters["paints/click"] = static_cast<double>(paints) / static_cast<double>(clicks);
}

BENCHMARK(RefreshBoardAfterAMove)->Repetitions(5)->Unit(benchmark::kMicrosecond);
BENCHMARK(RefreshBoardUnchanged)->Repetitions(5)->Unit(benchmark::kMicrosecond);
BENCHMARK(ClickButton2)->Repetitions(5)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char* argv[])
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 2;
    MainWindow window;
    if (!window.Open(MainWindow::Wait::Exposed)) {
        std::fprintf(stderr, "window_bench: the window was never exposed\n");
        return 1;
    }
    window.CountPaints();
    TheWindow = &window;
    std::printf("machine: %s; Qt platform: %s\n", MachineDescription().c_str(), qgetenv("QT_QPA_PLATFORM").constData());
    MedianRecorder recorder;
    benchmark::RunSpecifiedBenchmarks(&recorder);
    benchmark::Shutdown();

    const double refresh = recorder.Seconds("RefreshBoardAfterAMove") * 1e6;
    const double click = recorder.Seconds("ClickButton2") * 1e6;
    std::printf("\nRefreshBoard %.2f us after a move, %.2f us unchanged; click %.2f us (medians)\n", refresh,
                recorder.Seconds("RefreshBoardUnchanged") * 1e6, click);
    ReportTarget("RefreshBoard (after a move)", refresh, 50.0, " us");
    ReportTarget("click / RefreshBoard", click / refresh, 2.0, " x");
    return 0;
}
