// The table written out and taken back: a solver that takes back another's table
// answers what that one solved without searching it again, and a copy that is cut
// short, changed, or of a table of another size is refused, leaving an empty table
// that still answers right.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "empty_board.h"
#include "solver.h"

namespace {

using solver::Position;
using solver::Side;

constexpr std::size_t kTableBytes = std::size_t{4} << 20;

using solver_test::Empty;

std::vector<char> Saved(const solver::Solver& s) {
    std::vector<char> bytes;
    s.SaveTable([&](const void* data, std::size_t n) {
        const char* at = static_cast<const char*>(data);
        bytes.insert(bytes.end(), at, at + n);
    });
    return bytes;
}

// Reads `bytes` as a file would give them: false past the end.
std::function<bool(void*, std::size_t)> ReaderOf(const std::vector<char>& bytes) {
    auto at = std::make_shared<std::size_t>(0);
    return [&bytes, at](void* data, std::size_t n) {
        if (bytes.size() - *at < n) return false;
        std::memcpy(data, bytes.data() + *at, n);
        *at += n;
        return true;
    };
}

class TableSave : public testing::Test {
protected:
    TableSave() {
        first.SetThreads(1);
        wins = first.ToMoveWins(Empty(6, 6), Side::Computer);
        firstNodes = first.Nodes();
        saved = Saved(first);
    }

    solver::Solver first{kTableBytes};
    bool wins = false;
    std::uint64_t firstNodes = 0;
    std::vector<char> saved;
};

TEST_F(TableSave, TakenBackItAnswersWithoutSearchingAgain) {
    solver::Solver second(kTableBytes);
    second.SetThreads(1);
    ASSERT_TRUE(second.LoadTable(ReaderOf(saved)));
    EXPECT_EQ(second.ToMoveWins(Empty(6, 6), Side::Computer), wins);
    EXPECT_LT(second.Nodes() * 100, firstNodes);
    // What it did not hold is searched as usual.
    EXPECT_EQ(second.ToMoveWins(Empty(6, 6), Side::Human), first.ToMoveWins(Empty(6, 6), Side::Human));
}

TEST_F(TableSave, ATableNeverUsedSavesAndLoadsToo) {
    const solver::Solver fresh(kTableBytes);
    solver::Solver second(kTableBytes);
    EXPECT_TRUE(second.LoadTable(ReaderOf(Saved(fresh))));
    EXPECT_EQ(second.ToMoveWins(Empty(6, 6), Side::Computer), wins);
}

// A table saved before large boards were packed ("TBTABLE1" at its head) holds
// buckets this build reads the same: it is taken back.
TEST_F(TableSave, ACopyOfTheEarlierKindIsTakenBack) {
    std::vector<char> bytes = saved;
    std::memcpy(bytes.data(), "TBTABLE1", 8);
    // The check sum after it: FNV-1a over the 64-bit words before it.
    std::uint64_t sum = 0xcbf29ce484222325ULL;
    for (std::size_t at = 0; at + 8 < bytes.size(); at += 8) {
        std::uint64_t word = 0;
        std::memcpy(&word, bytes.data() + at, 8);
        sum = (sum ^ word) * 0x100000001b3ULL;
    }
    std::memcpy(bytes.data() + bytes.size() - 8, &sum, 8);
    solver::Solver second(kTableBytes);
    second.SetThreads(1);
    ASSERT_TRUE(second.LoadTable(ReaderOf(bytes)));
    EXPECT_EQ(second.ToMoveWins(Empty(6, 6), Side::Computer), wins);
    EXPECT_LT(second.Nodes() * 100, firstNodes);
}

struct Damage {
    const char* name;
    std::function<void(std::vector<char>&)> apply;
    std::size_t tableBytes = kTableBytes;
};

class DamagedTable : public TableSave, public testing::WithParamInterface<Damage> {};

TEST_P(DamagedTable, IsRefusedAndTheTableStaysEmptyAndRight) {
    std::vector<char> bytes = saved;
    GetParam().apply(bytes);
    solver::Solver second(GetParam().tableBytes);
    second.SetThreads(1);
    EXPECT_FALSE(second.LoadTable(ReaderOf(bytes)));
    EXPECT_EQ(second.ToMoveWins(Empty(6, 6), Side::Computer), wins);
    EXPECT_GT(second.Nodes() * 2, firstNodes);  // searched anew: nothing was taken
}

INSTANTIATE_TEST_SUITE_P(
    Copies, DamagedTable,
    testing::Values(Damage{"Empty", [](std::vector<char>& b) { b.clear(); }},
                    Damage{"CutShort", [](std::vector<char>& b) { b.resize(b.size() - 9); }},
                    Damage{"CheckSumMissing", [](std::vector<char>& b) { b.resize(b.size() - 8); }},
                    Damage{"OneByteChanged", [](std::vector<char>& b) { b[b.size() / 2] ^= 0x10; }},
                    Damage{"NotATable", [](std::vector<char>& b) { b.assign(b.size(), 'x'); }},
                    Damage{"OfAnotherSize", [](std::vector<char>&) {}, kTableBytes * 2}),
    [](const testing::TestParamInfo<Damage>& param) { return param.param.name; });

}  // namespace
