// Solvers that keep their table in one block of memory: what one solves the others
// know, they may search at the same time, and a solver that lets go of the block
// goes back to a table of its own.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <thread>
#include <vector>

#include "empty_board.h"
#include "solver.h"

namespace {

using solver::Position;
using solver::Side;

constexpr std::size_t kTableBytes = std::size_t{4} << 20;

using solver_test::Empty;

struct FreeBlock {
    void operator()(void* p) const { std::free(p); }
};

// Zeroed, 64-byte aligned: what a block shared between processes is when made.
std::unique_ptr<void, FreeBlock> Block(std::size_t bytes) {
    void* p = std::aligned_alloc(64, bytes);
    std::memset(p, 0, bytes);
    return std::unique_ptr<void, FreeBlock>(p);
}

class SharedTable : public testing::Test {
protected:
    SharedTable() {
        for (solver::Solver* s : {&first, &second}) {
            s->SetThreads(1);
            s->ShareTable(block.get(), kTableBytes);
        }
    }

    std::unique_ptr<void, FreeBlock> block = Block(kTableBytes);
    solver::Solver first{kTableBytes};
    solver::Solver second{kTableBytes};
};

TEST_F(SharedTable, WhatOneSolvesTheOtherKnows) {
    const bool wins = first.ToMoveWins(Empty(6, 6), Side::Computer);
    EXPECT_EQ(second.ToMoveWins(Empty(6, 6), Side::Computer), wins);
    EXPECT_LT(second.Nodes() * 100, first.Nodes());
}

TEST_F(SharedTable, SolversSearchingAtOnceAnswerAsAlone) {
    const std::vector<Position> positions = {Empty(6, 7), Empty(7, 6), Empty(6, 6)};
    std::vector<bool> alone;
    for (const Position& p : positions) alone.push_back(solver::Solver(kTableBytes).ToMoveWins(p, Side::Human));
    // Each solver goes through every position, the two in opposite orders.
    std::vector<bool> firstAnswers(positions.size());
    std::vector<bool> secondAnswers(positions.size());
    std::thread other([&] {
        for (std::size_t i = positions.size(); i-- > 0;)
            secondAnswers[i] = second.ToMoveWins(positions[i], Side::Human);
    });
    for (std::size_t i = 0; i < positions.size(); ++i) firstAnswers[i] = first.ToMoveWins(positions[i], Side::Human);
    other.join();
    EXPECT_EQ(firstAnswers, alone);
    EXPECT_EQ(secondAnswers, alone);
}

TEST_F(SharedTable, ClearedASolverGoesBackToATableOfItsOwn) {
    const bool wins = first.ToMoveWins(Empty(6, 6), Side::Computer);
    second.Clear();
    EXPECT_EQ(second.ToMoveWins(Empty(6, 6), Side::Computer), wins);
    EXPECT_GT(second.Nodes() * 2, first.Nodes());  // searched again
    // The block is the first's still, untouched by the second's clearing.
    const std::uint64_t before = first.Nodes();
    EXPECT_EQ(first.ToMoveWins(Empty(6, 6), Side::Computer), wins);
    EXPECT_LT((first.Nodes() - before) * 100, before);
}

TEST(SharedTableMemory, IsRefusedWhenItCannotHoldAnAlignedBucket) {
    auto block = Block(256);
    solver::Solver s(kTableBytes);
    EXPECT_THROW(s.ShareTable(nullptr, kTableBytes), std::invalid_argument);
    EXPECT_THROW(s.ShareTable(static_cast<char*>(block.get()) + 8, 128), std::invalid_argument);
    EXPECT_THROW(s.ShareTable(block.get(), 32), std::invalid_argument);
    // The solver keeps working, on a table of its own.
    solver::Solver plain(kTableBytes);
    EXPECT_EQ(s.ToMoveWins(Empty(5, 5), Side::Computer), plain.ToMoveWins(Empty(5, 5), Side::Computer));
}

}  // namespace
