// SPDX-License-Identifier: MIT
// A long run of clicks through the window system's event path on the real
// window. Once the first thousand clicks are behind, the resident memory,
// sampled every thousand clicks, may not grow by more than 64 KiB; at the end
// the predictor's state must be exactly what the clicks make it.
//   long_run [CLICKS]    one million unless given

#include "MainWindow.h"
#include "Memory.h"
#include "PredictorModel.h"
#include "Report.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

int main(int argc, char* argv[])
{
    const long clicks = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 1000000;
    if (clicks < 2000) {
        std::fprintf(stderr, "usage: %s [CLICKS], at least 2000\n", argv[0]);
        return 2;
    }
    constexpr long SampleEvery = 1000;
    constexpr std::size_t AllowedGrowth = 64 * 1024;

    MainWindow window;
    if (!window.Open(MainWindow::Wait::Exposed)) {
        std::fprintf(stderr, "long_run: the window was never exposed\n");
        return EXIT_FAILURE;
    }
    window.CountPaints();
    TForm1& form = *window.Form;
    const MovePredictor& game = form.Predictor;
    TButton* const buttons[MoveCount] = {form.Button1, form.Button2, form.Button3};
    std::printf("machine: %s\n", MachineDescription().c_str());
    std::fflush(stdout);

    // The window reset the game when it was shown; the model starts there too.
    PredictorModel model;
    std::mt19937 player(77);
    std::vector<std::size_t> resident;  // a sample every SampleEvery clicks
    resident.reserve(static_cast<std::size_t>(clicks / SampleEvery));
    ResidentBytes();  // its own first run touches pages too
    const long paintsBefore = window.Paints();
    const auto start = std::chrono::steady_clock::now();
    for (long click = 1; click <= clicks; ++click) {
        const Move move = MoveFromCode(static_cast<int>(player() % MoveCount));
        model.Play(move, game.Prediction(), game.RandomGuess());
        window.ClickThroughWindowSystem(buttons[Code(move)]);
        if (click % SampleEvery == 0)
            resident.push_back(ResidentBytes());
        if (click % (clicks / 10) == 0) {
            std::printf("%ld clicks, resident %zu KiB\n", click, ResidentBytes() / 1024);
            std::fflush(stdout);
        }
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    bool ok = true;
    const std::size_t settled = resident.front();
    const auto highest = std::max_element(resident.begin(), resident.end());
    const std::size_t growth = *highest - settled;
    std::printf("%ld clicks in %.1f s, %.1f us a click, %.2f paints a click\n", clicks, seconds,
                seconds * 1e6 / static_cast<double>(clicks),
                static_cast<double>(window.Paints() - paintsBefore) / static_cast<double>(clicks));
    std::printf(
        "resident after %ld clicks %zu KiB, highest later %zu KiB (first after %ld clicks): "
        "growth %zu KiB (allowed %zu KiB)\n",
        SampleEvery, settled / 1024, *highest / 1024, SampleEvery * (1 + (highest - resident.begin())), growth / 1024,
        AllowedGrowth / 1024);
    if (growth > AllowedGrowth) {
        std::printf("FAILED: resident memory grew\n");
        ok = false;
    }
    if (const char* mismatch = model.Mismatch(game)) {
        std::printf("FAILED: after %ld clicks the predictor does not hold: %s\n", clicks, mismatch);
        ok = false;
    }
    if (model.Played() != clicks) {
        std::printf("FAILED: the model counted %d clicks\n", model.Played());
        ok = false;
    }
    std::printf("MovesPlayed %d, prediction hits %d, random hits %d: %s\n", game.MovesPlayed(), game.PredictionHits(),
                game.RandomHits(), ok ? "all exact" : "see above");
    return ok ? EXIT_SUCCESS : EXIT_FAILURE;
}
