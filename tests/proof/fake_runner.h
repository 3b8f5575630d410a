// A job runner for the manager's tests: answers with the plain solver, but gives up
// on every position with more empty cells than its limit, as a budget would.
#pragma once

#include <algorithm>
#include <optional>
#include <random>
#include <vector>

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

    // As `workers` workers would: jobs are handed out while one is free, and the
    // results come back in an order drawn from `seed`.
    void RunToTheEndOn(proof::ProofManager& manager, int workers, unsigned seed) {
        std::mt19937 rng(seed);
        std::vector<proof::Job> running;
        for (;;) {
            while (static_cast<int>(running.size()) < workers && !manager.Done()) {
                const std::optional<proof::Job> job = manager.NextJob();
                if (!job) break;
                running.push_back(*job);
            }
            if (running.empty()) return;
            const std::size_t done = rng() % running.size();
            manager.Report(Run(running[done]));
            running.erase(running.begin() + static_cast<long>(done));
            manager.TakeMootJobs();
        }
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
