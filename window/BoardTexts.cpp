// SPDX-License-Identifier: MIT
#include "BoardTexts.h"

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

String RateText(int Hits, int Moves) { return NumberText(static_cast<long double>(Hits) / Moves); }

String CellHint(const MovePredictor& p, int Context, int Next)
{
    const int count = p.OutcomeCount(Context, MoveFromCode(Next));
    const int total = p.ContextTotal(Context);
    const String pair = String(GridText[Context / MoveCount]) + ", " + GridText[Context % MoveCount];
    const int played = total - MovePredictor::PriorTotal;
    const String fraction = String::number(count) + " / " + String::number(total) + ": ";
    if (played == 0)
        return fraction + "the prior alone, as you have not yet played after " + pair;
    return fraction + "after " + pair + " you played " + GridText[Next] + " " +
           Counted(count - MovePredictor::PriorCount, "time", "times") + " in " + String::number(played) +
           ", on a prior of " + String::number(MovePredictor::PriorCount) + " / " +
           String::number(MovePredictor::PriorTotal);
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

// Said, not shown, and short enough to be heard whole before the next key's
// echo cuts it off: the moves by their grid names, which read as words. The
// hit rates are left to their labels.
String MoveNotice(const MovePredictor& p, const MovePredictor& Before)
{
    const auto outcome = [](int Hits, int HitsBefore) { return Hits > HitsBefore ? "hit" : "missed"; };
    return String(GridText[Code(p.MoveB())]) + ", prediction " + outcome(p.PredictionHits(), Before.PredictionHits()) +
           ", guess " + outcome(p.RandomHits(), Before.RandomHits()) + ", predicting " +
           GridText[Code(p.Prediction())] + ".";
}
