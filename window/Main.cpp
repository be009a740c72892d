// SPDX-License-Identifier: MIT
#include "Main.h"

#include "BoardTexts.h"
#include "ui_Main.h"

TForm1* Form1 = nullptr;

namespace {

// The board's texts that are not numbers, made once: a refresh writes every
// one of them each time, and making them anew would cost as much as the rest.
struct TBoardWords {
    String ColumnHeadings[2 + MoveCount];  // A, B, then the moves that follow
    String GridNames[MoveCount];
    String LabelNames[MoveCount];
    String NoRate;
};

const TBoardWords& BoardWords()
{
    static const TBoardWords words = [] {
        TBoardWords w;
        w.ColumnHeadings[0] = "A";
        w.ColumnHeadings[1] = "B";
        for (int j = 0; j < MoveCount; ++j) {
            w.ColumnHeadings[j + 2] = String("C: ") + GridText[j];
            w.GridNames[j] = GridText[j];
            w.LabelNames[j] = LabelText[j];
        }
        w.NoRate = "na";
        return w;
    }();
    return words;
}

}  // namespace

TForm1::TForm1(TComponent* Owner) : TForm(Owner, staticMetaObject, [](TForm* Self) { Ui::TForm1().setupUi(Self); }) {}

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
    const TBoardWords& words = BoardWords();

    for (int j = 0; j < 2 + MoveCount; ++j)
        StringGrid1->SetCells(j, 0, words.ColumnHeadings[j]);
    for (int i = 0; i < ContextCount; ++i)
        StringGrid1->SetCells(0, i + 1, words.GridNames[i / MoveCount]);
    for (int i = 0; i < ContextCount; ++i)
        StringGrid1->SetCells(1, i + 1, words.GridNames[i % MoveCount]);
    for (int i = 0; i < ContextCount; ++i) {
        for (int j = 0; j < MoveCount; ++j) {
            const double probability = static_cast<double>(p.OutcomeCount(i, MoveFromCode(j))) / p.ContextTotal(i);
            StringGrid1->SetCells(j + 2, i + 1, NumberText(probability), [&p, i, j] { return CellHint(p, i, j); });
        }
    }

    Label6->SetCaption(words.LabelNames[Code(p.MoveA())]);
    Label5->SetCaption(words.LabelNames[Code(p.MoveB())]);
    Label8->SetCaption(words.LabelNames[Code(p.Prediction())]);
    Label7->SetCaption(words.LabelNames[Code(p.RandomGuess())]);

    if (p.MovesPlayed() <= 0) {
        Label9->SetCaption(words.NoRate);
        Label10->SetCaption(words.NoRate);
    } else {
        Label9->SetCaption(RateText(p.PredictionHits(), p.MovesPlayed()));
        Label10->SetCaption(RateText(p.RandomHits(), p.MovesPlayed()));
    }
    // Hints and the click notice are put together only when they are read;
    // the notice is told the game as it was just before the click.
    Label9->SetHint([&p] { return PredictionRateHint(p); });
    Label10->SetHint([&p] { return RandomRateHint(p); });
    SetClickNotice([&p] { return [&p, before = p] { return MoveNotice(p, before); }; });

    // Mark the row that the next prediction comes from.
    StringGrid1->SetRow(ContextIndex(p.MoveA(), p.MoveB()) + 1);
}
