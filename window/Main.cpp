// SPDX-License-Identifier: MIT
#include "Main.h"

#include "BoardTexts.h"
#include "ui_Main.h"

TForm1* Form1 = nullptr;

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
            StringGrid1->SetCellHints(
                j + 2, i + 1, [this, i, j] { return CellHint(Predictor, i, j); },
                [this, i, j] { return CellHint(Predictor, i, j, true); });
        }
    }

    Label6->SetCaption(LabelText[Code(p.MoveA())]);
    Label5->SetCaption(LabelText[Code(p.MoveB())]);
    Label8->SetCaption(LabelText[Code(p.Prediction())]);
    Label7->SetCaption(LabelText[Code(p.RandomGuess())]);

    if (p.MovesPlayed() <= 0) {
        Label9->SetCaption("na");
        Label10->SetCaption("na");
    } else {
        Label9->SetCaption(RateText(p.PredictionHits(), p.MovesPlayed()));
        Label10->SetCaption(RateText(p.RandomHits(), p.MovesPlayed()));
    }
    // What each button tells a screen reader: what it plays, then the game.
    const String status = GameStatus(p);
    Button1->setAccessibleDescription(String(GridText[0]) + ". " + status);
    Button2->setAccessibleDescription(String(GridText[1]) + ". " + status);
    Button3->setAccessibleDescription(String(GridText[2]) + ". " + status);

    // Hints and the click notice are put together only when they are read;
    // the notice is told the game as it was just before the click.
    Label9->SetHint([this] { return PredictionRateHint(Predictor); });
    Label10->SetHint([this] { return RandomRateHint(Predictor); });
    SetClickNotice([this] { return [this, before = Predictor] { return MoveNotice(Predictor, before); }; });

    // Mark the row that the next prediction comes from.
    StringGrid1->SetRow(ContextIndex(p.MoveA(), p.MoveB()) + 1);
}
