// solve: who wins each position with perfect play, for both sides to move.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "cli_run.h"

namespace tileblock::cli::testing {
namespace {

struct SolveCase {
    std::vector<std::string> args;
    std::string out;
};

void PrintTo(const SolveCase& c, std::ostream* os) {
    for (const std::string& a : c.args) *os << '[' << a << ']';
}

constexpr const char* kMoverLoses = "computer to move: human wins\nhuman to move: computer wins\n";
// The side to move wins and its first winning move is named.
std::string MoverWins(const char* computerMove, const char* humanMove) {
    return std::string("computer to move: computer wins\nwinning move: ") + computerMove +
           "\nhuman to move: human wins\nwinning move: " + humanMove + "\n";
}

class Solve : public ::testing::TestWithParam<SolveCase> {};

TEST_P(Solve, NamesTheWinnerForEachSideToMove) {
    const CliResult r = RunTool(GetParam().args);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, GetParam().out);
    EXPECT_EQ(r.err, "");
}

INSTANTIATE_TEST_SUITE_P(
    KnownResults, Solve,
    ::testing::Values(
        // Whoever moves first wins the empty 2x2, 3x3 and 4x4 and loses the 5x5.
        SolveCase{{"solve", "--size", "2x2"}, MoverWins("h0", "v0")},
        SolveCase{{"solve", "--size", "3x3"}, MoverWins("h3", "v1")},
        SolveCase{{"solve", "--size", "4x4"}, MoverWins("h5", "v5")}, SolveCase{{"solve"}, kMoverLoses},
        // One row: only the computer can ever move.
        SolveCase{{"solve", "--size", "1x5"},
                  "computer to move: computer wins\nwinning move: h0\nhuman to move: computer wins\n"},
        SolveCase{{"solve", "--size", "1x1"}, kMoverLoses},
        // After h0 v2 on 2x3 only the cells 4 and 5 can take a computer domino.
        SolveCase{{"solve", "--size", "2x3", "--moves", "h0 v2"},
                  "computer to move: computer wins\nwinning move: h3\nhuman to move: computer wins\n"},
        // --to-move answers for that side only.
        SolveCase{{"solve", "--size", "4x4", "--to-move", "computer"},
                  "computer to move: computer wins\nwinning move: h5\n"},
        SolveCase{{"solve", "--to-move=human"}, "human to move: computer wins\n"},
        SolveCase{{"solve", "--size", "1x5", "--to-move", "human"}, "human to move: computer wins\n"},
        SolveCase{{"solve", "--size", "2x3", "--moves", "h0 v2", "--to-move", "computer"},
                  "computer to move: computer wins\nwinning move: h3\n"},
        // --all-moves names every winning move, row-major.
        SolveCase{{"solve", "--size", "4x4", "--all-moves"},
                  "computer to move: computer wins\nwinning moves: h1 h5 h9 h13\n"
                  "human to move: human wins\nwinning moves: v4 v5 v6 v7\n"},
        SolveCase{{"solve", "--size", "2x2", "--all-moves", "--to-move", "computer"},
                  "computer to move: computer wins\nwinning moves: h0 h2\n"},
        SolveCase{{"solve", "--size", "1x5", "--all-moves", "--to-move", "human"}, "human to move: computer wins\n"}));

TEST(SolveStats, ReportsTimeAndNodesOnOneStderrLine) {
    const CliResult r = RunTool({"solve", "--size", "4x4", "--stats"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, MoverWins("h5", "v5"));
    EXPECT_EQ(r.err.rfind("time: ", 0), 0U) << r.err;
    EXPECT_NE(r.err.find(" s, nodes: "), std::string::npos) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1);
}

TEST(SolveStats, OneSideToMoveStillReportsTimeAndNodes) {
    const CliResult r = RunTool({"solve", "--size", "4x4", "--to-move", "human", "--stats"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "human to move: human wins\nwinning move: v5\n");
    EXPECT_EQ(r.err.rfind("time: ", 0), 0U) << r.err;
    EXPECT_NE(r.err.find(" s, nodes: "), std::string::npos) << r.err;
}

// Without a journal the move named is the first in the fixed order that the finished
// proof shows to win, not always the first winning one in that order: on positions
// where the two differ, the move named must still win (the opponent, to move after
// it, loses).
TEST(SolveNamedMove, WinsForEitherSideToMove) {
    struct Case {
        std::string size;
        std::string moves;
        std::string side;
    };
    for (const Case& c : {Case{"8x8", "h61,v24,h57,v28,h2,v19", "computer"},
                          Case{"8x8", "h61,v24,h57,v28,h2,v19", "human"}, Case{"7x7", "", "computer"}}) {
        const std::string opponent = c.side == "computer" ? "human" : "computer";
        const CliResult r = RunTool({"solve", "--size", c.size, "--moves", c.moves, "--to-move", c.side});
        ASSERT_EQ(r.status, 0) << r.err;
        const std::string wins = c.side + " to move: " + c.side + " wins\nwinning move: ";
        ASSERT_EQ(r.out.rfind(wins, 0), 0U) << r.out;
        const std::string move = r.out.substr(wins.size(), r.out.size() - wins.size() - 1);
        const std::string after = c.moves + (c.moves.empty() ? "" : ",") + move;
        const CliResult next = RunTool({"solve", "--size", c.size, "--moves", after, "--to-move", opponent});
        EXPECT_EQ(next.status, 0) << next.err;
        EXPECT_EQ(next.out, opponent + " to move: " + c.side + " wins\n") << c.size << " " << after;
    }
}

// Threads share a proof's positions out differently, never change its answer. The
// 6x6 is large enough for the solver to use its threads and small enough that every
// move is settled within the first budget of naming, so the move named is the first
// winning one in the fixed order however the table was filled; with a journal the
// jobs are kept small, so that the one worker runs many.
TEST(SolveThreads, FewerThreadsFindTheSameVerdictAndMove) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("tbthreads" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    int journals = 0;
    for (const bool journaled : {false, true}) {
        const auto solve = [&](const std::vector<std::string>& threads) {
            std::vector<std::string> args = {"solve", "--size", "6x6"};
            args.insert(args.end(), threads.begin(), threads.end());
            if (journaled) {
                const std::string journal = (dir / std::to_string(++journals)).string();
                args.insert(args.end(), {"--journal", journal, "--job-size", "1000"});
            }
            return RunTool(args);
        };
        const CliResult everyCore = solve({});
        EXPECT_EQ(everyCore.status, 0) << everyCore.err;
        EXPECT_EQ(everyCore.out, MoverWins("h6", "v1")) << "journaled: " << journaled;
        for (const std::vector<std::string>& threads :
             std::vector<std::vector<std::string>>{{"--threads", "1"}, {"--threads=3"}}) {
            const CliResult fewer = solve(threads);
            EXPECT_EQ(fewer.status, 0) << fewer.err;
            EXPECT_EQ(fewer.out, everyCore.out) << threads.back() << ", journaled: " << journaled;
            EXPECT_EQ(fewer.err, "");
        }
    }
    std::filesystem::remove_all(dir);
}

TEST(SolveErrors, RefusesLevelAndBadMovesLikeTheOtherCommands) {
    for (const std::vector<std::string>& args :
         std::vector<std::vector<std::string>>{{"solve", "--level", "3"},
                                               {"solve", "--moves", "v4", "--size", "1x5"},
                                               {"solve", "--size", "0x3"},
                                               {"solve", "--to-move", "nobody"},
                                               {"solve", "--to-move"},
                                               {"turn", "--to-move", "human"}}) {
        const CliResult r = RunTool(args);
        EXPECT_EQ(r.status, 2) << args.back();
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    }
}

}  // namespace
}  // namespace tileblock::cli::testing
