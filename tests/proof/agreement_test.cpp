// The manager's answers and winning moves against the plain solver's, on positions
// small enough for both, with jobs that give up often enough to open the tree a few
// moves deep.
#include <gtest/gtest.h>

#include <random>

#include "case_name.h"
#include "fake_runner.h"
#include "proof_manager.h"
#include "proof_position.h"

namespace proof_test {
namespace {

using proof::MoveNaming;
using solver::Side;

struct AgreementCase {
    const char* name;
    int rows;
    int cols;
    int randomMoves;  // played from the empty board, alternating sides, from a fixed seed
    int maxEmpty;     // the fake runner gives up above this many empty cells
};

solver::Position RandomPosition(const AgreementCase& c) {
    std::mt19937 rng(static_cast<unsigned>(c.rows * 1000 + c.cols * 10 + c.randomMoves));
    solver::Position p = Empty(c.rows, c.cols);
    Side side = Side::Computer;
    for (int i = 0; i < c.randomMoves; ++i) {
        const std::vector<int> moves = proof::LegalMoves(p, side);
        if (moves.empty()) break;
        p = proof::AfterMove(p, side, moves[rng() % moves.size()]);
        side = tileblock::Opponent(side);
    }
    return p;
}

// The plain solver's winning moves, in the manager's order for the root.
std::vector<int> PlainWinningMoves(const solver::Position& p, Side mover) {
    solver::Solver plain(1 << 20);
    const std::vector<int> legal = proof::LegalMoves(p, mover);
    const std::vector<bool> wins = plain.MovesThatWin(p, mover);
    std::vector<int> winning;
    for (const int move : proof::OrderedMoves(p, mover)) {
        const auto at = std::find(legal.begin(), legal.end(), move) - legal.begin();
        if (wins[static_cast<std::size_t>(at)]) winning.push_back(move);
    }
    return winning;
}

class Agreement : public ::testing::TestWithParam<AgreementCase> {};

TEST_P(Agreement, EveryWinningMoveIsThePlainSolvers) {
    const solver::Position root = RandomPosition(GetParam());
    for (const Side side : {Side::Computer, Side::Human}) {
        proof::ProofManager manager(root, side, {1000, MoveNaming::All, 1});
        FakeRunner runner(GetParam().maxEmpty);
        runner.RunToTheEnd(manager);
        ASSERT_TRUE(manager.Done());
        const std::vector<int> expected = PlainWinningMoves(root, side);
        EXPECT_EQ(manager.RootWins(), !expected.empty()) << static_cast<int>(side);
        EXPECT_EQ(manager.WinningMoves(), expected) << static_cast<int>(side);
    }
}

TEST_P(Agreement, TheFirstWinningMoveIsTheFirstInTheFixedOrder) {
    const solver::Position root = RandomPosition(GetParam());
    for (const Side side : {Side::Computer, Side::Human}) {
        proof::ProofManager manager(root, side, {1000, MoveNaming::First, 1});
        FakeRunner runner(GetParam().maxEmpty);
        runner.RunToTheEnd(manager);
        ASSERT_TRUE(manager.Done());
        const std::vector<int> all = PlainWinningMoves(root, side);
        const std::vector<int> expected = all.empty() ? all : std::vector<int>{all.front()};
        EXPECT_EQ(manager.RootWins(), !all.empty()) << static_cast<int>(side);
        EXPECT_EQ(manager.WinningMoves(), expected) << static_cast<int>(side);
    }
}

TEST_P(Agreement, SeveralWorkersThatSplitRunningJobsAgreeToo) {
    const solver::Position root = RandomPosition(GetParam());
    for (const MoveNaming naming : {MoveNaming::First, MoveNaming::All}) {
        for (const Side side : {Side::Computer, Side::Human}) {
            proof::ProofOptions options{1000, naming, 2};
            options.splitRunning = true;
            proof::ProofManager manager(root, side, options);
            FakeRunner runner(GetParam().maxEmpty);
            runner.RunToTheEndOn(manager, 3, static_cast<unsigned>(GetParam().rows * 7 + GetParam().cols));
            ASSERT_TRUE(manager.Done());
            const std::vector<int> all = PlainWinningMoves(root, side);
            const bool first = naming == MoveNaming::First && !all.empty();
            EXPECT_EQ(manager.WinningMoves(), first ? std::vector<int>{all.front()} : all) << static_cast<int>(side);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    SmallPositions, Agreement,
    ::testing::Values(AgreementCase{"Empty3x3", 3, 3, 0, 5}, AgreementCase{"Empty4x4", 4, 4, 0, 12},
                      AgreementCase{"Empty4x5", 4, 5, 0, 14}, AgreementCase{"Empty5x5", 5, 5, 0, 18},
                      AgreementCase{"Empty2x7", 2, 7, 0, 10}, AgreementCase{"Empty6x3", 6, 3, 0, 12},
                      AgreementCase{"Random5x6", 5, 6, 3, 20}, AgreementCase{"Random6x6", 6, 6, 5, 22},
                      AgreementCase{"Random7x5", 7, 5, 4, 24}, AgreementCase{"Random6x7", 6, 7, 8, 20}),
    CaseName{});

}  // namespace
}  // namespace proof_test
