// The table kept beside a journal: written through a new file renamed into place,
// taken back by a proof started again, and a failure to write it reported without
// harm to an earlier copy.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>

#include "fake_runner.h"
#include "local_proof.h"
#include "table_snapshot.h"

namespace proof_test {
namespace {

using proof::MoveNaming;
using solver::Side;

constexpr std::size_t kTableBytes = std::size_t{4} << 20;

class TableSnapshot : public testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() / ("tileblock-table-" + std::to_string(::getpid()) + "-" +
                                                         testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir_);
        path_ = (dir_ / "proof.journal.table").string();
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    std::filesystem::path dir_;
    std::string path_;
};

TEST_F(TableSnapshot, WrittenAndTakenBackLeavesNoTemporaryFile) {
    solver::Solver first(kTableBytes);
    const bool wins = first.ToMoveWins(Empty(6, 6), Side::Human);
    std::string error;
    ASSERT_TRUE(proof::SaveTableSnapshot(first, path_, error)) << error;
    EXPECT_FALSE(std::filesystem::exists(path_ + ".new"));

    solver::Solver second(kTableBytes);
    ASSERT_TRUE(proof::LoadTableSnapshot(second, path_));
    EXPECT_EQ(second.ToMoveWins(Empty(6, 6), Side::Human), wins);
    EXPECT_LT(second.Nodes(), 10U);
}

TEST_F(TableSnapshot, MissingOrDamagedIsNotTaken) {
    solver::Solver s(kTableBytes);
    EXPECT_FALSE(proof::LoadTableSnapshot(s, path_));
    std::ofstream(path_) << "not a table";
    EXPECT_FALSE(proof::LoadTableSnapshot(s, path_));
    EXPECT_EQ(s.ToMoveWins(Empty(5, 5), Side::Computer),
              solver::Solver(kTableBytes).ToMoveWins(Empty(5, 5), Side::Computer));
}

TEST_F(TableSnapshot, AFailedWriteSaysWhyAndKeepsTheEarlierCopy) {
    solver::Solver s(kTableBytes);
    s.ToMoveWins(Empty(5, 6), Side::Computer);
    std::string error;
    ASSERT_TRUE(proof::SaveTableSnapshot(s, path_, error));
    const auto before = std::filesystem::file_size(path_);
    // The new file cannot be made where a directory of its name stands.
    std::filesystem::create_directory(path_ + ".new");
    EXPECT_FALSE(proof::SaveTableSnapshot(s, path_, error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(std::filesystem::file_size(path_), before);
    solver::Solver again(kTableBytes);
    EXPECT_TRUE(proof::LoadTableSnapshot(again, path_));
}

// A stopped local proof leaves its table in the file; started again, it takes it
// back and searches less than the first run did before its stop.
TEST_F(TableSnapshot, AStoppedProofKeepsItsTableAndTheNextRunGoesOnFromIt) {
    const solver::Position root = Empty(6, 9);  // about half a million positions
    std::atomic<bool> stop{false};
    proof::LocalProofOptions options;
    options.threadsPerWorker = 1;
    options.tableBytes = kTableBytes;
    options.stop = &stop;
    options.tableFile = path_;
    std::uint64_t firstPositions = 0;
    {
        proof::ProofManager manager(root, Side::Computer, {16384, MoveNaming::First, 8});
        const bool done = proof::RunLocalProof(manager, options,
                                               [&](const std::vector<proof::Settled>&, const proof::ProofCounts& c) {
                                                   firstPositions = c.positions;
                                                   if (c.positions > 150000) stop = true;
                                               });
        ASSERT_FALSE(done);
    }
    ASSERT_TRUE(std::filesystem::exists(path_));

    stop = false;
    proof::ProofManager cold(root, Side::Computer, {16384, MoveNaming::First, 8});
    proof::LocalProofOptions coldOptions = options;
    coldOptions.tableFile.clear();
    ASSERT_TRUE(proof::RunLocalProof(cold, coldOptions, [](const auto&, const auto&) {}));

    proof::ProofManager warm(root, Side::Computer, {16384, MoveNaming::First, 8});
    ASSERT_TRUE(proof::RunLocalProof(warm, options, [](const auto&, const auto&) {}));
    EXPECT_EQ(warm.WinningMoves(), cold.WinningMoves());
    EXPECT_LT(warm.Counts().positions + firstPositions / 2, cold.Counts().positions);
}

// A long job on the worker that keeps the table runs in segments, the table copied
// between them: no job gives up for it, and the copy is made while they run.
TEST_F(TableSnapshot, LongJobsAreCopiedWhileTheyRunAndNeverGiveUp) {
    const solver::Position root = Empty(6, 9);
    proof::LocalProofOptions options;
    options.threadsPerWorker = 1;
    options.tableBytes = kTableBytes;
    options.tableFile = path_;
    options.tableSaveSeconds = 0;
    options.segmentPositions = 20000;
    proof::ProofManager manager(root, Side::Computer, {std::uint64_t{1} << 40, MoveNaming::All, 1});
    ASSERT_TRUE(proof::RunLocalProof(manager, options, [](const auto&, const auto&) {}));
    EXPECT_EQ(manager.Counts().gaveUp, 0U);
    EXPECT_GT(manager.Counts().positions, 20000U * 4);
    EXPECT_TRUE(std::filesystem::exists(path_));
    EXPECT_EQ(manager.RootWins(), solver::Solver(kTableBytes).ToMoveWins(root, Side::Computer));
}

}  // namespace
}  // namespace proof_test
