// SPDX-License-Identifier: MIT
#include "MovePredictor.h"
#include "PredictorModel.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <initializer_list>
#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <vector>

namespace {

// A generator that yields the values it was given, in order, and counts them.
struct ScriptedRandom {
    std::array<int, 16> Values{};
    int Count = 0;
    int Drawn = 0;

    ScriptedRandom() = default;
    ScriptedRandom(std::initializer_list<int> values)
    {
        for (int v : values)
            Values[Count++] = v;
    }
    int operator()()
    {
        if (Drawn >= Count) {
            ADD_FAILURE() << "the predictor drew more values than the script holds";
            return 0;
        }
        return Values[Drawn++];
    }
};

using ScriptedPredictor = BasicMovePredictor<ScriptedRandom>;

constexpr Move P = Move::Punch;
constexpr Move L = Move::LowKick;
constexpr Move H = Move::HighKick;

// One step of a game: a move, or a reset when empty.
using Step = std::optional<Move>;
const Step R = std::nullopt;

// A context's counts of the three moves that followed it, and its total.
struct ContextRow {
    int Context;
    int Punch, LowKick, HighKick, Total;
};

struct WorkedCase {
    std::string Name;
    std::vector<Step> Steps{};  // all after a first Reset
    ScriptedRandom Script{};
    int Drawn = 0;
    int MovesPlayed = 0, PredictionHits = 0, RandomHits = 0;
    Move MoveA = P, MoveB = P, Prediction = P, RandomGuess = P;
    std::vector<ContextRow> Rows{};  // contexts to check; all others are at their prior
    std::array<double, 3> Next{};
};

void PrintTo(const WorkedCase& c, std::ostream* out) { *out << c.Name; }

class WorkedCases : public testing::TestWithParam<WorkedCase> {};

TEST_P(WorkedCases, EndInTheStateTheyShould)
{
    const WorkedCase& c = GetParam();
    ScriptedPredictor p(c.Script);
    p.Reset();
    for (const Step& s : c.Steps) {
        if (s)
            p.PlayMove(*s);
        else
            p.Reset();
    }

    EXPECT_EQ(p.Generator().Drawn, c.Drawn);
    EXPECT_EQ(p.MovesPlayed(), c.MovesPlayed);
    EXPECT_EQ(p.PredictionHits(), c.PredictionHits);
    EXPECT_EQ(p.RandomHits(), c.RandomHits);
    EXPECT_EQ(p.MoveA(), c.MoveA);
    EXPECT_EQ(p.MoveB(), c.MoveB);
    EXPECT_EQ(p.Prediction(), c.Prediction);
    EXPECT_EQ(p.RandomGuess(), c.RandomGuess);
    for (int context = 0; context < ContextCount; ++context) {
        ContextRow want{context, 33, 33, 33, 100};
        for (const ContextRow& row : c.Rows)
            if (row.Context == context)
                want = row;
        SCOPED_TRACE("context " + std::to_string(context));
        EXPECT_EQ(p.OutcomeCount(context, P), want.Punch);
        EXPECT_EQ(p.OutcomeCount(context, L), want.LowKick);
        EXPECT_EQ(p.OutcomeCount(context, H), want.HighKick);
        EXPECT_EQ(p.ContextTotal(context), want.Total);
    }
    EXPECT_DOUBLE_EQ(p.NextProbability(P), c.Next[0]);
    EXPECT_DOUBLE_EQ(p.NextProbability(L), c.Next[1]);
    EXPECT_DOUBLE_EQ(p.NextProbability(H), c.Next[2]);
}

std::vector<WorkedCase> Cases()
{
    const std::vector<Step> fourHighKicks{H, H, H, H};
    std::vector<Step> afterReset = fourHighKicks;
    afterReset.insert(afterReset.end(), {R, P});
    const std::vector<Step> tenPunches(10, P);
    return {
        {
            .Name = "Reset",
            .Drawn = 0,
            .MovesPlayed = 0,
            .PredictionHits = 0,
            .RandomHits = 0,
            .MoveA = P,
            .MoveB = P,
            .Prediction = P,
            .RandomGuess = P,
            .Next = {0.33, 0.33, 0.33},
        },
        // Both pending values are still Punch from creation: two hits; the new
        // context's largest count is unique, so only the guess is drawn.
        {
            .Name = "OnePunch",
            .Steps = {P},
            .Script = {7},
            .Drawn = 1,
            .MovesPlayed = 1,
            .PredictionHits = 1,
            .RandomHits = 1,
            .MoveA = P,
            .MoveB = P,
            .Prediction = P,
            .RandomGuess = L,
            .Rows = {{0, 34, 33, 33, 101}},
            .Next = {34.0 / 101, 33.0 / 101, 33.0 / 101},
        },
        // The new context (Punch, LowKick) is at its prior: a three-way tie
        // drawn first, then the guess.
        {
            .Name = "OneLowKick",
            .Steps = {L},
            .Script = {8, 3},
            .Drawn = 2,
            .MovesPlayed = 1,
            .PredictionHits = 0,
            .RandomHits = 0,
            .MoveA = P,
            .MoveB = L,
            .Prediction = H,
            .RandomGuess = P,
            .Rows = {{0, 33, 34, 33, 101}},
            .Next = {0.33, 0.33, 0.33},
        },
        // Context 0 ends 34, 34, 33: a tie whose draw may pick the least likely move.
        {
            .Name = "TieMayPickTheLeastLikely",
            .Steps = {P, L, P, P},
            .Script = {0, 0, 0, 0, 0, 5, 0},
            .Drawn = 7,
            .MovesPlayed = 4,
            .PredictionHits = 3,
            .RandomHits = 3,
            .MoveA = P,
            .MoveB = P,
            .Prediction = H,
            .RandomGuess = P,
            .Rows = {{0, 34, 34, 33, 102}, {1, 34, 33, 33, 101}, {3, 34, 33, 33, 101}},
            .Next = {34.0 / 102, 34.0 / 102, 33.0 / 102},
        },
        {
            .Name = "Scores",
            .Steps = fourHighKicks,
            .Script = {10, 11, 12, 13, 14, 15},
            .Drawn = 6,
            .MovesPlayed = 4,
            .PredictionHits = 1,
            .RandomHits = 2,
            .MoveA = H,
            .MoveB = H,
            .Prediction = H,
            .RandomGuess = P,
            .Rows = {{0, 33, 33, 34, 101}, {2, 33, 33, 34, 101}, {8, 33, 33, 35, 102}},
            .Next = {33.0 / 102, 33.0 / 102, 35.0 / 102},
        },
        // The reset keeps the pending HighKick prediction and Punch guess.
        {
            .Name = "ResetBetweenMoves",
            .Steps = afterReset,
            .Script = {10, 11, 12, 13, 14, 15, 20},
            .Drawn = 7,
            .MovesPlayed = 1,
            .PredictionHits = 0,
            .RandomHits = 1,
            .MoveA = P,
            .MoveB = P,
            .Prediction = P,
            .RandomGuess = H,
            .Rows = {{0, 34, 33, 33, 101}},
            .Next = {34.0 / 101, 33.0 / 101, 33.0 / 101},
        },
        {
            .Name = "SameMoveOverAndOver",
            .Steps = tenPunches,
            .Script = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
            .Drawn = 10,
            .MovesPlayed = 10,
            .PredictionHits = 10,
            .RandomHits = 10,
            .MoveA = P,
            .MoveB = P,
            .Prediction = P,
            .RandomGuess = P,
            .Rows = {{0, 43, 33, 33, 110}},
            .Next = {43.0 / 110, 33.0 / 110, 33.0 / 110},
        },
    };
}

INSTANTIATE_TEST_SUITE_P(MovePredictor, WorkedCases, testing::ValuesIn(Cases()),
                         [](const auto& info) { return info.param.Name; });

// The draws a predictor takes, from a script shared with the test, which can
// change the script between moves; once it runs out every draw yields 0.
struct Draws {
    std::vector<int> Next;
    int Taken = 0;
};

struct SharedRandom {
    Draws* Script;
    int operator()()
    {
        ++Script->Taken;
        if (Script->Next.empty())
            return 0;
        const int value = Script->Next.front();
        Script->Next.erase(Script->Next.begin());
        return value;
    }
};

// Moves after a reset that add Added[m] counts of each move m to context 0
// (Punch, Punch) and end in it: Punch stays there, any other move goes round
// through two Punches.
std::vector<Move> IntoPunchPunch(std::array<int, 3> Added)
{
    std::vector<Move> moves;
    for (int m = 0; m < MoveCount; ++m) {
        for (int k = 0; k < Added[m]; ++k) {
            if (m == Code(P))
                moves.push_back(P);
            else
                moves.insert(moves.end(), {MoveFromCode(m), P, P});
        }
    }
    return moves;
}

struct TieCase {
    const char* Name;
    std::array<int, 3> Added;    // counts above the prior, Punch, LowKick, HighKick
    std::optional<Move> Unique;  // the move with the largest count, if only one has it
};

// Every order of three different counts, every pair sharing the largest
// count, and all three sharing it.
const TieCase TieCases[] = {
    {"P over LK over HK", {2, 1, 0}, P},
    {"P over HK over LK", {2, 0, 1}, P},
    {"LK over P over HK", {1, 2, 0}, L},
    {"LK over HK over P", {0, 2, 1}, L},
    {"HK over P over LK", {1, 0, 2}, H},
    {"HK over LK over P", {0, 1, 2}, H},
    {"P and LK tie over HK", {1, 1, 0}, std::nullopt},
    {"P and HK tie over LK", {1, 0, 1}, std::nullopt},
    {"LK and HK tie over P", {0, 1, 1}, std::nullopt},
    {"all three tie", {1, 1, 1}, std::nullopt},
};

// A unique largest count is predicted with only the guess drawn; a shared one
// is drawn first, from all three moves, then the guess: every draw, modulo 3,
// is the prediction, whichever moves tie.
TEST(MovePredictor, PredictsTheUniqueLargestCountAndDrawsOnEveryTie)
{
    constexpr int Guess = 7;  // Low Kick
    for (const TieCase& c : TieCases) {
        const std::vector<Move> moves = IntoPunchPunch(c.Added);
        const std::vector<int> tieDraws = c.Unique ? std::vector<int>{0} : std::vector<int>{0, 1, 2, 3, 5, RAND_MAX};
        for (int tieDraw : tieDraws) {
            SCOPED_TRACE(std::string(c.Name) + ", tie draw " + std::to_string(tieDraw));
            Draws draws;
            BasicMovePredictor<SharedRandom> p(SharedRandom{&draws});
            p.Reset();
            for (std::size_t k = 0; k + 1 < moves.size(); ++k)
                p.PlayMove(moves[k]);
            draws = c.Unique ? Draws{{Guess}} : Draws{{tieDraw, Guess}};
            p.PlayMove(moves.back());

            ASSERT_EQ(ContextIndex(p.MoveA(), p.MoveB()), 0);
            EXPECT_EQ(p.OutcomeCount(0, P), 33 + c.Added[0]);
            EXPECT_EQ(p.OutcomeCount(0, L), 33 + c.Added[1]);
            EXPECT_EQ(p.OutcomeCount(0, H), 33 + c.Added[2]);
            EXPECT_EQ(draws.Taken, c.Unique ? 1 : 2);
            EXPECT_EQ(p.Prediction(), c.Unique ? *c.Unique : MoveFromCode(tieDraw % 3));
            EXPECT_EQ(p.RandomGuess(), L);
        }
    }
}

TEST(MovePredictor, StartsAllZero)
{
    const MovePredictor p;
    for (int c = 0; c < ContextCount; ++c) {
        EXPECT_EQ(p.ContextTotal(c), 0);
        for (Move m : {P, L, H})
            EXPECT_EQ(p.OutcomeCount(c, m), 0);
    }
    for (Move m : {P, L, H})
        EXPECT_EQ(p.NextProbability(m), 0.0);
    EXPECT_EQ(p.MoveA(), P);
    EXPECT_EQ(p.MoveB(), P);
    EXPECT_EQ(p.Prediction(), P);
    EXPECT_EQ(p.RandomGuess(), P);
    EXPECT_EQ(p.MovesPlayed(), 0);
    EXPECT_EQ(p.PredictionHits(), 0);
    EXPECT_EQ(p.RandomHits(), 0);
}

TEST(MovePredictor, EveryMoveOfTheSameRunIsAPredictionHit)
{
    ScriptedPredictor p(ScriptedRandom{1, 1, 1, 1, 1, 1, 1, 1});
    p.Reset();
    for (int k = 1; k <= 8; ++k) {
        p.PlayMove(P);
        EXPECT_EQ(p.Prediction(), P);
        EXPECT_EQ(p.PredictionHits(), k);  // the first is scored against Punch from creation
    }
}

// A seeded source for long runs, so that a failure can be replayed.
struct SeededRandom {
    std::minstd_rand Engine{12345};
    int operator()() { return static_cast<int>(Engine() & 0x7fffffff); }
};

TEST(MovePredictor, KeepsItsInvariantsOverALongRunWithResets)
{
    BasicMovePredictor<SeededRandom> p;
    PredictorModel model;
    std::mt19937 player(2024);
    p.Reset();
    ASSERT_EQ(model.Mismatch(p), nullptr);
    for (int step = 0; step < 20000; ++step) {
        if (player() % 500 == 0) {
            p.Reset();
            model.Reset();
        } else {
            // A player with a habit, so that predictions are not all ties.
            const Move m = player() % 4 == 0 ? MoveFromCode(static_cast<int>(player() % 3))
                                             : MoveFromCode((Code(p.MoveB()) + 1) % 3);
            model.Play(m, p.Prediction(), p.RandomGuess());
            p.PlayMove(m);
        }
        const char* mismatch = model.Mismatch(p);
        ASSERT_EQ(mismatch, nullptr) << "step " << step << ": " << mismatch;
    }
    // The habit (each move followed by the next one round) is learned.
    EXPECT_GT(p.PredictionHits() * 2, p.MovesPlayed());
}

TEST(MovePredictor, IsAPlainValue)
{
    static_assert(std::is_trivially_copyable_v<MovePredictor>);
    static_assert(sizeof(MovePredictor) < 256);
    ScriptedPredictor a(ScriptedRandom{0, 1, 2, 0, 1, 2});
    a.Reset();
    a.PlayMove(L);
    ScriptedPredictor b = a;  // a copy plays on by itself
    b.PlayMove(H);
    EXPECT_EQ(a.MovesPlayed(), 1);
    EXPECT_EQ(b.MovesPlayed(), 2);
}

}  // namespace
