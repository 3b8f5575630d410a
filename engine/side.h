// The two sides of the game, one type for the engine and the solver alike.
#pragma once

namespace tileblock {

// The computer places horizontal pairs, the human vertical ones. The values
// index per-side arrays.
enum class Side { Computer = 0, Human = 1 };

constexpr Side Opponent(Side side) { return side == Side::Computer ? Side::Human : Side::Computer; }

}  // namespace tileblock
