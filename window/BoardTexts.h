// SPDX-License-Identifier: MIT
#pragma once

// The texts the board shows beside its numbers: the moves' names, and the
// hints that say where each number comes from.

#include "MovePredictor.h"
#include "SysUtils.h"

// Each move has two texts: the grid's, with a space, and the value labels'.
extern const char* const GridText[MoveCount];
extern const char* const LabelText[MoveCount];

// How much of a probability cell's fraction is the player's own play and how
// much the prior every context starts from.
String CellHint(const MovePredictor& p, int Context, Move Next);

// A hit rate's hits and moves; Chance says what a random guess would do.
String RateHint(const char* Scored, int Hits, int Moves, const char* Chance);
