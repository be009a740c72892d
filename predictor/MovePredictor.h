// SPDX-License-Identifier: MIT
#pragma once

#include "Move.h"

#include <array>
#include <cassert>
#include <cstdint>
#include <cstdlib>

// The program's source of random integers: the C library's generator, never
// seeded, so every run draws the same sequence.
struct CRandom {
    int operator()() const { return std::rand(); }
};

// Learns which move follows each pair of previous moves (a second-order
// frequency table over equal priors), predicts the next move from it and keeps
// score of that prediction against a random guess.
//
// A plain value: nothing is allocated and a new predictor is all zero until the
// first Reset. `Random` yields non-negative integers; it is a template parameter
// so that tests can script the draws without touching global state.
template <class Random>
class BasicMovePredictor {
public:
    BasicMovePredictor() = default;
    explicit BasicMovePredictor(Random random) : FRandom(random) {}

    void Reset();
    void PlayMove(Move move);

    // Read access for the board; only Reset and PlayMove change the state.
    std::int32_t ContextTotal(int context) const { return FContextTotal[context]; }
    std::int32_t OutcomeCount(int context, Move next) const { return FOutcomeCount[context][Code(next)]; }
    Move MoveA() const { return FMoveA; }
    Move MoveB() const { return FMoveB; }
    double NextProbability(Move next) const { return FNextProbability[Code(next)]; }
    Move Prediction() const { return FPrediction; }
    Move RandomGuess() const { return FRandomGuess; }
    std::int32_t MovesPlayed() const { return FMovesPlayed; }
    std::int32_t PredictionHits() const { return FPredictionHits; }
    std::int32_t RandomHits() const { return FRandomHits; }

    const Random& Generator() const { return FRandom; }

    // A context's prior is 100 in its total but only 3 x 33 in its counts, so a
    // row's probabilities sum to (99 + n) / (100 + n), never to 1. What the
    // player added to a context is its count or total less these.
    static constexpr std::int32_t PriorTotal = 100;
    static constexpr std::int32_t PriorCount = 33;

private:
    static constexpr double PriorProbability = 0.33;  // == 33.0 / 100.0

    Move Observe(Move move);
    Move DrawRandomMove();

    std::array<std::int32_t, ContextCount> FContextTotal{};
    std::array<std::array<std::int32_t, MoveCount>, ContextCount> FOutcomeCount{};
    Move FMoveA = Move::Punch;
    Move FMoveB = Move::Punch;
    std::array<double, MoveCount> FNextProbability{};
    Move FPrediction = Move::Punch;
    Move FRandomGuess = Move::Punch;
    std::int32_t FMovesPlayed = 0;
    std::int32_t FPredictionHits = 0;
    std::int32_t FRandomHits = 0;
    [[no_unique_address]] Random FRandom{};
};

using MovePredictor = BasicMovePredictor<CRandom>;

template <class Random>
void BasicMovePredictor<Random>::Reset()
{
    for (int c = 0; c < ContextCount; ++c) {
        FContextTotal[c] = PriorTotal;
        FOutcomeCount[c] = {PriorCount, PriorCount, PriorCount};
    }
    FMoveA = Move::Punch;
    FMoveB = Move::Punch;
    FNextProbability = {PriorProbability, PriorProbability, PriorProbability};
    FMovesPlayed = 0;
    FPredictionHits = 0;
    FRandomHits = 0;
    // The pending prediction and guess survive: the first move after a reset is
    // scored against the ones made before it.
}

template <class Random>
void BasicMovePredictor<Random>::PlayMove(Move move)
{
    FPrediction = Observe(move);
    FRandomGuess = DrawRandomMove();
}

template <class Random>
Move BasicMovePredictor<Random>::Observe(Move move)
{
    assert(IsMove(move));
    ++FMovesPlayed;
    if (move == FPrediction)
        ++FPredictionHits;
    if (move == FRandomGuess)
        ++FRandomHits;

    const int old = ContextIndex(FMoveA, FMoveB);
    ++FContextTotal[old];
    ++FOutcomeCount[old][Code(move)];

    FMoveA = FMoveB;
    FMoveB = move;

    // When A, B and the move are one and the same, `current` is `old` and
    // already includes the count just added.
    const int current = ContextIndex(FMoveA, FMoveB);
    for (int j = 0; j < MoveCount; ++j)
        FNextProbability[j] = static_cast<double>(FOutcomeCount[current][j]) / FContextTotal[current];

    const auto& p = FNextProbability;
    if (p[0] > p[1] && p[0] > p[2])
        return Move::Punch;
    if (p[1] > p[0] && p[1] > p[2])
        return Move::LowKick;
    if (p[2] > p[0] && p[2] > p[1])
        return Move::HighKick;
    // A shared maximum: any of the three, the least likely one included.
    return DrawRandomMove();
}

template <class Random>
Move BasicMovePredictor<Random>::DrawRandomMove()
{
    return MoveFromCode(FRandom() % MoveCount);
}

extern template class BasicMovePredictor<CRandom>;
