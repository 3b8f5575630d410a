// The board: construction, Place and Remove, on the engine's BAN and on the
// reference board alike (the reference must obey the same rules).
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <type_traits>

#include "ban.h"
#include "reference_engine.h"
#include "test_support.h"

namespace {

// Runs the same set of tests twice, once on the engine's board and once on the reference board,
// through googletest's typed tests. Setup plays a short move text onto a fresh board, the call
// under test follows, and Snap copies cells and logs so that the whole state can be compared with
// what was expected. Two tables give the cases for Place and Remove, and the remaining tests cover
// log order, boards one cell wide and boards with a zero dimension. A refused call must leave the
// snapshot exactly as it was.
constexpr int C = PLAYER_COMPUTER;
constexpr int H = PLAYER_HUMAN;

template <class Board>
void Setup(Board& b, const char* moves) {
    // The text names one cell per move, and the partner follows from the player: the cell to the
    // right for the computer, the one a row below for the human. On 5 x 5, "h5" covers 5 and 6,
    // "v1" covers 1 and 6.
    for (auto [cell, player] : ParseMoves(moves)) {
        int other = player == C ? cell + 1 : cell + b.cols;
        // A failed ASSERT returns from Setup alone; the calling test is marked as failed but runs
        // on.
        ASSERT_TRUE(b.Place(cell, other, player)) << "setup move " << cell;
    }
}

template <class Board>
class BoardTest : public testing::Test {};
using Boards = testing::Types<::BAN, reference::BAN>;
class BoardNames {
public:
    template <class T>
    static std::string GetName(int) {
        // googletest puts this name in the test's name in place of the type's index, so a failure
        // shows which board broke.
        return std::is_same_v<T, ::BAN> ? "Fast" : "Reference";
    }
};
TYPED_TEST_SUITE(BoardTest, Boards, BoardNames);

TYPED_TEST(BoardTest, ConstructionGivesAnEmptyBoardWithEmptyLogs) {
    // Only the first element spells out std::pair; the bare braces after it take the type deduced
    // from it.
    for (auto [rows, cols] : {std::pair{5, 5}, {1, 1}, {3, 7}, {0, 4}, {4, 0}, {0, 0}, {200, 200}}) {
        TypeParam b(rows, cols);
        EXPECT_EQ(b.rows, rows);
        EXPECT_EQ(b.cols, cols);
        EXPECT_EQ(b.humanCount, 0);
        EXPECT_EQ(b.computerCount, 0);
        Snapshot s = Snap(b);
        EXPECT_EQ(s.cells, std::vector<int>(static_cast<std::size_t>(rows * cols), 0));
    }
}

TYPED_TEST(BoardTest, NegativeDimensionsAreRefused) {
    // Zero is accepted by the test above, so the limit lies exactly below it. For -3 and -3 the
    // product is 9, so a check of the cell count alone would not catch that case.
    EXPECT_THROW(TypeParam(-1, 5), std::invalid_argument);
    EXPECT_THROW(TypeParam(5, -1), std::invalid_argument);
    EXPECT_THROW(TypeParam(-3, -3), std::invalid_argument);
}

struct PlaceCase {
    const char* what;
    const char* setup;  // moves placed first
    int a, b, player;
    bool ok;
};

// 5 x 5: row k holds cells 5k .. 5k + 4.
const PlaceCase kPlaceCases[] = {
    {"computer pair named right to left", "", 1, 0, C, true},
    {"computer pair at the end of a row", "", 3, 4, C, true},
    {"computer pair in the last cells", "", 23, 24, C, true},
    {"computer pair across a row boundary", "", 4, 5, C, false},
    {"computer pair past the last cell", "", 24, 25, C, false},
    {"computer pair two apart", "", 0, 2, C, false},
    {"computer pair placed vertically", "", 0, 5, C, false},
    {"human pair", "", 0, 5, H, true},
    {"human pair named bottom to top", "", 20, 15, H, true},
    {"human pair below the last row", "", 20, 25, H, false},
    {"human pair two rows apart", "", 0, 10, H, false},
    {"human pair placed horizontally", "", 0, 1, H, false},
    {"one cell twice, computer", "", 7, 7, C, false},
    {"one cell twice, human", "", 7, 7, H, false},
    {"negative cell, computer", "", -1, 0, C, false},
    {"negative cell, human", "", -5, 0, H, false},
    {"second cell covered", "v1", 0, 1, C, false},
    {"first cell covered", "v1", 1, 2, C, false},
    {"covered by the same side", "h0", 1, 2, C, false},
    {"human onto a computer cell", "h5", 0, 5, H, false},
    {"next to other dominoes", "h0 v2", 5, 6, C, true},
    {"player code 0", "", 0, 1, 0, false},
    {"player code 3 on a vertical pair", "", 0, 5, 3, false},
    {"player code -1 on a vertical pair", "", 0, 5, -1, false},
};

TYPED_TEST(BoardTest, PlaceAcceptsExactlyTheLegalPairs) {
    for (const PlaceCase& c : kPlaceCases) {
        SCOPED_TRACE(c.what);
        TypeParam b(5, 5);
        Setup(b, c.setup);
        // Taken after the setup moves and before the call, so for a refused pair it is already the
        // full expectation.
        Snapshot expected = Snap(b);
        bool ok = b.Place(c.a, c.b, c.player);
        EXPECT_EQ(ok, c.ok);
        if (c.ok) {
            // The log holds the lower cell first, however the caller named the pair: Place(1, 0)
            // must log 0, 1.
            int lo = std::min(c.a, c.b), hi = std::max(c.a, c.b);
            expected.cells[lo] = expected.cells[hi] = c.player;
            (c.player == C ? expected.computerMoves : expected.humanMoves).emplace_back(lo, hi);
        }
        EXPECT_EQ(Snap(b), expected) << Picture(Snap(b));
    }
}

struct RemoveCase {
    const char* what;
    const char* setup;
    int a, b, player;
    bool ok;
    const char* after;  // the logs afterwards, as MoveText prints them
};

// MoveText prints the computer's log before the human's, whatever the order of play, so "v2 h10 v3
// v13" without its first pair reads "h10 v3 v13". In "h0 h2" cells 1 and 2 are neighbours and both
// the computer's, but belong to two pairs, so Remove must refuse them.
const RemoveCase kRemoveCases[] = {
    {"human pair named bottom to top", "v1", 6, 1, H, true, ""},
    {"human pair with the computer's code", "v1", 1, 6, C, false, "v1"},
    {"two computer cells that are not one logged pair", "h0 h2", 1, 2, C, false, "h0 h2"},
    {"the middle of three keeps the order", "h0 h5 h10", 5, 6, C, true, "h0 h10"},
    {"the first human pair of three", "v2 h10 v3 v13", 2, 7, H, true, "h10 v3 v13"},
    {"the last computer pair", "h0 h2", 3, 2, C, true, "h0"},
    {"a pair never placed on empty cells", "", 0, 1, C, false, ""},
    {"a human pair never placed on empty cells", "h3", 0, 5, H, false, "h3"},
    {"a negative cell", "h0", -1, 0, C, false, "h0"},
    {"past the last cell", "h23", 24, 25, C, false, "h23"},
    {"player code 3", "h0", 0, 1, 3, false, "h0"},
    {"player code 0 on empty cells", "", 0, 1, 0, false, ""},
};

TYPED_TEST(BoardTest, RemoveTakesBackOnlyALoggedPairAndClosesTheGap) {
    for (const RemoveCase& c : kRemoveCases) {
        SCOPED_TRACE(c.what);
        TypeParam b(5, 5);
        Setup(b, c.setup);
        Snapshot before = Snap(b);
        EXPECT_EQ(b.Remove(c.a, c.b, c.player), c.ok);
        Snapshot after = Snap(b);
        EXPECT_EQ(MoveText(after), c.after);
        if (c.ok) {
            before.cells[std::min(c.a, c.b)] = before.cells[std::max(c.a, c.b)] = 0;
            EXPECT_EQ(after.cells, before.cells);
        } else {
            EXPECT_EQ(after, before);
        }
    }
}

TYPED_TEST(BoardTest, LogsKeepPlacementOrderThroughRemoveAndPlace) {
    TypeParam b(5, 5);
    Setup(b, "h0 v2 h5 v9 h10");
    // The computer's log goes from h0 h5 h10 to h0 h10, then gains h15. Placing 5 and 6 again
    // appends h5 at the end instead of giving it back its old place.
    ASSERT_TRUE(b.Remove(6, 5, C));
    ASSERT_TRUE(b.Place(16, 15, C));
    ASSERT_TRUE(b.Remove(2, 7, H));
    ASSERT_TRUE(b.Place(5, 6, C));
    EXPECT_EQ(MoveText(Snap(b)), "h0 h10 h15 h5 v9");
    EXPECT_EQ(b.computerCount, 4);
    EXPECT_EQ(b.humanCount, 1);
}

TYPED_TEST(BoardTest, NarrowBoardsAllowOneSideOnly) {
    for (int n : {1, 2, 5, 70}) {
        SCOPED_TRACE(n);
        TypeParam row(1, n), column(n, 1);
        for (int a = -1; a <= n; a++) {
            // In the n x 1 column, cells a and a + 1 lie one below the other, so neighbouring
            // numbers alone must not make a computer pair.
            for (int b = a - 1; b <= a + 1; b++) {
                EXPECT_FALSE(row.Place(a, b, H));
                EXPECT_FALSE(column.Place(a, b, C));
            }
        }
        // A single cell holds no pair, so n = 1 has nothing that could succeed.
        if (n >= 2) {
            EXPECT_TRUE(row.Place(n - 2, n - 1, C));
            EXPECT_TRUE(column.Place(n - 2, n - 1, H));
        }
    }
}

TYPED_TEST(BoardTest, EverythingFailsOnAZeroDimension) {
    for (auto [rows, cols] : {std::pair{0, 5}, {5, 0}, {0, 0}}) {
        TypeParam b(rows, cols);
        for (int a = -2; a <= 6; a++) {
            // With 0 x 5 a human pair would be 5 apart, and with 5 x 0 it would be 0 apart; both
            // distances are tried, though no cell exists.
            for (int b2 : {a - 5, a - 1, a, a + 1, a + 5}) {
                for (int player : {C, H}) {
                    EXPECT_FALSE(b.Place(a, b2, player));
                    EXPECT_FALSE(b.Remove(a, b2, player));
                }
            }
        }
        EXPECT_EQ(b.computerCount + b.humanCount, 0);
    }
}

}  // namespace
