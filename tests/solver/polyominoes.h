// Every region of a few cells, and a plain search of who wins one: the yardstick
// for the exact values of regions.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "board_view.h"
#include "regions.h"

namespace solver_test {

// Every region of `most` cells or fewer, in its bounding box (each translation
// class once; mirror images and rotations are different regions), by size.
std::vector<solver::detail::Shape> RegionsUpTo(int most);

// Who wins the cells of a rows x cols box with the given side to move, by plain
// search over every move, positions remembered by their cells.
class BoxSearch {
public:
    BoxSearch(int rows, int cols) : o_(solver::detail::Orient<std::uint64_t>::Make(rows, cols)) {}
    bool Wins(std::uint64_t cells, bool horizontal);

private:
    solver::detail::Orient<std::uint64_t> o_;
    std::unordered_map<std::uint64_t, bool> known_;
};

}  // namespace solver_test
