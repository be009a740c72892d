#include "Main.h"

#include "ui_Main.h"

#include <algorithm>
#include <charconv>
#include <cstring>

TForm1* Form1 = nullptr;

namespace {

// Each move has two texts: the grid's, with a space, and the value labels'.
const char* const GridText[MoveCount] = {"Punch", "Low Kick", "High Kick"};
const char* const LabelText[MoveCount] = {"Punch", "LowKick", "HighKick"};

String NumberText(long double Value) { return FloatToStrF(Value, TFloatFormat::ffFixed, 15, 3); }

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
        FLength = static_cast<std::size_t>(std::to_chars(FBuffer + FLength, FBuffer + sizeof FBuffer, Number).ptr - FBuffer);
        return *this;
    }

    operator String() const { return String::fromLatin1(FBuffer, static_cast<qsizetype>(FLength)); }

private:
    char FBuffer[192];
    std::size_t FLength = 0;
};

// "1 hit", "2 hits".
const char* Plural(int Count, const char* One, const char* Many) { return Count == 1 ? One : Many; }

// Where a probability cell's fraction comes from: how much of it is the
// player's own play and how much the prior every context starts from.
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
                << Plural(times, "time", "times") << " in " << played << ", on a prior of "
                << MovePredictor::PriorCount << " / " << MovePredictor::PriorTotal;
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

void BuildForm1(TForm* Self) { Ui::TForm1().setupUi(Self); }

const TFormClass<TForm1, 4> Form1Class{
    &BuildForm1,
    {{
        {"Button1Click", &TForm1::Button1Click},
        {"Button2Click", &TForm1::Button2Click},
        {"Button3Click", &TForm1::Button3Click},
        {"FormActivate", &TForm1::FormActivate},
    }},
};

}  // namespace

TForm1::TForm1(TComponent* Owner) : TForm(Owner, Form1Class) {}

void TForm1::Button1Click(TObject* Sender)
{
    (void)Sender;
    Predictor.PlayMove(Move::Punch);
    RefreshBoard();
}

void TForm1::Button2Click(TObject* Sender)
{
    (void)Sender;
    Predictor.PlayMove(Move::LowKick);
    RefreshBoard();
}

void TForm1::Button3Click(TObject* Sender)
{
    (void)Sender;
    Predictor.PlayMove(Move::HighKick);
    RefreshBoard();
}

void TForm1::FormActivate(TObject* Sender)
{
    (void)Sender;
    Predictor.Reset();
    RefreshBoard();
}

// Rewrites the whole board from the predictor: every cell and every value
// label, headings included, whatever they showed before.
void TForm1::RefreshBoard()
{
    const MovePredictor& p = Predictor;

    StringGrid1->SetCells(0, 0, "A");
    StringGrid1->SetCells(1, 0, "B");
    for (int j = 0; j < MoveCount; ++j)
        StringGrid1->SetCells(j + 2, 0, String("C: ") + GridText[j]);
    for (int i = 0; i < ContextCount; ++i)
        StringGrid1->SetCells(0, i + 1, GridText[i / MoveCount]);
    for (int i = 0; i < ContextCount; ++i)
        StringGrid1->SetCells(1, i + 1, GridText[i % MoveCount]);
    for (int i = 0; i < ContextCount; ++i) {
        for (int j = 0; j < MoveCount; ++j) {
            const double probability = static_cast<double>(p.OutcomeCount(i, MoveFromCode(j))) / p.ContextTotal(i);
            StringGrid1->SetCells(j + 2, i + 1, NumberText(probability));
            StringGrid1->SetCellHints(j + 2, i + 1, CellHint(p, i, MoveFromCode(j)));
        }
    }

    Label6->SetText(LabelText[Code(p.MoveA())]);
    Label5->SetText(LabelText[Code(p.MoveB())]);
    Label8->SetText(LabelText[Code(p.Prediction())]);
    Label7->SetText(LabelText[Code(p.RandomGuess())]);

    if (p.MovesPlayed() <= 0) {
        Label9->SetText("na");
        Label10->SetText("na");
    } else {
        Label9->SetText(NumberText(static_cast<long double>(p.PredictionHits()) / p.MovesPlayed()));
        Label10->SetText(NumberText(static_cast<long double>(p.RandomHits()) / p.MovesPlayed()));
    }
    Label9->SetHint(RateHint("Prediction", p.PredictionHits(), p.MovesPlayed(), "a random guess hits 1 in 3 on average"));
    Label10->SetHint(RateHint("Random guess", p.RandomHits(), p.MovesPlayed(), "on average it hits 1 in 3"));

    // Mark the row that the next prediction comes from.
    StringGrid1->SetRow(ContextIndex(p.MoveA(), p.MoveB()) + 1);
}
