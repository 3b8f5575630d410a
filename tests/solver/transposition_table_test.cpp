// The table on its own: an answer comes back only for the very position stored,
// whichever way its entry is kept (packed for boards of up to 85 cells, in full
// for larger ones or for many free moves), and a full bucket gives way to new
// entries by the work they cost.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <random>
#include <tuple>
#include <vector>

#include "reference.h"
#include "transposition_table.h"

namespace {

using solver::detail::TableKey;
using solver::detail::TranspositionTable;
using solver_test::Shape;

using KeyId = std::tuple<std::uint64_t, std::uint64_t, std::uint64_t>;
KeyId IdOf(const TableKey& k) { return {k.low, k.high, k.meta}; }

// Random cells of a board of the given shape: only its own rows * cols bits.
TableKey RandomKey(Shape shape, std::mt19937_64& rng) {
    const int cells = shape.rows * shape.cols;
    std::uint64_t low = rng();
    std::uint64_t high = rng();
    if (cells < 64) low &= (std::uint64_t{1} << cells) - 1;
    high = cells <= 64 ? 0 : cells < 128 ? high & ((std::uint64_t{1} << (cells - 64)) - 1) : high;
    const int side = static_cast<int>(rng() % 2);
    const int reserve = static_cast<int>(rng() % 301) - 150;  // beyond what fits packed, now and then
    return TableKey::Make(low, high, shape.rows, shape.cols, side, reserve);
}

// Makes the whole table ready for use.
void MakeReady(TranspositionTable& t) {
    t.Prepare();
    t.UseAtLeast(t.Bytes() / 64);
}

// Many positions of many shapes, some stored twice with another outcome, in a
// table far too small for them: every hit must give the last outcome stored for
// exactly that position, and positions never stored must miss.
TEST(TranspositionTable, AnswersOnlyForThePositionStored) {
    const std::vector<Shape> shapes = {{9, 9}, {1, 85},  {5, 17}, {17, 5}, {8, 8},  {2, 3},
                                       {3, 2}, {10, 10}, {1, 86}, {8, 16}, {11, 11}};
    std::mt19937_64 rng(5);
    TranspositionTable table(64 * 64);
    MakeReady(table);
    std::map<KeyId, bool> stored;
    std::vector<TableKey> keys;
    for (int i = 0; i < 20000; ++i) {
        const bool again = !keys.empty() && rng() % 4 == 0;
        const TableKey k = again ? keys[rng() % keys.size()] : RandomKey(shapes[rng() % shapes.size()], rng);
        if (!again) keys.push_back(k);
        const bool wins = rng() % 2 == 0;
        table.Store(k, wins, static_cast<int>(rng() % 64));
        stored[IdOf(k)] = wins;
        bool answer = !wins;
        ASSERT_TRUE(table.Probe(k, answer)) << i;  // a store always lands in the bucket
        ASSERT_EQ(answer, wins) << i;
    }
    int hits = 0;
    for (const TableKey& k : keys) {
        bool answer = false;
        if (!table.Probe(k, answer)) continue;
        ++hits;
        ASSERT_EQ(answer, stored.at(IdOf(k)));
    }
    EXPECT_GT(hits, 64);  // more than one entry per bucket is kept
    for (int i = 0; i < 5000; ++i) {
        const TableKey k = RandomKey(shapes[rng() % shapes.size()], rng);
        bool answer = false;
        if (stored.count(IdOf(k)) == 0) {
            ASSERT_FALSE(table.Probe(k, answer));
        }
    }
}

// Positions that differ in one thing only are told apart: a cell, the side to
// move, the free moves, or the board's shape with the same cells.
TEST(TranspositionTable, NeighbouringPositionsAreTold) {
    TranspositionTable table(64);  // one bucket: all of them meet there
    MakeReady(table);
    const std::uint64_t cells = 0x5a5a5a5a12345678ULL;
    const std::vector<TableKey> keys = {TableKey::Make(cells, 1, 9, 9, 0, 0),  TableKey::Make(cells ^ 4, 1, 9, 9, 0, 0),
                                        TableKey::Make(cells, 1, 9, 9, 1, 0),  TableKey::Make(cells, 1, 9, 9, 0, -1),
                                        TableKey::Make(cells, 1, 3, 27, 0, 0), TableKey::Make(cells, 1, 27, 3, 0, 0),
                                        TableKey::Make(cells, 1, 10, 10, 0, 0)};
    for (std::size_t i = 0; i < keys.size(); ++i) {
        SCOPED_TRACE(i);
        table.Store(keys[i], true, 10);
        for (std::size_t j = 0; j < keys.size(); ++j) {
            bool answer = false;
            EXPECT_EQ(table.Probe(keys[j], answer), i == j);
        }
        // Start the next one from an empty bucket.
        table.Clear();
        MakeReady(table);
    }
}

// A bucket of packed entries holds four; the fifth takes the place of the one that
// cost the least work. An entry in full empties such a bucket, and one of the first
// kind empties it again.
TEST(TranspositionTable, FullBucketGivesWayByWork) {
    TranspositionTable table(64);
    MakeReady(table);
    auto packed = [](int i) { return TableKey::Make(std::uint64_t{1} << i, 0, 9, 9, 0, 0); };
    const int work[] = {30, 5, 20, 10};
    for (int i = 0; i < 4; ++i) table.Store(packed(i), true, work[i]);
    bool answer = false;
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(table.Probe(packed(i), answer)) << i;
    table.Store(packed(4), false, 7);
    EXPECT_FALSE(table.Probe(packed(1), answer));  // work 5, the least
    for (const int i : {0, 2, 3, 4}) EXPECT_TRUE(table.Probe(packed(i), answer)) << i;

    const TableKey large = TableKey::Make(1, 1, 10, 10, 0, 0);
    table.Store(large, true, 1);
    EXPECT_TRUE(table.Probe(large, answer));
    for (int i = 0; i < 5; ++i) EXPECT_FALSE(table.Probe(packed(i), answer)) << i;
    table.Store(packed(0), true, 1);
    EXPECT_FALSE(table.Probe(large, answer));
    EXPECT_TRUE(table.Probe(packed(0), answer));
}

}  // namespace
