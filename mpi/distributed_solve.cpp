#include "distributed_solve.h"

#include <chrono>
#include <iomanip>
#include <ostream>

#include "coordinator.h"
#include "engine_session.h"
#include "interrupt.h"

namespace tileblock::mpi {
namespace {

solver::Position PositionOf(const BAN& board) {
    solver::Position p{board.rows, board.cols, {}};
    for (const int cell : board.cells) p.covered.push_back(cell != 0 ? 1 : 0);
    return p;
}

}  // namespace

struct DistributedSolve::Impl {
    cli::Options options;
    solver::Position root;
};

DistributedSolve::DistributedSolve(const cli::Options& options) : impl_(std::make_unique<Impl>()) {
    impl_->options = options;
    cli::EngineSession session(options.rows, options.cols, options.level);
    cli::PlaceMoves(session.board(), options.moves);
    impl_->root = PositionOf(session.board());
}

DistributedSolve::~DistributedSolve() = default;

int DistributedSolve::Run(int workers, cli::CommandIo& io) {
    const auto start = std::chrono::steady_clock::now();
    std::uint64_t positions = 0;
    auto prove = [&](Side side) {
        proof::ProofManager manager(impl_->root, side, proof::ProofOptions{});
        const bool done = RunDistributedProof(manager, workers, cli::InterruptFlag(),
                                              [&](const std::vector<proof::Settled>&, const proof::ProofCounts&) {});
        positions += manager.Counts().positions;
        if (!done) throw cli::Interrupted();
        return manager.RootWins();
    };
    const bool askComputer = impl_->options.toMove != cli::ToMove::kHuman;
    const bool askHuman = impl_->options.toMove != cli::ToMove::kComputer;
    const bool computerWins = askComputer && prove(Side::Computer);
    const bool humanWins = askHuman && prove(Side::Human);
    if (askComputer) io.out << "computer to move: " << (computerWins ? "computer" : "human") << " wins\n";
    if (askHuman) io.out << "human to move: " << (humanWins ? "human" : "computer") << " wins\n";
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    if (impl_->options.stats) {
        io.err << "time: " << std::fixed << std::setprecision(3) << elapsed.count() << " s, nodes: " << positions
               << '\n';
    }
    return 0;
}

}  // namespace tileblock::mpi
