// Pixel geometry of the board picture.
#pragma once

// The three fractions of a cell at which the figures' edges lie.
enum class EdgeOffset {
    Tenth,             // 0.1: the near edge of a figure, a tenth into its cell
    NineTenths,        // 0.9: the far edge of a figure within one cell
    OneAndNineTenths,  // 1.9: the far edge of a domino, in the next cell
};

// size * (index + offset), truncated, as the board has always been drawn: the
// sum and product taken with a 64-bit significand from the double nearest to
// the offset. The double nearest 1.9 lies just below it, so for sizes that
// are multiples of 10 the product falls just short of a whole number and
// comes out one less (80 * (3 + 1.9) = 391); the doubles nearest 0.1 and 0.9
// lie just above and change nothing (50 * (4 + 0.1) = 205).
int CellEdge(int size, int index, EdgeOffset offset);
