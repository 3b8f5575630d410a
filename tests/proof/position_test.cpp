// Canonical keys and the moves the manager walks.
#include <gtest/gtest.h>

#include <algorithm>

#include "fake_runner.h"
#include "position_key.h"
#include "proof_position.h"

namespace proof_test {
namespace {

using solver::Side;

solver::Position FromRows(const std::vector<std::string>& rows) {
    solver::Position p{static_cast<int>(rows.size()), static_cast<int>(rows[0].size()), {}};
    for (const std::string& row : rows) {
        for (const char c : row) p.covered.push_back(c == '#' ? 1 : 0);
    }
    return p;
}

TEST(CanonicalKey, CellsAreHexDigitsRowMajorPaddedAtTheEnd) {
    // Cells 0 and 4 covered of 2x3: 1000 10(00) -> "88"; its images are larger or equal.
    EXPECT_EQ(proof::CanonicalKey(FromRows({"...", "..."})), "00");
    EXPECT_EQ(proof::CanonicalKey(FromRows({"#", "."})), "4");
}

TEST(CanonicalKey, TheFourImagesThatKeepTheSidesShareAKey) {
    const std::string key = proof::CanonicalKey(FromRows({"##..", "....", "...#"}));
    EXPECT_EQ(proof::CanonicalKey(FromRows({"..##", "....", "#..."})), key);  // left-right
    EXPECT_EQ(proof::CanonicalKey(FromRows({"...#", "....", "##.."})), key);  // top-bottom
    EXPECT_EQ(proof::CanonicalKey(FromRows({"#...", "....", "..##"})), key);  // half turn
    // A quarter turn swaps the sides: not the same position for the side to move.
    EXPECT_NE(proof::CanonicalKey(FromRows({"##..", "....", "..#."})), key);
}

TEST(ProofPosition, MovesOfEachSideAndThePositionAfterOne) {
    const solver::Position p = FromRows({"#..", "...", ".#."});
    EXPECT_EQ(proof::LegalMoves(p, Side::Computer), (std::vector<int>{1, 3, 4}));
    EXPECT_EQ(proof::LegalMoves(p, Side::Human), (std::vector<int>{1, 2, 3, 5}));
    const solver::Position after = proof::AfterMove(p, Side::Human, 3);
    EXPECT_EQ(after.covered, (std::vector<std::uint8_t>{1, 0, 0, 1, 0, 0, 1, 1, 0}));
}

TEST(ProofPosition, TheFixedOrderHoldsEveryLegalMoveOnce) {
    const solver::Position p = FromRows({"#....", ".....", "..#..", "....."});
    for (const Side side : {Side::Computer, Side::Human}) {
        std::vector<int> ordered = proof::OrderedMoves(p, side);
        EXPECT_EQ(proof::OrderedMoves(p, side), ordered);
        std::sort(ordered.begin(), ordered.end());
        EXPECT_EQ(ordered, proof::LegalMoves(p, side));
    }
}

TEST(ProofPosition, TheOrderPutsTheMoveThatKeepsTheMostRoomFirst) {
    // 1x5, the computer: h0 and h3 leave it two moves of its own, h1 and h2 one.
    EXPECT_EQ(proof::OrderedMoves(Empty(1, 5), Side::Computer), (std::vector<int>{0, 3, 1, 2}));
}

}  // namespace
}  // namespace proof_test
