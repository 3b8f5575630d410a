// The table on its own: an answer comes back only for the very position stored,
// whichever way its entry is kept (four packed to a bucket for boards of up to 85
// cells, and for larger ones where the table has buckets enough to stand for part
// of the board; three packed otherwise; in full for many free moves), and a full
// bucket gives way to new entries by the work they cost.
#include <gtest/gtest.h>

#include <algorithm>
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
// table far too small for them (64 buckets) and in one of 2^16: every hit must
// give the last outcome stored for exactly that position, and positions never
// stored must miss. In 64 buckets the 1 x 86, 8 x 16, 2 x 64 and 1 x 128 stand
// for part of their board by the bucket; in 2^16 the 10 x 10 does too (the 9 x 12
// would need 2^23).
class TableOfBuckets : public testing::TestWithParam<std::size_t> {};

TEST_P(TableOfBuckets, AnswersOnlyForThePositionStored) {
    const std::vector<Shape> shapes = {{9, 9},   {1, 85}, {5, 17}, {17, 5},  {8, 8},  {2, 3},  {3, 2},
                                       {10, 10}, {1, 86}, {8, 16}, {11, 11}, {9, 12}, {2, 64}, {1, 128}};
    std::mt19937_64 rng(5);
    TranspositionTable table(GetParam() * 64);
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
    EXPECT_GT(hits, static_cast<int>(std::min<std::size_t>(GetParam(), keys.size() / 4)));
    for (int i = 0; i < 5000; ++i) {
        const TableKey k = RandomKey(shapes[rng() % shapes.size()], rng);
        bool answer = false;
        if (stored.count(IdOf(k)) == 0) {
            ASSERT_FALSE(table.Probe(k, answer));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, TableOfBuckets, testing::Values(std::size_t{64}, std::size_t{1} << 16));

// How many positions of one shape a table keeps when given four for each of its
// 2^15 buckets: with four to a bucket some 80 % of them (a bucket takes a number
// of positions that is about Poisson with mean 4), with three some 66 %, in full
// (two to a bucket) some 47 %. The 10 x 10 stands for part of its board by the
// bucket once the table has 2^15 buckets (cells - 85 bits); with fewer, and on the
// 11 x 11 whatever the table, it keeps three.
TEST(TranspositionTable, LargeBoardsKeepAsManyAsTheirPackingAllows) {
    struct Case {
        Shape shape;
        std::size_t buckets;
        double least, most;
    };
    const Case cases[] = {
        {{8, 8}, 1 << 15, 0.78, 0.83},   {{10, 10}, 1 << 15, 0.78, 0.83}, {{1, 100}, 1 << 15, 0.78, 0.83},
        {{10, 10}, 1 << 14, 0.63, 0.69}, {{11, 11}, 1 << 15, 0.63, 0.69}, {{8, 16}, 1 << 15, 0.63, 0.69},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.shape.rows << " x " << c.shape.cols << " in " << c.buckets);
        TranspositionTable table(c.buckets * 64);
        MakeReady(table);
        std::mt19937_64 rng(7);
        std::vector<TableKey> keys;
        for (std::size_t i = 0; i < 4 * c.buckets; ++i) {
            TableKey k = RandomKey(c.shape, rng);
            k = TableKey::Make(k.low, k.high, c.shape.rows, c.shape.cols, k.Side(), 0);
            keys.push_back(k);
            table.Store(k, (i & 1) != 0, 10);
        }
        int kept = 0;
        for (std::size_t i = 0; i < keys.size(); ++i) {
            bool answer = false;
            if (!table.Probe(keys[i], answer)) continue;
            ++kept;
            ASSERT_EQ(answer, (i & 1) != 0) << i;
        }
        const double share = static_cast<double>(kept) / static_cast<double>(keys.size());
        EXPECT_GT(share, c.least);
        EXPECT_LT(share, c.most);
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

// A bucket of three (the 11 x 11's) gives way by work the same, and an entry in
// full (free moves beyond what packs) empties it.
TEST(TranspositionTable, BucketOfThreeGivesWayByWork) {
    TranspositionTable table(64);
    MakeReady(table);
    auto large = [](int i) { return TableKey::Make(std::uint64_t{1} << i, 1, 11, 11, 1, -3); };
    const int work[] = {12, 40, 3};
    for (int i = 0; i < 3; ++i) table.Store(large(i), i == 1, work[i]);
    bool answer = false;
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(table.Probe(large(i), answer)) << i;
        EXPECT_EQ(answer, i == 1) << i;
    }
    table.Store(large(3), true, 20);
    EXPECT_FALSE(table.Probe(large(2), answer));  // work 3, the least
    for (const int i : {0, 1, 3}) EXPECT_TRUE(table.Probe(large(i), answer)) << i;

    const TableKey many = TableKey::Make(1, 1, 11, 11, 0, 200);
    table.Store(many, false, 1);
    EXPECT_TRUE(table.Probe(many, answer));
    for (const int i : {0, 1, 3}) EXPECT_FALSE(table.Probe(large(i), answer)) << i;
}

}  // namespace
