// Bit-board helpers for the solver's fast search.
//
// A board of at most 128 cells is kept in one machine word (64 or 128 bits),
// bit r * cols + c standing for row r, column c. The search keeps every board
// twice: once as it is, where the horizontal player's dominoes lie along the
// rows, and once transposed, where the vertical player's do. Each player can
// then be treated as "the one who plays along rows" of its own view.
#pragma once

#include <algorithm>
#include <bit>
#include <cstdint>
#include <utility>

namespace solver::detail {

__extension__ typedef unsigned __int128 U128;

template <class B>
inline constexpr int kBits = static_cast<int>(sizeof(B) * 8);

// The most cells a board held in one word may have: the larger word's width.
inline constexpr int kWordCells = kBits<U128>;

inline int Popcount(std::uint64_t x) { return std::popcount(x); }
inline int Popcount(U128 x) {
    return std::popcount(static_cast<std::uint64_t>(x)) + std::popcount(static_cast<std::uint64_t>(x >> 64));
}

inline int LowestBit(std::uint64_t x) { return std::countr_zero(x); }
inline int LowestBit(U128 x) {
    const auto low = static_cast<std::uint64_t>(x);
    return low != 0 ? std::countr_zero(low) : 64 + std::countr_zero(static_cast<std::uint64_t>(x >> 64));
}

// Shifts that give 0 for a count of the full width instead of undefined behaviour
// (a 1 x 64 board shifts by 64 to reach the next row).
template <class B>
inline B Shl(B x, int n) {
    return n < kBits<B> ? static_cast<B>(x << n) : B{0};
}
template <class B>
inline B Shr(B x, int n) {
    return n < kBits<B> ? static_cast<B>(x >> n) : B{0};
}
template <class B>
inline B Bit(int i) {
    return static_cast<B>(B{1} << i);
}
template <class B>
inline bool Has(B x, int i) {
    return ((x >> i) & 1) != 0;
}

// One view of the board: `rows` lines of `cols` cells; the player of this view
// places its dominoes on two neighbouring cells of one line.
template <class B>
struct Orient {
    int rows = 0;
    int cols = 0;
    B all{};
    B notFirst{};  // every cell except column 0
    B notLast{};   // every cell except the last column
    B evenCol{};
    B oddCol{};
    B evenRows{};
    B oddRows{};

    static Orient Make(int rows, int cols) {
        Orient o;
        o.rows = rows;
        o.cols = cols;
        for (int r = 0; r < rows; ++r) {
            for (int c = 0; c < cols; ++c) {
                const B bit = Bit<B>(r * cols + c);
                o.all |= bit;
                if (c != 0) o.notFirst |= bit;
                if (c != cols - 1) o.notLast |= bit;
                if (c % 2 == 0) o.evenCol |= bit;
                else o.oddCol |= bit;
                if (r % 2 == 0) o.evenRows |= bit;
                else o.oddRows |= bit;
            }
        }
        return o;
    }
};

// Left cells of the dominoes that fit in `e` along the lines of `o`.
template <class B>
inline B Anchors(B e, const Orient<B>& o) {
    return e & Shr(e, 1) & o.notLast;
}

// The first and the last cell of every maximal run of `x` along the lines of `o`.
template <class B>
inline B RunStarts(B x, const Orient<B>& o) {
    return x & ~(Shl(x, 1) & o.notFirst);
}
template <class B>
inline B RunEnds(B x, const Orient<B>& o) {
    return x & ~(Shr(x, 1) & o.notLast);
}

// How many dominoes the largest count along the lines (see Pairs) loses when the
// `width` (1 or 2) cells from bit `i` on, all in one run, are filled. A run of L
// cells holds floor(L / 2); filling cells k .. k + width - 1 leaves runs of k and
// L - k - width cells. Worked through, with d = L - 1 - k the distance from i to
// the run's last cell: one cell costs 1, except 0 when both k and d are even (an odd
// run keeps its count without a cell on its packing's gaps); two cells cost 1,
// except 2 when k is odd and d even (an even run cut off its packing).
// `left` and `ends` are those of RunLeftCells and RunEnds.
template <class B>
inline int PairsLost(B left, B ends, int i, int width) {
    const bool dEven = (LowestBit(static_cast<B>(ends >> i)) & 1) == 0;
    const bool kEven = Has(left, i);
    if (width == 1) return kEven && dEven ? 0 : 1;
    return !kEven && dEven ? 2 : 1;
}

// Cells of `e` whose neighbours across the lines (above and below in this view)
// are both filled: the other player, who plays across the lines, can never cover them.
template <class B>
inline B SafeCells(B e, const Orient<B>& o) {
    return e & ~Shl(e, o.cols) & ~Shr(e, o.cols);
}

// The cells of `x` from each bit of `seeds` (cells of `x`) up to the end of its
// run along the lines of `o`. Adding a seed to the run clears the run from there
// on; even and odd rows are added apart so that a carry leaving the end of a row
// lands on a cell that is not in the summand.
template <class B>
inline B CarryFill(B x, B seeds, const Orient<B>& o) {
    const B xe = x & o.evenRows;
    const B xo = x & o.oddRows;
    return ((static_cast<B>(xe + (seeds & o.evenRows)) ^ xe) & xe) |
           ((static_cast<B>(xo + (seeds & o.oddRows)) ^ xo) & xo);
}

// The cells of the runs of `x` (along the lines of `o`) that start on an even
// column, `starts` being the first cells of all runs.
template <class B>
inline B EvenStartRuns(B x, B starts, const Orient<B>& o) {
    return CarryFill(x, starts & o.evenCol, o);
}

// The largest number of disjoint dominoes along the lines of `o` inside `x`:
// the sum over maximal runs of floor(length / 2).
//
// Counted without a loop: a run of odd length holds one more cell on the parity
// of its first column than on the other, a run of even length the same number.
// So (cells on even columns) - (cells on odd columns) over the runs that start on
// an even column is the number of odd runs among them, and over all cells it is
// that number minus the odd runs that start on an odd column.
template <class B>
inline int Pairs(B x, const Orient<B>& o) {
    if (x == 0) return 0;
    const B starts = x & ~(Shl(x, 1) & o.notFirst);
    const B evenRuns = EvenStartRuns(x, starts, o);
    const int balanceAll = Popcount(x & o.evenCol) - Popcount(x & o.oddCol);
    const int balanceEven = Popcount(evenRuns & o.evenCol) - Popcount(evenRuns & o.oddCol);
    const int oddRuns = 2 * balanceEven - balanceAll;
    return (Popcount(x) - oddRuns) / 2;
}

// The cells of the maximal runs of `e` (along the lines of `o`) that lie wholly
// inside `inside`.
template <class B>
inline B WholeRunsInside(B e, B inside, const Orient<B>& o) {
    if ((e & inside) == 0) return 0;
    B reached = e & ~inside;
    if (reached == 0) return e;
    // A run lies wholly inside when the part of it inside, filled from its first
    // cell, reaches its last cell. Usually none does.
    const B good = e & inside;
    const B fromStart = CarryFill(good, good & ~(Shl(e, 1) & o.notFirst), o);
    if ((fromStart & ~(Shr(e, 1) & o.notLast)) == 0) return 0;
    // Spread the cells outside `inside` along their runs, both ways (occluded fill).
    B pass = e & o.notFirst;
    for (int s = 1; s < o.cols; s <<= 1) {
        reached |= pass & Shl(reached, s);
        pass &= Shl(pass, s);
    }
    pass = e & o.notLast;
    for (int s = 1; s < o.cols; s <<= 1) {
        reached |= pass & Shr(reached, s);
        pass &= Shr(pass, s);
    }
    return e & ~reached;
}

// Cells of `x` at an even distance from the start of their run.
template <class B>
inline B RunLeftCells(B x, const Orient<B>& o) {
    const B evenRuns = EvenStartRuns(x, RunStarts(x, o), o);
    return (evenRuns & o.evenCol) | (x & ~evenRuns & o.oddCol);
}

// The cells covered when every maximal run of `x` along the lines of `o` is filled
// with dominoes from its left end (all of them but the last cell of each odd run,
// which lies at an even distance from the start), and the left cells of those dominoes.
template <class B>
struct Paired {
    B cells{};
    B left{};
};
template <class B>
inline Paired<B> PairedWithLeft(B x, const Orient<B>& o) {
    if (x == 0) return {};
    const B leftCells = RunLeftCells(x, o);
    const B cells = x & ~(RunEnds(x, o) & leftCells);
    return {cells, leftCells & cells};
}

// PairedWithLeft with each run filled from its right end instead: a run of odd
// length leaves its first cell out rather than its last.
template <class B>
inline Paired<B> PairedFromEnd(B x, const Orient<B>& o) {
    if (x == 0) return {};
    const B evenIndex = RunLeftCells(x, o);
    // The runs of odd length, spread from their last cells back to their first ones.
    B odd = RunEnds(x, o) & evenIndex;
    B pass = x & o.notLast;
    for (int s = 1; s < o.cols; s <<= 1) {
        odd |= pass & Shr(odd, s);
        pass &= Shr(pass, s);
    }
    return {x & ~(RunStarts(x, o) & odd), (evenIndex & ~odd) | (x & ~evenIndex & odd)};
}

// Moves that the player of view `o` can count on beyond its safe ones, in a race
// against the other player, who plays across the lines and spends a move to spoil
// a claim. A claim is worth (moves it gives us) + (moves it takes from the other
// side's largest count, whatever else happens), and no move of the other side
// spoils two claims:
//  - a pocket: a 2 x 2 square of empty cells whose cells above and below are
//    filled. Playing its upper pair makes the lower pair safe (2 moves for us) and
//    leaves the other side no domino in its two columns, each of which held exactly
//    one (2 fewer): worth 4. The other side can enter it only from inside.
//  - a tall pocket: the same with three lines, 2 x 3 empty cells whose cells above
//    and below are filled. Playing the middle pair makes both others safe (3 moves
//    for us) and leaves no domino in two columns that held one each: worth 5.
//  - a half pocket: a 2 x 2 square of contested cells closed on one side only
//    (below, say). Playing the pair on the open side makes the other pair safe:
//    2 moves for us, plus what those two cells take from the other side's count,
//    as for a contested domino. The other side spoils it with a domino through
//    the open pair, which may reach one cell beyond: no other claim uses those.
//  - a contested domino: one of ours on cells the other side can reach, worth 1
//    plus one for each of its cells whose filling alone takes a domino from the
//    other side's count (see CountClaims). Chosen so that no domino of the other
//    side touches two of them: the lines of one parity first, then those of the
//    other away from the cells chosen above and below, each way of filling runs
//    (from their first cell or from their last) tried.
//  - a shift: the end cell of a safe run of even length with the contested cell u
//    next to it on the line. Playing both leaves the run one domino fewer, so it
//    gives us nothing, but filling u may take a domino from the other side: worth
//    1 when it does (a costly cell), and only those count. Playing the other end
//    of the run later as well gives one move more, so the two ends of a run are
//    two claims. A safe run of three whose spare cell is not paired on the left
//    (see spareLeft in ClaimsRace) has a shift at its first cell too: one end move
//    leaves a domino on the other two cells, both leave one cell and two moves, one
//    more than the run's domino. Only u can be spoilt, so neither u nor its cells
//    above and below belong to another claim.
// The other side's final dominoes avoid every cell we claimed before it got there,
// so its total is at most its largest count less what our claims took; ours is our
// safe moves plus what our claims gave. Claiming the best one left at each turn
// while the other side spoils the best one left (no move spoils two), we get the
// claims ranked 1st, 3rd, 5th... when we start, 2nd, 4th... otherwise.
// Options (see CountClaims) come on top of that, one move each whoever starts: a
// move of the other side that hits one is answered at once by playing its other
// end, which leaves the race for claims as it was, since that move spoilt no claim.
// An option whose two ends both take a domino from the other side's count is
// worth one more: whichever end we fill takes it.
// A claim may leave a follow-up: the pair that a pocket, tall pocket or half pocket
// makes safe is a safe run whose neighbour on the line, if contested, is a shift.
// It counts only after the claim is played, so only when we start, taking that
// claim (A) first: then the other side spoils first in the race for the others and
// the follow-up B. With P_k as in ClaimsRace, taking the top claim first as usual
// gives sum ceil(P_k / 2) = (worth of the top) + sum floor((P_k - 1) / 2) over the
// levels it reaches; taking A first gives worth(A) + sum floor(P'_k / 2) with A
// out and B (worth 1) in. That is one more when A is worth as much as the top
// claim and the number of claims is even, never more than one.
struct Claims {
    int first = 0;   // worth when we claim first
    int second = 0;  // worth when the other side spoils first
};

// Cells of `x` whose filling takes a domino from the largest count of the player
// who plays across the lines of `o` (Pairs in its view) by itself, in a way that
// adds up over cells no two of which are neighbours across the lines: those at an
// odd distance from the start of their run across the lines, and the last but one
// of a run of even length. Filling t cells at odd distances of a run of L leaves
// t + 1 pieces of which the first t have odd length: floor(L / 2) - t dominoes.
// Adding the last but one of an even run (its neighbours then not filled) leaves
// the piece before it even and adds a lone last cell: one fewer again. Filling
// more cells of a run never gives the other side more dominoes there.
// `fromEnd` reads every run from its last cell instead (the mirror image, just as
// sound): odd distances from the end, and the second cell of an even run.
template <class B>
inline B CostlyCells(B x, const Orient<B>& o, bool fromEnd) {
    const int c = o.cols;
    const B hasBefore = fromEnd ? Shr(x, c) : Shl(x, c);  // the cell before, in reading order, is empty
    B odd = 0;
    for (B at = x & ~hasBefore; at != 0;) {
        at = x & (fromEnd ? Shr(at, c) : Shl(at, c));
        odd |= at;
        at = x & (fromEnd ? Shr(at, c) : Shl(at, c));
    }
    // The cell after it (in reading order) is at an odd distance and ends the run.
    const B nextOdd = fromEnd ? Shl(odd, c) : Shr(odd, c);
    const B twoOn = fromEnd ? Shl(x, 2 * c) : Shr(x, 2 * c);
    return odd | (x & ~odd & nextOdd & ~twoOn);
}

// What the two races for claims of CountClaims share: pockets, the shapes of the
// safe runs, and the cells whose filling costs the other side a domino.
template <class B>
struct ClaimsBase {
    int p = 0;               // disjoint pockets
    int tall = 0;            // disjoint tall pockets
    B pocketSides{};         // cells on the line beside the pairs of the pockets counted
    B tallSides{};           // cells on the line beside the pairs a tall pocket makes safe
    B contested{};           // cells the other side can reach, pockets counted left out
    B leftOver{};            // spare cells of the safe runs of odd length
    B lone{};                // safe runs of one cell
    B three{};               // first cells of the safe runs of exactly three cells
    B beside{};              // cells next to an end of a safe run of two or four cells, or
                             // after the last cell of a longer even one (where shifts lie)
    B costly[2]{};           // CostlyCells read from the start and from the end
};
template <class B>
inline ClaimsBase<B> MakeClaimsBase(B x, B safe, const Orient<B>& o) {
    const int c = o.cols;
    ClaimsBase<B> base;
    const B dominoes = x & Shr(x, 1) & o.notLast;
    const B squares = dominoes & Shr(dominoes, c);
    const B openAbove = Shl(x, c);
    const B openBelow2 = Shr(x, 2 * c);
    const B pockets = squares & ~(openAbove | Shr(openAbove, 1) | openBelow2 | Shr(openBelow2, 1));
    const B openBelow3 = Shr(x, 3 * c);
    const B talls =
        squares & Shr(dominoes, 2 * c) & ~(openAbove | Shr(openAbove, 1) | openBelow3 | Shr(openBelow3, 1));
    // Pockets (and tall pockets) overlap only side by side in the same lines: of a
    // run of L of them every other one is taken, ceil(L / 2) disjoint ones. Only
    // their cells leave the race: the other side spoils a pocket from inside, so
    // the last column of an even run stays contested like any other cell. A tall
    // pocket's columns hold three cells and a pocket's two, so they never overlap.
    base.contested = x & ~safe;
    if (pockets != 0) {
        const B chosen = RunLeftCells(pockets, o);
        base.p = Popcount(chosen);
        const B pocketCells = chosen | Shl(chosen, 1) | Shl(chosen, c) | Shl(chosen, c + 1);
        base.contested &= ~pocketCells;
        base.pocketSides = ((Shl(pocketCells, 1) & o.notFirst) | (Shr(pocketCells, 1) & o.notLast)) & ~pocketCells;
    }
    if (talls != 0) {
        const B chosen = RunLeftCells(talls, o);
        base.tall = Popcount(chosen);
        const B column = chosen | Shl(chosen, c) | Shl(chosen, 2 * c);
        base.contested &= ~(column | Shl(column, 1));
        const B made = chosen | Shl(chosen, 2 * c);  // left cells of the pairs made safe
        base.tallSides = (Shl(made, 2) & o.notFirst) | (Shr(made, 1) & o.notLast);
    }
    const B safeStarts = RunStarts(safe, o);
    const B safeEnds = RunEnds(safe, o);
    // The last cell of a run is a spare one exactly when the run's length is odd,
    // at an even distance from its start.
    base.leftOver = safeEnds & RunLeftCells(safe, o);
    base.lone = safeStarts & safeEnds;
    // First cells of even runs are found for lengths two and four only.
    const B lastEven = safeEnds & ~base.leftOver;
    const B firstEven =
        safeStarts & o.notLast & (Shr(lastEven, 1) | (Shr(lastEven, 3) & Shr(safe, 1) & Shr(safe, 2)));
    base.beside = (Shl(lastEven, 1) & o.notFirst) | (Shr(firstEven, 1) & o.notLast);
    base.three = safeStarts & Shr(safe & o.notFirst, 1) & Shr(safe & o.notFirst & Shl(o.notFirst, 1), 2) &
                 ~Shr(safe & o.notFirst & Shl(o.notFirst, 1) & Shl(o.notFirst, 2), 3);
    // Cells whose filling takes a domino from the other side's count (see
    // CostlyCells); claimed cells are never neighbours across the lines (see
    // ClaimsRace), so over all of them these losses add up. The other side's runs
    // may be read from either end: the two sets differ only on runs of even
    // length, where they fall on different cells, so both are tried, each a valid
    // count on its own.
    base.costly[0] = CostlyCells(x, o, false);
    base.costly[1] = CostlyCells(x, o, true);
    return base;
}

// Options: a safe run of one or three cells between two contested cells. The
// other side needs two moves to take its last domino from us, and we answer the
// first by playing the other end with the run's spare cell, so it counts as a
// safe move as long as no move of the other side hits two of these, or one of
// these and a claim: an option whose first end is another one's last keeps only
// the first, those on odd lines give way to those on even lines with an end
// above or below one of theirs, and no claim uses a cell above or below an end
// (see ClaimsRace). Returned as the lone cells and the first cells of the threes.
template <class B>
inline std::pair<B, B> FindOptions(const ClaimsBase<B>& base, const Orient<B>& o) {
    const int c = o.cols;
    const B contested = base.contested;
    const B openLeft = Shl(contested, 1) & o.notFirst;  // the cell before is contested
    const B openAfter1 = Shr(contested, 1) & o.notLast;
    const B openAfter3 = Shr(contested & o.notFirst & Shl(o.notFirst, 1) & Shl(o.notFirst, 2), 3);
    B options1 = base.lone & openLeft & openAfter1;
    B options3 = base.three & openLeft & openAfter3;
    if ((options1 | options3) == 0) return {options1, options3};
    const B lastEnds = Shl(options1, 1) | Shl(options3, 3);
    options1 &= ~Shl(lastEnds, 1);
    options3 &= ~Shl(lastEnds, 1);
    const B even1 = options1 & o.evenRows;
    const B even3 = options3 & o.evenRows;
    const B evenEnds = Shr(even1, 1) | Shl(even1, 1) | Shr(even3, 1) | Shl(even3, 3);
    const B hit = Shl(evenEnds, c) | Shr(evenEnds, c);
    options1 &= ~(o.oddRows & (Shl(hit, 1) | Shr(hit, 1)));
    options3 &= ~(o.oddRows & (Shl(hit, 1) | Shr(hit, 3)));
    return {options1, options3};
}

// The worth of the best claim whose follow-up (see Claims) lies on a cell of
// `follow`: a tall pocket 5, a pocket 4, a half pocket (closed below or above, the
// left cells of the pairs played) 2 to 4 by what its pair takes from the other
// side's count (`costly`, see CostlyCells); 0 when there is none.
template <class B>
inline int FollowUpWorth(const ClaimsBase<B>& base, B closedBelow, B closedAbove, B costly, B follow,
                         const Orient<B>& o) {
    if ((base.tallSides & follow) != 0) return 5;
    if ((base.pocketSides & follow) != 0) return 4;
    const B halves = closedBelow | closedAbove;
    if (halves == 0) return 0;
    const int c = o.cols;
    // The pair made safe lies below the one played for a half pocket closed below,
    // above it for one closed above.
    auto sides = [&](B m) {
        const B made = Shl(m & closedBelow, c) | Shr(m & closedAbove, c);
        return ((Shr(made, 1) & o.notLast) | (Shl(made, 2) & o.notFirst)) & follow;
    };
    const B h4 = halves & costly & Shr(costly, 1);
    const B h3 = halves & (costly ^ Shr(costly, 1));
    const B h2 = halves & ~h4 & ~h3;
    return sides(h4) != 0 ? 4 : sides(h3) != 0 ? 3 : sides(h2) != 0 ? 2 : 0;
}

// What the first claimer gets taking a claim worth `worth` with a follow-up first:
// that claim, then the second claimer's share of the others with the follow-up
// (worth 1) among them. `prefix[k]` counts the claims worth at least 5 - k.
inline int GainTakingFirst(const unsigned (&prefix)[5], int worth) {
    int gain = worth;
    for (int k = 0; k < 5; ++k) {
        const unsigned pk = prefix[k] - (k >= 5 - worth ? 1u : 0u) + (k == 4 ? 1u : 0u);
        gain += static_cast<int>(pk / 2);
    }
    return gain;
}

// The race for claims of CountClaims, with the given options (see FindOptions)
// or with none (the lone and three-cell safe runs then count as spare cells only).
template <bool kWithOptions, class B>
inline Claims ClaimsRace(B x, const ClaimsBase<B>& base, const Orient<B>& o, B options1, B options3, int enoughFirst,
                         int enoughSecond) {
    if constexpr (!kWithOptions) options1 = options3 = B{0};
    const int c = o.cols;
    const int p = base.p;
    const B leftOver = base.leftOver;
    const B lone = base.lone;
    const B three = base.three;
    B contested = base.contested;
    const B* costlyBoth = base.costly;
    const B openBelow2 = Shr(x, 2 * c);
    const int optionCount = Popcount(options1) + Popcount(options3);
    int options[2];
    for (int d = 0; d < 2; ++d) {
        const B costly = costlyBoth[d];
        options[d] = optionCount + Popcount(options1 & Shl(costly, 1) & Shr(costly, 1)) +
                     Popcount(options3 & Shl(costly, 1) & Shr(costly, 3));
    }
    const B optionEnds = Shr(options1, 1) | Shl(options1, 1) | Shr(options3, 1) | Shl(options3, 3);
    const B optionCells = optionEnds | options1 | options3 | Shl(options3, 1) | Shl(options3, 2);
    contested &= ~optionEnds & ~Shl(optionEnds, c) & ~Shr(optionEnds, c);
    // Half pockets, closed below (marked by their upper left cell) and then closed
    // above (marked by their lower left cell), among the contested cells left. The
    // cells beyond the open pair must be filled or contested; they leave the race
    // with the square, so that no domino that spoils a half pocket touches another
    // claim. Those of one kind in the same two lines overlap only side by side and
    // every other one is taken; two of different kinds cannot overlap, and one that
    // reaches the other's cells was taken out with it.
    const B notContested = x & ~contested;
    B pairs = contested & Shr(contested, 1) & o.notLast;
    const B closedBelow = RunLeftCells(pairs & Shr(pairs, c) & ~(openBelow2 | Shr(openBelow2, 1)) &
                                           ~Shl(notContested, c) & ~Shl(notContested, c - 1),
                                       o);
    B taken = closedBelow | Shl(closedBelow, 1);
    contested &= ~(taken | Shl(taken, c) | Shr(taken, c));
    pairs = contested & Shr(contested, 1) & o.notLast;
    const B closedAbove = RunLeftCells(pairs & Shl(pairs, c) & ~(Shl(x, 2 * c) | Shl(x, 2 * c - 1)) &
                                           ~Shr(x & ~contested, c) & ~Shr(x & ~contested, c + 1),
                                       o);
    taken = closedAbove | Shl(closedAbove, 1);
    contested &= ~(taken | Shl(taken, c) | Shr(taken, c));
    const B halves = closedBelow | closedAbove;  // left cells of the pairs we play
    int halves4[2], halves3[2], halves2[2];
    for (int d = 0; d < 2; ++d) {
        const B costly = costlyBoth[d];
        halves4[d] = Popcount(halves & costly & Shr(costly, 1));
        halves3[d] = Popcount(halves & (costly ^ Shr(costly, 1)));
        halves2[d] = Popcount(halves) - halves4[d] - halves3[d];
    }
    // The spare cell of a safe run of odd length can pair with a contested neighbour:
    // the other side can spoil that domino only through the neighbour. That is the
    // last cell for the right neighbour, and for the left one a lone cell not paired
    // on the right or the first of three whose last cell is not (the safe move then
    // moves over to the last two).
    const B spareRight = leftOver & ~optionCells & (Shr(contested, 1) & o.notLast);
    const B spareLeft = ((lone & ~spareRight) | (three & ~Shr(spareRight, 2))) & ~optionCells &
                        (Shl(contested, 1) & o.notFirst);
    // Shifts (their contested cells u), and the contested cells left before the
    // spare cells join them, where follow-ups may lie.
    const B shiftCells = (base.beside | (Shr(three & ~spareLeft, 1) & o.notLast)) & contested;
    const B plain = contested;
    contested |= spareRight | spareLeft;
    Claims claims;
    claims.first = claims.second = optionCount;
    // Either parity of lines may go first, and runs may be filled from either end;
    // each choice is a valid set of claims. Runs never cross lines, so the filling
    // of the lines of one parity is that of all the lines, cut down to them.
    const Paired<B> allLines[2] = {PairedWithLeft(contested, o), PairedFromEnd(contested, o)};
    // The race for one choice of contested dominoes (`chosen`, left cells `left`);
    // true once a count is enough. Shifts keep off the chosen cells and those above
    // and below them, and those on odd lines off the ones on even lines.
    auto tally = [&](B chosen, B left) {
        B shifts = shiftCells & ~chosen & ~Shl(chosen, c) & ~Shr(chosen, c);
        shifts &= ~(o.oddRows & (Shl(shifts & o.evenRows, c) | Shr(shifts & o.evenRows, c)));
        for (int d = 0; d < 2; ++d) {
            const B hits = costlyBoth[d] & chosen;
            const int nShift = Popcount(shifts & costlyBoth[d]);
            const int n3 = Popcount(left & hits & Shr(hits, 1));
            const int n2 = Popcount(left & (hits ^ Shr(hits, 1)));
            const int n1 = Popcount(left) - n3 - n2;
            // Ranked by worth, P_k claims (k = 1..5) are worth at least 6 - k (tall
            // pockets 5, pockets 4, half pockets 2 to 4, contested dominoes 1 to 3,
            // shifts 1). The first claimer takes ranks 0, 2, 4..., so each claim worth
            // at least w it takes adds one to each of the w counts of claims worth at
            // least w, w - 1, ..., 1: its total is the sum of ceil(P_k / 2), the second
            // claimer's of floor(P_k / 2).
            const int worth5 = base.tall;
            const int worth4 = worth5 + p + halves4[d];
            const int worth3 = worth4 + halves3[d] + n3;
            const int worth2 = worth3 + halves2[d] + n2;
            const unsigned prefix[5] = {static_cast<unsigned>(worth5), static_cast<unsigned>(worth4),
                                        static_cast<unsigned>(worth3), static_cast<unsigned>(worth2),
                                        static_cast<unsigned>(worth2 + n1 + nShift)};
            int gainFirst = 0, gainSecond = 0;
            for (const unsigned pk : prefix) {
                gainFirst += static_cast<int>((pk + 1) / 2);
                gainSecond += static_cast<int>(pk / 2);
            }
            // A claim with a follow-up taken first (see Claims) gains at most one, and
            // only when the number of claims is even; the follow-up's cell u is a
            // costly one kept, with the cells above and below it, off every claim.
            if (options[d] + gainFirst + 1 == enoughFirst && (prefix[4] & 1u) == 0 &&
                (base.tallSides | base.pocketSides | halves) != 0) {
                const B claimed = chosen | shifts;
                const B follow = plain & costlyBoth[d] & ~claimed & ~Shl(claimed, c) & ~Shr(claimed, c);
                const int worth = FollowUpWorth(base, closedBelow, closedAbove, costlyBoth[d], follow, o);
                if (worth != 0) gainFirst = std::max(gainFirst, GainTakingFirst(prefix, worth));
            }
            claims.first = std::max(claims.first, options[d] + gainFirst);
            claims.second = std::max(claims.second, options[d] + gainSecond);
            if (claims.first >= enoughFirst || claims.second >= enoughSecond) return true;
        }
        return false;
    };
    for (int first = 0; first < 4; ++first) {
        const B lines = (first & 1) == 0 ? o.evenRows : o.oddRows;
        const Paired<B> one = {allLines[first >> 1].cells & lines, allLines[first >> 1].left & lines};
        const B rest = contested & ~lines & ~Shl(one.cells, c) & ~Shr(one.cells, c);
        const Paired<B> two = first < 2 ? PairedWithLeft(rest, o) : PairedFromEnd(rest, o);
        const B chosen = one.cells | two.cells;
        if (tally(chosen, one.left | two.left)) return claims;
    }
    return claims;
}

// Every choice tried gives a valid count, so the search stops as soon as one
// reaches `enoughFirst` (for `first`) or `enoughSecond` (for `second`): the caller
// needs no more, and the other count may then fall short of its best.
// Options are one such choice: each keeps every claim off the cells above and
// below its ends, which often costs more than the option brings, and the race
// holds just as well with none of them (no move of the other side then has an
// option to hit). The count without options is the larger more often, so it goes
// first.
template <class B>
inline Claims CountClaims(B x, B safe, const Orient<B>& o, int enoughFirst = 1 << 20, int enoughSecond = 1 << 20) {
    const ClaimsBase<B> base = MakeClaimsBase(x, safe, o);
    const Claims without = ClaimsRace<false>(x, base, o, B{0}, B{0}, enoughFirst, enoughSecond);
    if (without.first >= enoughFirst || without.second >= enoughSecond) return without;
    const auto [options1, options3] = FindOptions(base, o);
    // With no option found the race with options is the one just run.
    if ((options1 | options3) == 0) return without;
    const Claims with = ClaimsRace<true>(x, base, o, options1, options3, enoughFirst, enoughSecond);
    return {std::max(without.first, with.first), std::max(without.second, with.second)};
}
}  // namespace solver::detail
