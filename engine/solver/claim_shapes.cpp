#include "claim_shapes.h"

#include "claims_race.h"

namespace solver::detail {

// Costly cells: see docs/solver.md, "Costly cells".
template <class B>
B CostlyCells(B x, const Orient<B>& o, bool fromEnd) {
    const int c = o.cols;
    return fromEnd ? CostlyCellsFrom<true>(x, Shr(x, c), Shl(x, 2 * c), o)
                   : CostlyCellsFrom<false>(x, Shl(x, c), Shr(x, 2 * c), o);
}

template std::uint64_t CostlyCells(std::uint64_t, const Orient<std::uint64_t>&, bool);
template U128 CostlyCells(U128, const Orient<U128>&, bool);

}  // namespace solver::detail
