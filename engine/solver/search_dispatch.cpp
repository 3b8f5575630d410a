#include "search_dispatch.h"

#include <type_traits>

#include "board_search.h"
#include "wide_search.h"

namespace solver::detail {
namespace {

template <class B>
Outcome SearchSmall(const SmallBoard<B>& board, Side side, TranspositionTable& table, BusyTable* busy,
                    const GiveUp& giveUp) {
    BoardSearch<B> search(*board.geometry, table, busy, giveUp.solved, giveUp.stop);
    search.SetBudget(giveUp.budget);
    const bool wins = search.Solve(board.state, side);
    return {wins, search.Aborted(), search.Nodes()};
}

Outcome SearchWide(const Position& p, Side side, TranspositionTable& table, Preparer& preparer, const GiveUp& giveUp) {
    std::uint64_t small = 0;
    auto solveSmall = [&](const Layout& layout, Side toMove, bool& stopped) {
        const Outcome outcome = WithWordFor(layout.rows * layout.cols, [&](auto word) {
            return SearchSmall(preparer.MakeSmall<decltype(word)>(layout), toMove, table, nullptr, giveUp);
        });
        stopped = outcome.aborted;
        small += outcome.nodes;
        return outcome.wins;
    };
    WideSearch search(p.rows, p.cols, p.covered, giveUp.solved, solveSmall, kWordCells, giveUp.stop);
    search.SetBudget(giveUp.budget);
    const bool wins = search.Solve(side);
    return {wins, search.Aborted(), search.Nodes() + small};
}

}  // namespace

Outcome Search(const Prepared& prep, TranspositionTable& table, Preparer& preparer, BusyTable* busy,
               const GiveUp& giveUp) {
    return std::visit(
        [&](const auto& board) {
            if constexpr (std::is_same_v<std::decay_t<decltype(board)>, Position>) {
                return SearchWide(board, prep.side, table, preparer, giveUp);
            } else {
                return SearchSmall(board, prep.side, table, busy, giveUp);
            }
        },
        prep.board);
}

}  // namespace solver::detail
