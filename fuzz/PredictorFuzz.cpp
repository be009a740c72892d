// SPDX-License-Identifier: MIT
// Plays any byte string into a BasicMovePredictor and checks, after every
// step, the whole state against PredictorModel, and which draws the step made
// and what became of them.
//
// The bytes are read from both ends: steps from the front (a byte of 240 or
// more is a Reset, any other plays the move byte % 3) and the generator's
// values from the back, four bytes each; a generator that runs out yields 0.

#include "MovePredictor.h"
#include "PredictorModel.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

class Input {
public:
    Input(const std::uint8_t* data, std::size_t size) : FData(data), FFront(0), FBack(size) {}

    bool HasStep() const { return FFront < FBack; }
    std::uint8_t NextStep() { return FData[FFront++]; }

    int NextValue()
    {
        std::uint32_t value = 0;
        for (int i = 0; i < 4 && FBack > FFront; ++i)
            value = value << 8 | FData[--FBack];
        return static_cast<int>(value & 0x7fffffff);  // non-negative, like std::rand
    }

private:
    const std::uint8_t* FData;
    std::size_t FFront;
    std::size_t FBack;
};

// What the predictor drew during one step.
struct Draws {
    int Count = 0;
    std::array<int, 2> Values{};
};

// The predictor keeps a copy of its generator, so the copy reaches the input
// and the record of draws through pointers.
struct InputRandom {
    Input* Source = nullptr;
    Draws* Record = nullptr;

    int operator()() const
    {
        const int value = Source->NextValue();
        if (Record->Count < static_cast<int>(Record->Values.size()))
            Record->Values[Record->Count] = value;
        ++Record->Count;
        return value;
    }
};

void Expect(bool holds, const char* what, long step)
{
    if (holds)
        return;
    std::fprintf(stderr, "predictor fuzz: step %ld: %s\n", step, what);
    std::abort();
}

#define EXPECT(condition) Expect(condition, #condition, step)

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Input input(data, size);
    Draws draws;
    BasicMovePredictor<InputRandom> p(InputRandom{&input, &draws});
    PredictorModel model;
    long step = 0;

    p.Reset();
    while (true) {
        const char* mismatch = model.Mismatch(p);
        Expect(!mismatch, mismatch, step);
        if (!input.HasStep())
            break;
        ++step;
        const std::uint8_t byte = input.NextStep();
        const Move prediction = p.Prediction();
        const Move guess = p.RandomGuess();
        draws = {};
        if (byte >= 240) {
            p.Reset();
            model.Reset();
            EXPECT(draws.Count == 0);
            // The pending prediction and guess outlive a reset.
            EXPECT(p.Prediction() == prediction && p.RandomGuess() == guess);
        } else {
            const Move move = MoveFromCode(byte % MoveCount);
            p.PlayMove(move);
            model.Play(move, prediction, guess);
            // A unique favourite is predicted without a draw; a shared top
            // count is settled by one. The guess is always the last draw.
            const int favourite = model.Favourite();
            EXPECT(draws.Count == (favourite >= 0 ? 1 : 2));
            if (favourite >= 0)
                EXPECT(Code(p.Prediction()) == favourite);
            else
                EXPECT(Code(p.Prediction()) == draws.Values[0] % MoveCount);
            EXPECT(Code(p.RandomGuess()) == draws.Values[draws.Count - 1] % MoveCount);
        }
    }
    return 0;
}
