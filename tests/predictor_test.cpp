#include "MovePredictor.h"

#include <gtest/gtest.h>

#include <array>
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

struct ContextRow {
    int Context;
    int Punch, LowKick, HighKick, Total;
};

struct WorkedCase {
    std::string Name;
    std::vector<Step> Steps;  // all after a first Reset
    ScriptedRandom Script;
    int Drawn;
    int MovesPlayed, PredictionHits, RandomHits;
    Move MoveA, MoveB, Prediction, RandomGuess;
    std::vector<ContextRow> Rows;  // contexts to check; all others are at their prior
    std::array<double, 3> Next;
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
        {"Reset", {}, {}, 0, 0, 0, 0, P, P, P, P, {}, {0.33, 0.33, 0.33}},
        // Both pending values are still Punch from creation: two hits; the new
        // context's largest count is unique, so only the guess is drawn.
        {"OnePunch", {P}, {7}, 1, 1, 1, 1, P, P, P, L, {{0, 34, 33, 33, 101}}, {34.0 / 101, 33.0 / 101, 33.0 / 101}},
        // The new context (Punch, LowKick) is at its prior: a three-way tie
        // drawn first, then the guess.
        {"OneLowKick", {L}, {8, 3}, 2, 1, 0, 0, P, L, H, P, {{0, 33, 34, 33, 101}}, {0.33, 0.33, 0.33}},
        // Context 0 ends 34, 34, 33: a tie whose draw may pick the least likely move.
        {"TieMayPickTheLeastLikely",
         {P, L, P, P},
         {0, 0, 0, 0, 0, 5, 0},
         7, 4, 3, 3, P, P, H, P,
         {{0, 34, 34, 33, 102}, {1, 34, 33, 33, 101}, {3, 34, 33, 33, 101}},
         {34.0 / 102, 34.0 / 102, 33.0 / 102}},
        {"Scores",
         fourHighKicks,
         {10, 11, 12, 13, 14, 15},
         6, 4, 1, 2, H, H, H, P,
         {{0, 33, 33, 34, 101}, {2, 33, 33, 34, 101}, {8, 33, 33, 35, 102}},
         {33.0 / 102, 33.0 / 102, 35.0 / 102}},
        // The reset keeps the pending HighKick prediction and Punch guess.
        {"ResetBetweenMoves",
         afterReset,
         {10, 11, 12, 13, 14, 15, 20},
         7, 1, 0, 1, P, P, P, H,
         {{0, 34, 33, 33, 101}},
         {34.0 / 101, 33.0 / 101, 33.0 / 101}},
        {"SameMoveOverAndOver",
         tenPunches,
         {0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
         10, 10, 10, 10, P, P, P, P,
         {{0, 43, 33, 33, 110}},
         {43.0 / 110, 33.0 / 110, 33.0 / 110}},
    };
}

INSTANTIATE_TEST_SUITE_P(MovePredictor, WorkedCases, testing::ValuesIn(Cases()),
                         [](const auto& info) { return info.param.Name; });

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

template <class Predictor>
void ExpectInvariants(const Predictor& p)
{
    std::int64_t totals = 0;
    for (int c = 0; c < ContextCount; ++c) {
        EXPECT_EQ(p.OutcomeCount(c, P) + p.OutcomeCount(c, L) + p.OutcomeCount(c, H), p.ContextTotal(c) - 1);
        totals += p.ContextTotal(c);
    }
    EXPECT_EQ(totals, 900 + p.MovesPlayed());
    EXPECT_GE(p.PredictionHits(), 0);
    EXPECT_LE(p.PredictionHits(), p.MovesPlayed());
    EXPECT_GE(p.RandomHits(), 0);
    EXPECT_LE(p.RandomHits(), p.MovesPlayed());
    const int current = ContextIndex(p.MoveA(), p.MoveB());
    for (Move m : {P, L, H})
        EXPECT_EQ(p.NextProbability(m), static_cast<double>(p.OutcomeCount(current, m)) / p.ContextTotal(current));
    for (Move m : {p.MoveA(), p.MoveB(), p.Prediction(), p.RandomGuess()})
        EXPECT_TRUE(IsMove(m));
}

TEST(MovePredictor, KeepsItsInvariantsOverALongRunWithResets)
{
    BasicMovePredictor<SeededRandom> p;
    std::mt19937 player(2024);
    p.Reset();
    ExpectInvariants(p);
    std::int32_t played = 0, predictionHits = 0, randomHits = 0;
    Move lastA = P, lastB = P;
    for (int step = 0; step < 20000 && !testing::Test::HasFailure(); ++step) {
        if (player() % 500 == 0) {
            p.Reset();
            played = predictionHits = randomHits = 0;
            lastA = lastB = P;
        } else {
            // A player with a habit, so that predictions are not all ties.
            const Move m = player() % 4 == 0 ? MoveFromCode(static_cast<int>(player() % 3))
                                             : MoveFromCode((Code(lastB) + 1) % 3);
            const Move predicted = p.Prediction();
            const Move guessed = p.RandomGuess();
            p.PlayMove(m);
            ++played;
            predictionHits += m == predicted;
            randomHits += m == guessed;
            lastA = lastB;
            lastB = m;
        }
        ExpectInvariants(p);
        EXPECT_EQ(p.MovesPlayed(), played);
        EXPECT_EQ(p.PredictionHits(), predictionHits);
        EXPECT_EQ(p.RandomHits(), randomHits);
        EXPECT_EQ(p.MoveA(), lastA);
        EXPECT_EQ(p.MoveB(), lastB);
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
