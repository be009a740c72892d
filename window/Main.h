// SPDX-License-Identifier: MIT
#pragma once

#include "Forms.h"
#include "MovePredictor.h"

// The main window: the board, the three move buttons and the labels around them.
//
// The control and handler names are the designer's: Main.ui creates each
// control under the name of its member here and names the handler of each
// event, so a name changes in both or not at all. What the labels show:
//   Label4 "A:"          Label6  the player's move before the last one (A)
//   Label3 "B:"          Label5  the player's last move (B)
//   Label1 "Prediction:" Label8  the pending prediction    Label9   its hit rate
//   Label2 "Random:"     Label7  the pending random guess  Label10  its hit rate
// StringGrid1 holds the table of probabilities; Button1, Button2 and Button3
// play Punch, Low Kick and High Kick. The handlers are invokable, found by
// the names Main.ui gives them.
class TForm1 : public TForm {
    Q_OBJECT

public:
    TStringGrid* const StringGrid1 = FindControl<TStringGrid>("StringGrid1");
    TButton* const Button1 = FindControl<TButton>("Button1");
    TButton* const Button2 = FindControl<TButton>("Button2");
    TButton* const Button3 = FindControl<TButton>("Button3");
    TLabel* const Label1 = FindControl<TLabel>("Label1");
    TLabel* const Label3 = FindControl<TLabel>("Label3");
    TLabel* const Label4 = FindControl<TLabel>("Label4");
    TLabel* const Label5 = FindControl<TLabel>("Label5");
    TLabel* const Label6 = FindControl<TLabel>("Label6");
    TLabel* const Label8 = FindControl<TLabel>("Label8");
    TLabel* const Label2 = FindControl<TLabel>("Label2");
    TLabel* const Label7 = FindControl<TLabel>("Label7");
    TLabel* const Label9 = FindControl<TLabel>("Label9");
    TLabel* const Label10 = FindControl<TLabel>("Label10");

    MovePredictor Predictor;

    Q_INVOKABLE void Button1Click(TObject* Sender);
    Q_INVOKABLE void Button2Click(TObject* Sender);
    Q_INVOKABLE void Button3Click(TObject* Sender);
    Q_INVOKABLE void FormActivate(TObject* Sender);
    void RefreshBoard();

    explicit TForm1(TComponent* Owner);
};

extern TForm1* Form1;
