// SPDX-License-Identifier: MIT
#pragma once

// The program's window written with stock Qt widgets and plain Qt calls: a
// QTableWidget, QPushButtons and QLabels in the same places, with the same
// font and colours, playing the same predictor and showing the same texts.
// No icon, no toolkit of ours. The baseline every window figure is held to.

#include "MovePredictor.h"

#include <QWidget>

class QLabel;
class QPushButton;
class QTableWidget;

class StockWindow : public QWidget {
public:
    StockWindow();

    QTableWidget* Grid;
    QPushButton* Buttons[MoveCount];
    QLabel* MoveA;
    QLabel* MoveB;
    QLabel* Prediction;
    QLabel* Random;
    QLabel* PredictionRate;
    QLabel* RandomRate;

    MovePredictor Predictor;

    void Play(Move Played);
    void Refresh();
};
