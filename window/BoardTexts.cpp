// SPDX-License-Identifier: MIT
#include "BoardTexts.h"

#include <algorithm>
#include <charconv>
#include <cstring>

const char* const GridText[MoveCount] = {"Punch", "Low Kick", "High Kick"};
const char* const LabelText[MoveCount] = {"Punch", "LowKick", "HighKick"};

namespace {

// A hint's text, put together in place: the board writes 29 hints on every
// refresh, and they are plain ASCII.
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

String CellHint(const MovePredictor& p, int Context, Move Next)
{
    const int count = p.OutcomeCount(Context, Next);
    const int total = p.ContextTotal(Context);
    const char* a = GridText[Context / MoveCount];
    const char* b = GridText[Context % MoveCount];
    const int played = total - MovePredictor::PriorTotal;
    HintText hint;
    hint << count << " / " << total << ": ";
    if (played == 0)
        return hint << "the prior alone, as you have not yet played after " << a << ", " << b;
    const int times = count - MovePredictor::PriorCount;
    return hint << "after " << a << ", " << b << " you played " << GridText[Code(Next)] << " " << times << " "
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
