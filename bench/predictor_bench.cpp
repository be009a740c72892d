// SPDX-License-Identifier: MIT
// One PlayMove over a long seeded sequence of moves, against one call of the
// predictor's generator alone, measured in the same run. PlayMove draws once,
// or twice when the top count is shared, so about 1.x calls is its floor.

#include "MovePredictor.h"
#include "Report.h"

#include <cstdio>
#include <random>
#include <vector>

namespace {

// A player's moves, the same on every run.
const std::vector<Move>& Moves()
{
    static const std::vector<Move> moves = [] {
        std::mt19937 player(20240601);
        std::vector<Move> sequence(1 << 20);
        for (Move& move : sequence)
            move = MoveFromCode(static_cast<int>(player() % MoveCount));
        return sequence;
    }();
    return moves;
}

void PlayMove(benchmark::State& state)
{
    const std::vector<Move>& moves = Moves();
    MovePredictor predictor;
    predictor.Reset();
    std::size_t next = 0;
    for (auto _ : state) {
        predictor.PlayMove(moves[next]);
        benchmark::DoNotOptimize(predictor);
        if (++next == moves.size()) {
            next = 0;
            predictor.Reset();  // a new game each pass, so that no count can overflow
        }
    }
}

// The same walk over the sequence, with the generator call in place of PlayMove.
void GeneratorCall(benchmark::State& state)
{
    const std::vector<Move>& moves = Moves();
    const CRandom random;
    std::size_t next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(moves[next]);
        benchmark::DoNotOptimize(random());
        if (++next == moves.size())
            next = 0;
    }
}

BENCHMARK(PlayMove)->Repetitions(5)->Unit(benchmark::kNanosecond);
BENCHMARK(GeneratorCall)->Repetitions(5)->Unit(benchmark::kNanosecond);

// How many draws one pass over the sequence makes per move.
double DrawsPerMove()
{
    struct CountingRandom {
        long* Draws;
        int operator()() const
        {
            ++*Draws;
            return std::rand();
        }
    };
    long draws = 0;
    BasicMovePredictor<CountingRandom> predictor(CountingRandom{&draws});
    predictor.Reset();
    for (Move move : Moves())
        predictor.PlayMove(move);
    return static_cast<double>(draws) / static_cast<double>(Moves().size());
}

}  // namespace

int main(int argc, char* argv[])
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 2;
    std::printf("machine: %s\n", MachineDescription().c_str());
    MedianRecorder recorder;
    benchmark::RunSpecifiedBenchmarks(&recorder);
    benchmark::Shutdown();

    const double move = recorder.Seconds("PlayMove") * 1e9;
    const double call = recorder.Seconds("GeneratorCall") * 1e9;
    std::printf("\nPlayMove %.2f ns/move, generator call alone %.2f ns (medians); %.3f draws per move\n", move, call,
                DrawsPerMove());
    ReportFigure("PlayMove", move, " ns");
    ReportFigure("PlayMove / generator call", move / call, " x");
    return 0;
}
