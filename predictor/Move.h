// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

// The code of one move. Every move field and every table indexed by move uses
// these codes in this order.
enum class Move : std::int8_t {
    Punch = 0,
    LowKick = 1,
    HighKick = 2,
};

inline constexpr int MoveCount = 3;

// A context is the pair (A, B) of the player's two previous moves, A the older.
inline constexpr int ContextCount = MoveCount * MoveCount;

constexpr int Code(Move m) { return static_cast<int>(m); }

constexpr Move MoveFromCode(int code) { return static_cast<Move>(code); }

constexpr bool IsMove(Move m) { return Code(m) >= 0 && Code(m) < MoveCount; }

// Numbers a context 0 (Punch, Punch) to 8 (HighKick, HighKick).
constexpr int ContextIndex(Move A, Move B) { return MoveCount * Code(A) + Code(B); }
