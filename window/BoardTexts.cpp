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

// Said, not shown: the moves by their grid names, which read as words, and
// the rates as the labels show them. A notice follows a move, so there is
// always a rate to say; a fresh game says that it has none.
String MoveNotice(const MovePredictor& p)
{
    String notice =
        String("Prediction: %1. Random guess: %2. ")
            .arg(QLatin1String(GridText[Code(p.Prediction())]), QLatin1String(GridText[Code(p.RandomGuess())]));
    if (p.MovesPlayed() <= 0)
        return notice + QLatin1String("No hit rates before your first move.");
    return notice + String("Prediction hit rate %1, random %2.")
                        .arg(RateText(p.PredictionHits(), p.MovesPlayed()), RateText(p.RandomHits(), p.MovesPlayed()));
}
