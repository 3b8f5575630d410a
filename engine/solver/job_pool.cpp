#include "job_pool.h"

#include <chrono>
#include <thread>
#include <utility>

#include "../stop_flag.h"

namespace solver::detail {

JobPool::JobPool(std::size_t count, int workers, Prepare prepare, Run run, const std::atomic<bool>* stop,
                 NodeBudget* budget)
    : count_(count),
      workers_(workers),
      prepare_(std::move(prepare)),
      run_(std::move(run)),
      stop_(stop),
      budget_(budget),
      jobs_(count),
      busy_(workers > 1 ? std::make_unique<BusyTable>() : nullptr) {}

std::vector<std::optional<bool>> JobPool::SolveAll() {
    std::vector<std::thread> helpers;
    try {
        for (int t = 1; t < workers_; ++t) helpers.emplace_back([this] { Worker(); });
    } catch (...) {
        AbandonAll();
        for (auto& h : helpers) h.join();
        throw;
    }
    Worker();
    for (auto& h : helpers) h.join();
    if (error_) std::rethrow_exception(error_);

    std::vector<std::optional<bool>> results(count_);
    for (std::size_t j = 0; j < count_; ++j) {
        if (jobs_[j].solved.load(std::memory_order_acquire))
            results[j] = jobs_[j].result.load(std::memory_order_relaxed);
    }
    return results;
}

void JobPool::Worker() {
    try {
        while (WorkOnce()) {}
    } catch (...) {
        std::lock_guard<std::mutex> lock(errorMutex_);
        if (!error_) error_ = std::current_exception();
        AbandonAll();
    }
}

bool JobPool::WorkOnce() {
    // A stopped call leaves its jobs undone: every thread just leaves.
    if (Stopping()) return false;
    const std::size_t j = next_.fetch_add(1);
    if (j < count_) {
        Start(j);
        return true;
    }
    if (workers_ == 1) return false;
    // Nothing left to start: help with a search still running.
    bool open = false;
    std::shared_ptr<const Prepared> prep;
    Job* target = JobToHelp(prep, open);
    if (!open) return false;
    if (target == nullptr) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return true;
    }
    Work(*target, *prep);
    return true;
}

void JobPool::Start(std::size_t index) {
    auto prep = prepare_(index);
    {
        std::lock_guard<std::mutex> lock(jobs_[index].mutex);
        jobs_[index].prepared = prep;
    }
    Work(jobs_[index], *prep);
}

JobPool::Job* JobPool::JobToHelp(std::shared_ptr<const Prepared>& prep, bool& open) {
    for (Job& job : jobs_) {
        if (job.done.load(std::memory_order_acquire)) continue;
        open = true;
        std::lock_guard<std::mutex> lock(job.mutex);
        if (job.prepared && !job.prepared->Wide()) {
            prep = job.prepared;
            return &job;
        }
    }
    return nullptr;
}

// Searches `job` on this thread until it is solved here or elsewhere.
void JobPool::Work(Job& job, const Prepared& prep) {
    const Outcome outcome = run_(prep, busy_.get(), GiveUp{&job.done, stop_, budget_});
    if (!outcome.aborted) {
        job.result.store(outcome.wins, std::memory_order_relaxed);
        job.solved.store(true, std::memory_order_relaxed);
        job.done.store(true, std::memory_order_release);
    }
}

bool JobPool::Stopping() const {
    return tileblock::StopRequested(stop_) || (budget_ != nullptr && budget_->Exhausted());
}

void JobPool::AbandonAll() {
    for (Job& job : jobs_) job.done.store(true, std::memory_order_relaxed);
}

}  // namespace solver::detail
