// A job runner for the manager's tests: answers with the plain solver, but gives up
// on every position with more empty cells than its limit, as a budget would.
#pragma once

#include <algorithm>

#include "proof_manager.h"
#include "solver.h"

namespace proof_test {

class FakeRunner {
public:
    explicit FakeRunner(int maxEmpty) : maxEmpty_(maxEmpty), solver_(1 << 20) { solver_.SetThreads(1); }

    proof::JobResult Run(const proof::Job& job) {
        ++jobs_;
        const auto empty = std::count(job.position.covered.begin(), job.position.covered.end(), 0);
        if (empty > maxEmpty_) {
            ++gaveUp_;
            return {job.id, proof::JobOutcome::GaveUp, 10, 0.5};
        }
        const bool wins = solver_.ToMoveWins(job.position, job.toMove);
        return {job.id, wins ? proof::JobOutcome::ToMoveWins : proof::JobOutcome::ToMoveLoses, 1, 0.25};
    }

    // Hands out and runs jobs one at a time until the manager is done.
    void RunToTheEnd(proof::ProofManager& manager) {
        while (auto job = manager.NextJob()) manager.Report(Run(*job));
    }

    int Jobs() const { return jobs_; }
    int GaveUp() const { return gaveUp_; }

private:
    long maxEmpty_;
    solver::Solver solver_;
    int jobs_ = 0;
    int gaveUp_ = 0;
};

inline solver::Position Empty(int rows, int cols) {
    return {rows, cols, std::vector<std::uint8_t>(static_cast<std::size_t>(rows * cols), 0)};
}

}  // namespace proof_test
