// SPDX-License-Identifier: MIT
#pragma once

// What a predictor's state must be after a sequence of moves and resets,
// worked out from that sequence alone, and the invariants every state keeps.
// For checks that run outside a test framework (the fuzz target, long runs).

#include "MovePredictor.h"

#include <array>
#include <cstdint>

class PredictorModel {
public:
    PredictorModel() { Reset(); }

    void Reset()
    {
        for (auto& row : FCount)
            row = {33, 33, 33};
        FTotal.fill(100);
        FA = FB = 0;
        FPlayed = FPredictionHits = FRandomHits = 0;
    }

    // Counts Move, which met the prediction and guess pending before it.
    void Play(Move Next, Move Prediction, Move Guess)
    {
        const int move = Code(Next);
        ++FPlayed;
        FPredictionHits += Prediction == Next;
        FRandomHits += Guess == Next;
        const int context = MoveCount * FA + FB;
        ++FCount[context][move];
        ++FTotal[context];
        FA = FB;
        FB = move;
    }

    // The move with the unique largest count in the current context, or -1
    // when the largest count is shared.
    int Favourite() const
    {
        const auto& row = FCount[MoveCount * FA + FB];
        for (int m = 0; m < MoveCount; ++m)
            if (row[m] > row[(m + 1) % MoveCount] && row[m] > row[(m + 2) % MoveCount])
                return m;
        return -1;
    }

    std::int32_t Played() const { return FPlayed; }

    // The first check that Predictor fails, as its source text, or nullptr.
    template <class Predictor>
    const char* Mismatch(const Predictor& p) const
    {
#define MODEL_EXPECT(condition) \
    if (!(condition))           \
    return #condition
        std::int64_t totals = 0;
        for (int c = 0; c < ContextCount; ++c) {
            const std::int32_t sum =
                p.OutcomeCount(c, Move::Punch) + p.OutcomeCount(c, Move::LowKick) + p.OutcomeCount(c, Move::HighKick);
            MODEL_EXPECT(sum == p.ContextTotal(c) - 1);
            MODEL_EXPECT(p.ContextTotal(c) == FTotal[c]);
            for (int m = 0; m < MoveCount; ++m)
                MODEL_EXPECT(p.OutcomeCount(c, MoveFromCode(m)) == FCount[c][m]);
            totals += p.ContextTotal(c);
        }
        MODEL_EXPECT(totals == 900 + p.MovesPlayed());
        MODEL_EXPECT(p.MovesPlayed() == FPlayed);
        MODEL_EXPECT(p.PredictionHits() == FPredictionHits);
        MODEL_EXPECT(p.RandomHits() == FRandomHits);
        MODEL_EXPECT(0 <= p.PredictionHits() && p.PredictionHits() <= p.MovesPlayed());
        MODEL_EXPECT(0 <= p.RandomHits() && p.RandomHits() <= p.MovesPlayed());
        MODEL_EXPECT(IsMove(p.MoveA()) && IsMove(p.MoveB()) && IsMove(p.Prediction()) && IsMove(p.RandomGuess()));
        MODEL_EXPECT(Code(p.MoveA()) == FA && Code(p.MoveB()) == FB);
        const int current = ContextIndex(p.MoveA(), p.MoveB());
        for (int m = 0; m < MoveCount; ++m)
            MODEL_EXPECT(p.NextProbability(MoveFromCode(m)) ==
                         static_cast<double>(p.OutcomeCount(current, MoveFromCode(m))) / p.ContextTotal(current));
        return nullptr;
#undef MODEL_EXPECT
    }

private:
    std::array<std::array<std::int32_t, MoveCount>, ContextCount> FCount{};
    std::array<std::int32_t, ContextCount> FTotal{};
    int FA = 0;
    int FB = 0;
    std::int32_t FPlayed = 0;
    std::int32_t FPredictionHits = 0;
    std::int32_t FRandomHits = 0;
};
