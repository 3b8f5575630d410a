// Canonical keys of positions, shared by the proof manager and its journal.
#pragma once

#include <string>

#include "solver.h"

namespace proof {

// The position's covered cells as hexadecimal digits, row-major, four cells a digit
// (the first cell in the digit's highest bit, the last digit padded with zeros), taken
// as the smallest of the four images that leave each side's dominoes as they are: the
// position itself, its left-right mirror, its top-bottom mirror and its half turn.
// Those images have the same winner for the same side to move. The board's size is
// not part of the key: a journal names it once.
std::string CanonicalKey(const solver::Position& position);

}  // namespace proof
