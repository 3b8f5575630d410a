#include "moves_away.h"

#include "claims_race.h"
#include "out_of_reach.h"

namespace solver::detail {

template <class B>
MovesAway<B> MovesAwayFromClaims(B y, B safeY, const Orient<B>& oy, const int* across, int need, B kept, int opFirst) {
    MovesAway<B> out;
    if (ClaimsOutOfReach(need, Popcount(y & ~safeY))) return out;
    // Each choice's claims after no move are at most what that count found, and
    // one more for a claim taken first for its follow-up.
    if (opFirst >= 0 && opFirst + 1 < need) return out;
    ClaimsAfterMove<B> theirs[kRaceChoices];
    const int choices = ClaimsChoicesAfterMove(y, safeY, oy, need, theirs);
    if (choices == 0) return out;
    out.freeMoveLoses = true;
    // Our move at a covers across[a] and across[a + 1], a line further on in the
    // opponent's view: the choices tell all such moves at once, and each of ours
    // is read off them.
    B leaving{};
    for (int i = 0; i < choices; ++i) leaving |= MovesAcrossLeaving(theirs[i], need, oy);
    ForEachBit(kept, [&](int a) {
        if (Has(leaving, across[a])) out.losing |= Bit<B>(a);
    });
    return out;
}

template MovesAway<std::uint64_t> MovesAwayFromClaims(std::uint64_t, std::uint64_t, const Orient<std::uint64_t>&,
                                                      const int*, int, std::uint64_t, int);
template MovesAway<U128> MovesAwayFromClaims(U128, U128, const Orient<U128>&, const int*, int, U128, int);

}  // namespace solver::detail
