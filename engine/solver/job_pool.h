// The threads of one call and how they share its positions out.
#pragma once

#include <atomic>
#include <cstddef>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "busy_table.h"
#include "node_budget.h"
#include "prepared_position.h"
#include "search_dispatch.h"

namespace solver::detail {

// Each thread starts the next position not yet started; once every one is, it
// helps with a search still running on another thread (the fast search only: the
// walk for large boards is not shared), the two meeting through the table and the
// busy table. The first to solve a position ends the others' search of it.
class JobPool {
public:
    // Makes position `index` ready for its search.
    using Prepare = std::function<std::shared_ptr<const Prepared>(std::size_t index)>;
    // Searches a prepared position on the calling thread.
    using Run = std::function<Outcome(const Prepared& prep, BusyTable* busy, const GiveUp& giveUp)>;

    // `stop` and `budget` (each may be null) end the whole call.
    JobPool(std::size_t count, int workers, Prepare prepare, Run run, const std::atomic<bool>* stop,
            NodeBudget* budget);

    // Solves every position on `workers` threads, the calling one among them: no
    // answer for those not solved when the call was stopped or its budget ran out.
    // An exception on any thread ends the others' work and is thrown here.
    std::vector<std::optional<bool>> SolveAll();

private:
    struct Job {
        std::atomic<bool> done{false};    // solved, or given up on by every thread
        std::atomic<bool> solved{false};  // `result` holds the answer
        std::atomic<bool> result{false};
        std::mutex mutex;
        std::shared_ptr<const Prepared> prepared;  // set by the first thread to take the job
    };

    void Worker();
    // False once the call is stopped or every job is done.
    bool WorkOnce();
    void Start(std::size_t index);
    // A job another thread has prepared and still searches, with its preparation;
    // `open` tells whether any job is not done.
    Job* JobToHelp(std::shared_ptr<const Prepared>& prep, bool& open);
    void Work(Job& job, const Prepared& prep);
    bool Stopping() const;
    void AbandonAll();

    const std::size_t count_;
    const int workers_;
    const Prepare prepare_;
    const Run run_;
    const std::atomic<bool>* stop_;
    NodeBudget* budget_;
    std::vector<Job> jobs_;
    std::atomic<std::size_t> next_{0};
    std::unique_ptr<BusyTable> busy_;
    std::mutex errorMutex_;
    std::exception_ptr error_;
};

}  // namespace solver::detail
