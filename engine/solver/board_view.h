// One view of a board held in one word, and the runs along its lines.
//
// The search keeps every board twice: once as it is, where the horizontal player's
// dominoes lie along the rows, and once transposed, where the vertical player's
// do. Each player can then be treated as "the one who plays along rows" of its
// own view. Everything here runs at every position searched: it stays inline.
#pragma once

#include "bit_word.h"

namespace solver::detail {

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
                if (c % 2 == 0)
                    o.evenCol |= bit;
                else
                    o.oddCol |= bit;
                if (r % 2 == 0)
                    o.evenRows |= bit;
                else
                    o.oddRows |= bit;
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

// Cells of `e` whose neighbours across the lines (above and below in this view)
// are both filled: the other player, who plays across the lines, can never cover them.
template <class B>
inline B SafeCells(B e, const Orient<B>& o) {
    return e & ~Shl(e, o.cols) & ~Shr(e, o.cols);
}

// The cells of `x` from each bit of `seeds` (cells of `x`) up to the end of its
// run along the lines of `o`. Adding a seed to the run clears the run from there
// on; even and odd rows are added apart so that a carry leaving the end of a row
// lands on a cell that is not in the summand. With kOneParity, `x` lies on the
// lines of one parity only: the next line is never in it, and one sum does.
template <bool kOneParity = false, class B>
inline B CarryFill(B x, B seeds, const Orient<B>& o) {
    if constexpr (kOneParity) return (static_cast<B>(x + seeds) ^ x) & x;
    const B xe = x & o.evenRows;
    const B xo = x & o.oddRows;
    return ((static_cast<B>(xe + (seeds & o.evenRows)) ^ xe) & xe) |
           ((static_cast<B>(xo + (seeds & o.oddRows)) ^ xo) & xo);
}

// The cells of the runs of `x` (along the lines of `o`) that start on an even
// column, `starts` being the first cells of all runs.
template <bool kOneParity = false, class B>
inline B EvenStartRuns(B x, B starts, const Orient<B>& o) {
    return CarryFill<kOneParity>(x, starts & o.evenCol, o);
}

// One step of SpreadAlong: `fill` moves `kStep` cells on where `pass` lets it
// (`pass` marking the cells whose `kStep` cells back are all in the run); false
// once the step is as long as a line.
template <bool kTowardEnd, int kStep, class B>
inline bool SpreadStep(B& fill, B& pass, const Orient<B>& o) {
    if (kStep >= o.cols) return false;
    fill |= pass & (kTowardEnd ? Shl(fill, kStep) : Shr(fill, kStep));
    pass &= kTowardEnd ? Shl(pass, kStep) : Shr(pass, kStep);
    return true;
}

// Spreads every cell of `fill` along its run towards the end of its line (or
// towards its start), over the cells of `pass`: the run's cells, none on the
// first column (towards the end) or the last (towards the start) of its line,
// so that no step leaves the line. An occluded fill in steps of 1, 2, 4...
// cells; each step's count is a constant, which on the 128-bit word makes a
// shift two instructions instead of the ten of a count held in a register.
template <bool kTowardEnd, class B>
inline B SpreadAlong(B fill, B pass, const Orient<B>& o) {
    SpreadStep<kTowardEnd, 1>(fill, pass, o) && SpreadStep<kTowardEnd, 2>(fill, pass, o) &&
        SpreadStep<kTowardEnd, 4>(fill, pass, o) && SpreadStep<kTowardEnd, 8>(fill, pass, o) &&
        SpreadStep<kTowardEnd, 16>(fill, pass, o) && SpreadStep<kTowardEnd, 32>(fill, pass, o) &&
        SpreadStep<kTowardEnd, 64>(fill, pass, o);
    return fill;
}

// The largest number of disjoint dominoes along the lines of `o` inside `x`: the
// sum over maximal runs of floor(length / 2), the cells at an odd distance from
// the start of their run, found without a loop (see docs/solver.md, "Counting
// runs without a loop").
template <class B>
inline int Pairs(B x, const Orient<B>& o) {
    if (x == 0) return 0;
    const B evenRuns = EvenStartRuns(x, RunStarts(x, o), o);
    return Popcount((evenRuns & o.oddCol) | (x & ~evenRuns & o.evenCol));
}

// Whether the left cells `pairLeft` of the dominoes along the lines of a set
// (Anchors) leave every run of it at two cells at most.
template <class B>
inline bool RunsOfTwoAtMost(B pairLeft, const Orient<B>& o) {
    return (pairLeft & Shr(pairLeft, 1) & o.notLast) == 0;
}

// Pairs of a set whose runs seldom have more than two cells (the cells one side
// alone can reach): where none has, each run of two is one domino.
template <class B>
inline int PairsOfSparse(B x, const Orient<B>& o) {
    const B pairLeft = Anchors(x, o);
    return RunsOfTwoAtMost(pairLeft, o) ? Popcount(pairLeft) : Pairs(x, o);
}

// The cells of the maximal runs of `e` (along the lines of `o`) that lie wholly
// inside `inside`.
template <class B>
inline B WholeRunsInside(B e, B inside, const Orient<B>& o) {
    if ((e & inside) == 0) return 0;
    const B outside = e & ~inside;
    if (outside == 0) return e;
    // A run lies wholly inside when the part of it inside, filled from its first
    // cell, reaches its last cell. Usually none does.
    const B good = e & inside;
    // Such a run starts and ends inside: mostly no run of `e` does both.
    const B startsInside = good & ~(Shl(e, 1) & o.notFirst);
    const B endsInside = good & ~(Shr(e, 1) & o.notLast);
    if (startsInside == 0 || endsInside == 0) return 0;
    const B fromStart = CarryFill(good, startsInside, o);
    if ((fromStart & endsInside) == 0) return 0;
    // The fill holds every run wholly inside, and of every other run that starts
    // inside the cells before its first one outside: those the cells outside
    // reach, spread back along their runs (count_work.py: 8,324 M instructions
    // with a spread both ways instead, 8,299 M so).
    return fromStart & ~SpreadAlong<false>(outside, e & o.notLast, o);
}

// Cells of `x` at an even distance from the start of their run (kOneParity: see CarryFill).
template <bool kOneParity = false, class B>
inline B RunLeftCells(B x, const Orient<B>& o) {
    const B evenRuns = EvenStartRuns<kOneParity>(x, RunStarts(x, o), o);
    return (evenRuns & o.evenCol) | (x & ~evenRuns & o.oddCol);
}

// RunLeftCells of a set that seldom holds two neighbours on a line (pockets and
// half pockets, marked by their left cells): without any, every run is one cell
// and the set is its own.
template <class B>
inline B RunLeftCellsOfSparse(B x, const Orient<B>& o) {
    return (x & Shr(x, 1) & o.notLast) == 0 ? x : RunLeftCells(x, o);
}

// The cells covered when every maximal run of `x` along the lines of `o` is filled
// with dominoes from its left end (all of them but the last cell of each odd run,
// which lies at an even distance from the start), and the left cells of those
// dominoes (kOneParity: see CarryFill).
template <class B>
struct Paired {
    B cells{};
    B left{};
};
template <bool kOneParity = false, class B>
inline Paired<B> PairedWithLeft(B x, const Orient<B>& o) {
    if (x == 0) return {};
    const B leftCells = RunLeftCells<kOneParity>(x, o);
    const B cells = x & ~(RunEnds(x, o) & leftCells);
    return {cells, leftCells & cells};
}

// The cells of the runs of `x` of odd length, `evenIndex` being RunLeftCells(x):
// marked at their last cells and spread back to their first ones.
template <class B>
inline B OddRuns(B x, B evenIndex, const Orient<B>& o) {
    return SpreadAlong<false>(RunEnds(x, o) & evenIndex, x & o.notLast, o);
}

// PairedWithLeft with each run filled from its right end instead: a run of odd
// length leaves its first cell out rather than its last.
template <bool kOneParity = false, class B>
inline Paired<B> PairedFromEnd(B x, const Orient<B>& o) {
    if (x == 0) return {};
    const B evenIndex = RunLeftCells<kOneParity>(x, o);
    const B odd = OddRuns(x, evenIndex, o);
    return {x & ~(RunStarts(x, o) & odd), (evenIndex & ~odd) | (x & ~evenIndex & odd)};
}

// PairedWithLeft (kFromEnd false) or PairedFromEnd of a set whose runs seldom
// have more than two cells: where none has, both ways pair each run of two.
template <bool kFromEnd, bool kOneParity = false, class B>
inline Paired<B> PairedOfSparse(B x, const Orient<B>& o) {
    const B pairLeft = Anchors(x, o);
    if (RunsOfTwoAtMost(pairLeft, o)) return {pairLeft | Shl(pairLeft, 1), pairLeft};
    return kFromEnd ? PairedFromEnd<kOneParity>(x, o) : PairedWithLeft<kOneParity>(x, o);
}

// What filling cells of `x` costs the largest count along the lines of `o` (see
// Pairs), for every cell at once. Worked out in docs/solver.md, "Dominoes a
// filled cell costs".
template <class B>
struct FillCosts {
    B oneCostsNone{};  // cells whose filling alone takes no domino
    B pairCostsTwo{};  // cells i of a run whose filling with i + 1 takes two
};
template <class B>
inline FillCosts<B> FillCostsOf(B x, const Orient<B>& o) {
    const B fromStartEven = RunLeftCells(x, o);
    // In a run of odd length a cell lies at an even distance from both ends or from
    // neither; in one of even length, from exactly one.
    const B odd = OddRuns(x, fromStartEven, o);
    const B fromEndEven = (fromStartEven & odd) | (x & ~fromStartEven & ~odd);
    return {fromStartEven & fromEndEven, ~fromStartEven & fromEndEven};
}

// What adding cells off `x` to it gains the largest count along the lines of `o`
// (see Pairs), for every cell at once: an added cell joins the run that ends
// just before it and the one that starts just after it. Worked out in
// docs/solver.md, "Dominoes a filled cell costs".
template <class B>
struct AddGains {
    B oneGains{};      // cells whose adding alone makes one domino more (none otherwise)
    B pairGainsTwo{};  // cells i whose adding with i + 1 makes two more (one otherwise)
};
// The costs of filling cells of `x` and the gains of adding cells to it, from
// one reading of its runs.
template <class B>
struct CountChanges {
    FillCosts<B> fill;
    AddGains<B> add;
};
template <class B>
inline CountChanges<B> CountChangesOf(B x, const Orient<B>& o) {
    // Runs of one or two cells (most of those of the safe cells it is asked
    // about) hold one cell at an even distance from their start, their first,
    // and those of odd length are the lone cells.
    const B starts = RunStarts(x, o);
    const B ends = RunEnds(x, o);
    const bool shortRuns = RunsOfTwoAtMost(Anchors(x, o), o);
    const B fromStartEven = shortRuns ? starts : RunLeftCells(x, o);
    const B odd = shortRuns ? starts & ends : OddRuns(x, fromStartEven, o);
    const B fromEndEven = (fromStartEven & odd) | (x & ~fromStartEven & ~odd);
    // Bit i: the run just before i (after i) has odd length.
    const B oddBefore = Shl(ends & odd, 1) & o.notFirst;
    const B oddAfter = Shr(starts & odd, 1) & o.notLast;
    return {{fromStartEven & fromEndEven, ~fromStartEven & fromEndEven},
            {oddBefore | oddAfter, oddBefore & Shr(oddAfter, 1)}};
}

}  // namespace solver::detail
