/*
 * Writes a board's covered cells out as hex once for each combination of the two flips and keeps
 * the smallest string, so boards that differ only by a flip get the same key.
 */
#include "position_key.h"

#include <algorithm>

namespace proof {
namespace {

// The cells in row-major order of one image, flipped left-right and/or top-bottom.
std::string HexOfImage(const solver::Position& p, bool flipCols, bool flipRows) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(static_cast<std::size_t>(p.rows * p.cols + 3) / 4);
    int digit = 0;
    int bits = 0;
    for (int r = 0; r < p.rows; ++r) {
        const int row = flipRows ? p.rows - 1 - r : r;
        for (int c = 0; c < p.cols; ++c) {
            const int col = flipCols ? p.cols - 1 - c : c;
            digit = digit * 2 + (p.covered[static_cast<std::size_t>(row * p.cols + col)] != 0 ? 1 : 0);
            if (++bits == 4) {
                hex += kDigits[digit];
                digit = 0;
                bits = 0;
            }
        }
    }
    // Left-aligns a partial last digit: on a 3x3 board the ninth cell is left alone, and if
    // covered gives 1 << 3, the digit 8.
    if (bits != 0) hex += kDigits[digit << (4 - bits)];
    return hex;
}

}  // namespace

std::string CanonicalKey(const solver::Position& position) {
    std::string best = HexOfImage(position, false, false);
    for (const auto& [flipCols, flipRows] : {std::pair{true, false}, std::pair{false, true}, std::pair{true, true}}) {
        // Flips keep the row and column counts, so the four strings are equally long and compare
        // digit by digit.
        best = std::min(best, HexOfImage(position, flipCols, flipRows));
    }
    return best;
}

}  // namespace proof
