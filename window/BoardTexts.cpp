// SPDX-License-Identifier: MIT
#include "BoardTexts.h"

// Turns a predictor's counts into the board's strings and the sentences a screen reader speaks.
// The functions keep no state: each works from its arguments and the two name tables, which are
// indexed by move code, so their order must follow the codes. The hints and the status share
// Counted for singular and plural.
const char* const GridText[MoveCount] = {"Punch", "Low Kick", "High Kick"};
const char* const LabelText[MoveCount] = {"Punch", "LowKick", "HighKick"};

namespace {

// "1 hit", "2 hits".
String Counted(int Count, const char* One, const char* Many)
{
    return String::number(Count) + " " + (Count == 1 ? One : Many);
}

}  // namespace

String NumberText(long double Value) { return FloatToStrF(Value, TFloatFormat::ffFixed, 15, 3); }

// The cast comes before the division, so 1 hit in 3 moves gives 0.333 where integer division would
// give 0.
String RateText(int Hits, int Moves) { return NumberText(static_cast<long double>(Hits) / Moves); }

String CellHint(const MovePredictor& p, int Context, int Next, bool Said)
{
    const auto fraction = [Said](int Count, int Total) {
        return String::number(Count) + (Said ? " of " : " / ") + String::number(Total);
    };
    const int count = p.OutcomeCount(Context, MoveFromCode(Next));
    const int total = p.ContextTotal(Context);
    // A context packs two moves, the earlier as the quotient and the later as the remainder: with
    // three moves, context 5 is Low Kick, then High Kick.
    const String pair = String(GridText[Context / MoveCount]) + ", " + GridText[Context % MoveCount];
    // Totals include the prior, so taking it off leaves the times the player really moved after
    // this pair.
    const int played = total - MovePredictor::PriorTotal;
    const String counted = fraction(count, total) + (Said ? ", " : ": ");
    if (played == 0)
        return counted + "the prior alone, as you have not yet played after " + pair;
    return counted + "after " + pair + " you played " + GridText[Next] + " " +
           Counted(count - MovePredictor::PriorCount, "time", "times") + " in " + String::number(played) +
           ", on a prior of " + fraction(MovePredictor::PriorCount, MovePredictor::PriorTotal);
}

String RateHint(const char* Scored, int Hits, int Moves, const char* Chance)
{
    if (Moves <= 0)
        return String(Scored) + ": no hit rate before your first move";
    return String(Scored) + ": " + Counted(Hits, "hit", "hits") + " in " + Counted(Moves, "move", "moves") + "; " +
           Chance;
}

String PredictionRateHint(const MovePredictor& p)
{
    return RateHint("Prediction", p.PredictionHits(), p.MovesPlayed(), "a random guess hits 1 in 3 on average");
}

String RandomRateHint(const MovePredictor& p)
{
    return RateHint("Random guess", p.RandomHits(), p.MovesPlayed(), "on average it hits 1 in 3");
}

String MoveNotice(const MovePredictor& p, const MovePredictor& Before)
{
    // A hit counter that has grown since Before means that guess was right, so Before must be
    // exactly one move older than p.
    const bool predicted = p.PredictionHits() > Before.PredictionHits();
    const bool guessed = p.RandomHits() > Before.RandomHits();
    return String(predicted ? "Right " : "Wrong ") + (guessed ? "right" : "wrong") + ", next " +
           GridText[Code(p.Prediction())];
}

String GameStatus(const MovePredictor& p)
{
    const String prediction = String("Prediction ") + GridText[Code(p.Prediction())];
    const int moves = p.MovesPlayed();
    if (moves <= 0)
        return prediction + ". No hit rates before your first move";
    // With 2 hits in 5 moves this gives "right 2 of 5 times"; the noun follows the moves, not the
    // hits.
    const auto right = [moves](int Hits) {
        return "right " + String::number(Hits) + " of " + Counted(moves, "time", "times");
    };
    return prediction + ", " + right(p.PredictionHits()) + ". Random guess " + right(p.RandomHits());
}
