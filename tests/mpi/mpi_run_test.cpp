// tileblock-mpi end to end, three ranks on however few cores: the same answers
// and winning moves as tileblock-cli solve with a journal, its usage errors once with status 2,
// its journal, and a worker killed in the middle of a proof.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "case_name.h"
#include "mpi_process.h"

namespace tileblock::mpi::testing {
namespace {

long Lines(const std::string& text) { return std::count(text.begin(), text.end(), '\n'); }

long Count(const std::string& text, const std::string& part) {
    long count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

// tileblock-cli solve with a journal of its own, as the reference: with a journal
// it names the first winning move in the proof manager's fixed order, as
// tileblock-mpi does (without one it names the first its proof shows).
Finished RunJournaledCli(std::vector<std::string> args) {
    const std::filesystem::path journal =
        std::filesystem::temp_directory_path() / ("tbmj-cli" + std::to_string(::getpid()) + ".journal");
    args.insert(args.end(), {"--journal", journal.string()});
    Finished cli = RunToEnd(CliCommand(args));
    std::filesystem::remove(journal);
    std::filesystem::remove(journal.string() + ".table");
    return cli;
}

// A small table for every run: many ranks on a shared machine.
const std::vector<std::string> kSmallTable = {"--memory", "64M"};

std::vector<std::string> SolveArgs(const std::string& size, const std::string& moves,
                                   const std::vector<std::string>& more = {}) {
    std::vector<std::string> args = {"solve", "--size", size};
    if (!moves.empty()) args.insert(args.end(), {"--moves", moves});
    args.insert(args.end(), kSmallTable.begin(), kSmallTable.end());
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

struct Case {
    const char* name;
    const char* size;
    const char* moves;
    std::vector<std::string> more = {};
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class SameAnswers : public ::testing::TestWithParam<Case> {};

TEST_P(SameAnswers, AsTheCommandLine) {
    const std::vector<std::string> args = SolveArgs(GetParam().size, GetParam().moves, GetParam().more);
    const Finished cli = RunJournaledCli(args);
    ASSERT_EQ(cli.status, 0) << cli.err;
    const Finished mpi = RunToEnd(MpiCommand(args));
    EXPECT_EQ(mpi.status, 0) << mpi.err;
    EXPECT_EQ(mpi.out, cli.out);
    EXPECT_EQ(mpi.err, "");
}

// Twenty positions from 6x6 to 9x9 where each side to move wins and loses,
// most of them both sides to move; a few seconds each on one core.
INSTANTIATE_TEST_SUITE_P(
    Positions, SameAnswers,
    ::testing::Values(
        Case{"Empty6x6", "6x6", ""}, Case{"Empty6x7", "6x7", ""}, Case{"Empty7x6", "7x6", ""},
        Case{"Empty7x7", "7x7", ""}, Case{"Empty7x8", "7x8", ""},
        Case{"EightByEightA", "8x8", "h61,v24,h57,v28,h2,v19"}, Case{"EightByEightB", "8x8", "h9,v40,h60,v6,h26,v12"},
        Case{"EightByEightC", "8x8", "h62,v3,h8,v10,h35,v19"}, Case{"EightByEightD", "8x8", "h61,v24,h57,v28"},
        Case{"EightByNineA", "8x9", "h55,v50,h70,v26,h2,v19,h46,v42"},
        Case{"EightByNineB", "8x9", "h19,v40,h68,v58,h64,v4,h25,v8"},
        Case{"EightByNineC", "8x9", "h7,v5,h10,v31,h21,v61,h67,v32"},
        Case{"NineByEightA", "9x8", "h61,v24,h57,v28,h2,v19,h50,v44,h42,v26"},
        Case{"NineByEightB", "9x8", "h9,v40,h67,v58,h62,v6,h26,v12,h53,v43"},
        Case{"NineByEightC", "9x8", "h69,v55,h64,v3,h8,v10,h35,v19,h37,v26"},
        Case{"NineByNineA", "9x9", "h55,v57,h5,v18,h41,v38,h33,v71,h25,v50,h36,v67"},
        Case{"NineByNineB", "9x9", "h19,v8,h41,v7,h46,v64,h39,v50,h69,v36,h22,v6"},
        Case{"NineByNineC", "9x9", "h7,v13,h15,v54,h72,v17,h66,v69,h59,v29,h31,v62"},
        Case{"NineByNineComputerOnly", "9x9", "h19,v8,h41,v7,h46,v64,h39,v50,h69,v36", {"--to-move", "computer"}},
        Case{"NineByNineHumanAllMoves",
             "9x9",
             "h55,v57,h5,v18,h41,v38,h33,v71,h25,v50,h36,v67",
             {"--to-move", "human", "--all-moves"}}),
    CaseName());

// Where the system gives no shared memory (here Open MPI's shared-memory windows
// are switched off), the host's solving ranks keep a table each: one warning for
// the host, and the same answers.
TEST(MpiSharedTable, RefusedEachRankKeepsItsOwnAndSaysSoOnce) {
    const std::vector<std::string> args = SolveArgs("7x7", "", {"--to-move", "computer"});
    const Finished cli = RunJournaledCli(args);
    ASSERT_EQ(cli.status, 0) << cli.err;
    ::setenv("OMPI_MCA_osc", "^sm", 1);
    const Finished mpi = RunToEnd(MpiCommand(args));
    ::unsetenv("OMPI_MCA_osc");
    EXPECT_EQ(mpi.status, 0) << mpi.err;
    EXPECT_EQ(mpi.out, cli.out);
    EXPECT_EQ(Lines(mpi.err), 1) << mpi.err;
    EXPECT_EQ(Count(mpi.err, "warning: the solving ranks of its host cannot share one table ("), 1) << mpi.err;
}

struct BadRun {
    const char* name;
    std::vector<std::string> args;
    int ranks;
    const char* line;
};

void PrintTo(const BadRun& run, std::ostream* os) { *os << run.name; }

class UsageErrors : public ::testing::TestWithParam<BadRun> {};

TEST_P(UsageErrors, ReportedOnceWithStatusTwoOnEveryRank) {
    const Finished mpi = RunToEnd(MpiCommand(GetParam().args, GetParam().ranks));
    EXPECT_EQ(mpi.status, 2);
    EXPECT_EQ(mpi.out, "");
    EXPECT_EQ(Count(mpi.err, "tileblock-mpi:"), 1) << mpi.err;
    EXPECT_NE(mpi.err.find(std::string("tileblock-mpi: ") + GetParam().line + "\n"), std::string::npos) << mpi.err;
    // mpirun names the first rank that ended with 2; each one does.
    EXPECT_EQ(Count(mpi.err, "Exit code:    2"), 1) << mpi.err;
}

INSTANTIATE_TEST_SUITE_P(
    Faults, UsageErrors,
    ::testing::Values(
        BadRun{"BadSize",
               {"solve", "--size", "0x3"},
               3,
               "--size must be RxC with rows and columns each a whole number from 1 to 200, e.g. 5x5; got \"0x3\""},
        BadRun{"OptionOfAnotherCommand", {"solve", "--level", "3"}, 3, "unknown option \"--level\" for solve"},
        BadRun{"AnotherCommand",
               {"turn"},
               3,
               "unknown command \"turn\": the one command is solve (see tileblock-mpi --help)"},
        BadRun{"BadThreads",
               {"solve", "--threads", "0"},
               3,
               "--threads must be a whole number from 1 to 1024, e.g. 2; got \"0\""},
        BadRun{"BadMove",
               {"solve", "--size", "4x4", "--moves", "h3"},
               3,
               "illegal move \"h3\" in --moves: cells 3 and 4 are not a free horizontal pair on this 4x4 board"},
        BadRun{"OneRank",
               {"solve"},
               1,
               "needs at least two ranks (mpirun -np 2 or more): rank 0 keeps the proof, the others solve"}),
    CaseName());

class MpiJournal : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() / ("tbmj" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
        path_ = (dir_ / "proof.journal").string();
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    std::filesystem::path dir_;
    std::string path_;
};

TEST_F(MpiJournal, RunAgainItTakesEverySettledPositionAndTheCommandLineReadsItToo) {
    const std::vector<std::string> args = SolveArgs("8x8", "h61,v24,h57,v28,h2,v19", {"--journal", path_});
    const Finished cli = RunJournaledCli(SolveArgs("8x8", "h61,v24,h57,v28,h2,v19"));
    const Finished first = RunToEnd(MpiCommand(args));
    EXPECT_EQ(first.status, 0) << first.err;
    EXPECT_EQ(first.out, cli.out);
    const std::string journal = ReadFile(path_);
    EXPECT_GT(Lines(journal), 2);

    std::vector<std::string> stats = args;
    stats.push_back("--stats");
    const Finished second = RunToEnd(MpiCommand(stats));
    EXPECT_EQ(second.status, 0) << second.err;
    EXPECT_EQ(second.out, cli.out);
    EXPECT_NE(second.err.find(" s, nodes: 0,"), std::string::npos) << second.err;
    const Finished local = RunToEnd(CliCommand(stats));
    EXPECT_EQ(local.out, cli.out);
    EXPECT_NE(local.err.find(" s, nodes: 0,"), std::string::npos) << local.err;
    EXPECT_EQ(ReadFile(path_).rfind(journal, 0), 0u) << "the journal was rewritten";
}

TEST_F(MpiJournal, OfAnotherProofIsRefusedBeforeAnySearchAndKept) {
    ASSERT_EQ(RunToEnd(CliCommand(SolveArgs("5x4", "h0", {"--journal", path_}))).status, 0);
    const std::string journal = ReadFile(path_);
    const Finished mpi = RunToEnd(MpiCommand(SolveArgs("5x5", "h0", {"--journal", path_})));
    EXPECT_EQ(mpi.status, 2);
    EXPECT_EQ(mpi.out, "");
    EXPECT_EQ(Count(mpi.err, "tileblock-mpi:"), 1) << mpi.err;
    EXPECT_NE(mpi.err.find("tileblock-mpi: journal \"" + path_ + "\": "), std::string::npos) << mpi.err;
    EXPECT_EQ(ReadFile(path_), journal);
}

// A worker dies with SIGKILL in the middle of a proof of a few seconds: the run
// ends with one clear line from rank 0, and run again with its journal the proof
// ends with the command line's answer.
TEST_F(MpiJournal, AWorkerKilledEndsTheRunAndTheJournalResumesIt) {
    const char* size = "9x9";
    const char* moves = "h7,v13,h15,v54,h72,v17,h66,v69,h59,v29";
    const Finished cli = RunJournaledCli(SolveArgs(size, moves));
    ASSERT_EQ(cli.status, 0);

    const std::vector<std::string> args = SolveArgs(size, moves, {"--journal", path_});
    Started run(MpiCommand(args));
    // Waits for a few settled positions, so that the kill comes mid-proof.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (Lines(ReadFile(path_)) < 4 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    const pid_t worker = RankPid(run.Pid(), 1);
    ASSERT_GT(worker, 0);
    ASSERT_EQ(::kill(worker, SIGKILL), 0);
    const Finished killed = run.Wait();
    EXPECT_NE(killed.status, 0);
    EXPECT_EQ(killed.out, "");
    EXPECT_NE(killed.err.find("tileblock-mpi: stopped before the end: a rank ended or the run was interrupted\n"),
              std::string::npos)
        << killed.err;
    const std::string journal = ReadFile(path_);
    ASSERT_EQ(journal.back(), '\n');

    const Finished resumed = RunToEnd(MpiCommand(args));
    EXPECT_EQ(resumed.status, 0) << resumed.err;
    EXPECT_EQ(resumed.out, cli.out);
    EXPECT_EQ(ReadFile(path_).rfind(journal, 0), 0u) << "the journal was rewritten";
}

}  // namespace
}  // namespace tileblock::mpi::testing
