// How each side plays inside a fail-hard alpha-beta window, so that the
// look-ahead writes its loops once for both. Values are the computer's: the
// computer raises alpha towards beta, the human lowers beta towards alpha, and
// a side whose best reply reaches the far bound stops there (a cut-off).
#pragma once

#include <algorithm>
#include <climits>

#include "side.h"

namespace tileblock {

struct Window {
    int alpha, beta;
};

// The bound a side's best reply starts from and improves on.
template <Side S>
constexpr int Own(Window w) {
    return S == Side::Computer ? w.alpha : w.beta;
}

// The bound that ends a side's replies once reached, and what a cut-off returns.
template <Side S>
constexpr int Limit(Window w) {
    return S == Side::Computer ? w.beta : w.alpha;
}

// Worse than every value, for a best reply looked for without a window.
template <Side S>
inline constexpr int kNoReply = S == Side::Computer ? INT_MIN : INT_MAX;

template <Side S>
constexpr int Better(int a, int b) {
    return S == Side::Computer ? std::max(a, b) : std::min(a, b);
}

// True while a side's best so far leaves its next reply something to decide.
template <Side S>
constexpr bool ShortOf(int best, int limit) {
    return S == Side::Computer ? best < limit : limit < best;
}

// The window a reply is searched in once the side's best so far is `best`:
// a reply that cannot beat it need not be valued exactly.
template <Side S>
constexpr Window Narrowed(Window w, int best) {
    return S == Side::Computer ? Window{best, w.beta} : Window{w.alpha, best};
}

}  // namespace tileblock
