// SPDX-License-Identifier: MIT
#include "BoardTexts.h"

#include <algorithm>
#include <charconv>
#include <cstring>

const char* const GridText[MoveCount] = {"Punch", "Low Kick", "High Kick"};
const char* const LabelText[MoveCount] = {"Punch", "LowKick", "HighKick"};

namespace {

// A hint's text, put together in place: hints are plain ASCII.
class HintText {
public:
    HintText& operator<<(const char* Text)
    {
        const std::size_t length = std::min(std::strlen(Text), sizeof FBuffer - FLength);
        std::memcpy(FBuffer + FLength, Text, length);
        FLength += length;
        return *this;
    }

    HintText& operator<<(int Number)
    {
        FLength =
            static_cast<std::size_t>(std::to_chars(FBuffer + FLength, FBuffer + sizeof FBuffer, Number).ptr - FBuffer);
        return *this;
    }

    operator String() const { return String::fromLatin1(FBuffer, static_cast<qsizetype>(FLength)); }

private:
    char FBuffer[192];
    std::size_t FLength = 0;
};

// "1 hit", "2 hits".
const char* Plural(int Count, const char* One, const char* Many) { return Count == 1 ? One : Many; }

}  // namespace

String NumberText(long double Value) { return FloatToStrF(Value, TFloatFormat::ffFixed, 15, 3); }

String RateText(int Hits, int Moves) { return NumberText(static_cast<long double>(Hits) / Moves); }

String CellHint(const MovePredictor& p, int Context, int Next)
{
    const int count = p.OutcomeCount(Context, MoveFromCode(Next));
    const int total = p.ContextTotal(Context);
    const char* a = GridText[Context / MoveCount];
    const char* b = GridText[Context % MoveCount];
    const int played = total - MovePredictor::PriorTotal;
    HintText hint;
    hint << count << " / " << total << ": ";
    if (played == 0)
        return hint << "the prior alone, as you have not yet played after " << a << ", " << b;
    const int times = count - MovePredictor::PriorCount;
    return hint << "after " << a << ", " << b << " you played " << GridText[Next] << " " << times << " "
                << Plural(times, "time", "times") << " in " << played << ", on a prior of " << MovePredictor::PriorCount
                << " / " << MovePredictor::PriorTotal;
}

String RateHint(const char* Scored, int Hits, int Moves, const char* Chance)
{
    HintText hint;
    hint << Scored << ": ";
    if (Moves <= 0)
        return hint << "no hit rate before your first move";
    return hint << Hits << " " << Plural(Hits, "hit", "hits") << " in " << Moves << " "
                << Plural(Moves, "move", "moves") << "; " << Chance;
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
    HintText notice;
    return notice << GridText[Code(p.MoveB())] << ", prediction "
                  << outcome(p.PredictionHits(), Before.PredictionHits()) << ", guess "
                  << outcome(p.RandomHits(), Before.RandomHits()) << ", predicting " << GridText[Code(p.Prediction())]
                  << ".";
}
