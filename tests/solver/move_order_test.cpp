// The order of the moves against a plain stable sort.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "move_order.h"

namespace {

using solver::detail::Move;

// Moves whose scores are drawn from `distinct` values, so that many are equal;
// the anchor tells a move's place in the list.
std::vector<Move> RandomMoves(int n, int distinct, std::mt19937& rng) {
    std::uniform_int_distribution<int> score(-distinct / 2, distinct - 1 - distinct / 2);
    std::vector<Move> moves;
    for (int i = 0; i < n; ++i) moves.push_back(Move{score(rng), i});
    return moves;
}

// The `k` best of a stable sort, highest first, then the others in their order.
std::vector<Move> BestInFront(const std::vector<Move>& moves, int k) {
    std::vector<Move> sorted = moves;
    std::stable_sort(sorted.begin(), sorted.end(), [](const Move& a, const Move& b) { return a.score > b.score; });
    sorted.resize(std::min<std::size_t>(k, moves.size()));
    std::vector<Move> out = sorted;
    for (const Move& m : moves) {
        if (std::none_of(sorted.begin(), sorted.end(), [&](const Move& s) { return s.anchor == m.anchor; })) {
            out.push_back(m);
        }
    }
    return out;
}

bool SameOrder(const std::vector<Move>& a, const std::vector<Move>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const Move& x, const Move& y) { return x.anchor == y.anchor && x.score == y.score; });
}

TEST(BringBestToFront, TheBestOfAStableSortThenTheOthersInOrder) {
    std::mt19937 rng(11);
    struct Case {
        int most;      // moves in a list, up to
        int distinct;  // score values
    };
    for (const Case c : {Case{6, 1}, Case{12, 2}, Case{40, 3}, Case{129, 8}, Case{129, 1000}}) {
        for (int trial = 0; trial < 300; ++trial) {
            const std::vector<Move> moves = RandomMoves(trial % (c.most + 1), c.distinct, rng);
            for (const int k : {1, 2, 5, 7, 200}) {
                std::vector<Move> brought = moves;
                solver::detail::BringBestToFront(brought.data(), static_cast<int>(brought.size()), k);
                ASSERT_TRUE(SameOrder(brought, BestInFront(moves, k)))
                    << moves.size() << " moves, " << c.distinct << " scores, k " << k;
            }
            std::vector<Move> sorted = moves;
            solver::detail::SortByScore(sorted.data(), static_cast<int>(sorted.size()));
            ASSERT_TRUE(SameOrder(sorted, BestInFront(moves, static_cast<int>(moves.size()))));
        }
    }
}

}  // namespace
