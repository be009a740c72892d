// SPDX-License-Identifier: MIT
#pragma once

// The texts the board shows beside its numbers: the moves' names, the number
// text, the hints that say where each number comes from, and what a screen
// reader is told after a move.

#include "MovePredictor.h"
#include "SysUtils.h"

// Each move has two texts: the grid's, with a space, and the value labels'.
extern const char* const GridText[MoveCount];
extern const char* const LabelText[MoveCount];

// Every number on the board: fixed-point, three digits after the decimal mark.
String NumberText(long double Value);

// A hit rate's number text, Hits over Moves taken in extended precision, as
// the rate labels show it and the notice of a move says it; Moves is above 0.
String RateText(int Hits, int Moves);

// How much of a probability cell's fraction is the player's own play and how
// much the prior every context starts from; Next is the code of the next move.
// Said is the hint as a screen reader says it, in words where the tooltip
// has signs ("34 of 101, after ..." for "34 / 101: after ...").
String CellHint(const MovePredictor& p, int Context, int Next, bool Said = false);

// A hit rate's hits and moves; Chance says what a random guess would do.
String RateHint(const char* Scored, int Hits, int Moves, const char* Chance);

// The hints of the prediction's and the random guess's hit rates.
String PredictionRateHint(const MovePredictor& p);
String RandomRateHint(const MovePredictor& p);

// The news of a move, as a screen reader says it: first what the player
// does not know yet, whether the prediction and the random guess were right,
// then the new prediction, short enough to be heard whole after the key's
// echo and before a next key ("Right wrong, next High Kick"). Before is the
// game as it was before the move.
String MoveNotice(const MovePredictor& p, const MovePredictor& Before);

// The game as a screen reader gives it when asked: the pending prediction and
// both hit rates in words.
String GameStatus(const MovePredictor& p);
