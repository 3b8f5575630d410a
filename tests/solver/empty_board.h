// The empty board the solver's tests start from.
#pragma once

#include <cstdint>
#include <vector>

#include "solver.h"

namespace solver_test {

inline solver::Position Empty(int rows, int cols) {
    return solver::Position{rows, cols, std::vector<std::uint8_t>(static_cast<std::size_t>(rows) * cols, 0)};
}

}  // namespace solver_test
