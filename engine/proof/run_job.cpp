// The worker's side of a job.
#include <chrono>

#include "proof_manager.h"

namespace proof {
namespace {

// Hands the call-back flag to the solver for one job, and withdraws it on every way out.
class CallBackScope {
public:
    CallBackScope(solver::Solver& solver, const std::atomic<bool>* callBack) : solver_(solver) {
        solver_.StopWhen(callBack);
    }
    ~CallBackScope() { solver_.StopWhen(nullptr); }
    CallBackScope(const CallBackScope&) = delete;
    CallBackScope& operator=(const CallBackScope&) = delete;

private:
    solver::Solver& solver_;
};

}  // namespace

JobResult RunJob(solver::Solver& solver, const Job& job, const std::atomic<bool>* callBack) {
    const std::uint64_t before = solver.Nodes();
    const auto start = std::chrono::steady_clock::now();
    std::optional<bool> wins;
    {
        const CallBackScope scope(solver, callBack);
        wins = solver.ToMoveWinsWithin(job.position, job.toMove, job.budget);
    }
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    JobResult result{job.id, JobOutcome::GaveUp, solver.Nodes() - before, elapsed.count()};
    // A stopped search's answer means nothing, whatever the call returned.
    const bool calledBack = callBack != nullptr && callBack->load();
    if (wins.has_value() && !calledBack) result.outcome = *wins ? JobOutcome::ToMoveWins : JobOutcome::ToMoveLoses;
    return result;
}

}  // namespace proof
