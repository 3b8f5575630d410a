// The solver's budgeted call and table size, reached through templates so that the
// manager builds against a solver without them (no budget: every job runs to its end).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "solver.h"

namespace proof {

template <class S>
std::optional<bool> ToMoveWinsWithin(S& solver, const solver::Position& p, solver::Side side, std::uint64_t budget) {
    if constexpr (requires { solver.ToMoveWinsWithin(p, side, budget); }) {
        return solver.ToMoveWinsWithin(p, side, budget);
    } else {
        const bool wins = solver.ToMoveWins(p, side);
        return wins;
    }
}

// Until the solver picks a size for the machine: the solver's own default.
inline std::size_t TableBytesForTheMachine() { return std::size_t{256} << 20; }

}  // namespace proof
