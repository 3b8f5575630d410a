#include "local_proof.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace proof {
namespace {

// One worker: a solver of its own and the job it runs. The driver's thread owns the
// manager; workers only take jobs and give back results through their slot.
struct Slot {
    std::optional<Job> job;
    std::optional<JobResult> result;
    std::atomic<bool> callBack{false};
    bool quit = false;
};

class Pool {
public:
    explicit Pool(const LocalProofOptions& options) : slots_(static_cast<std::size_t>(std::max(1, options.workers))) {
        const std::size_t tableBytes = options.tableBytes != 0 ? options.tableBytes : solver::DefaultTableBytes();
        for (Slot& slot : slots_) {
            threads_.emplace_back([this, &slot, tableBytes, threads = options.threadsPerWorker] {
                solver::Solver solver(tableBytes);
                solver.SetThreads(threads);
                Work(slot, solver);
            });
        }
    }

    ~Pool() {
        {
            const std::lock_guard lock(mutex_);
            for (Slot& slot : slots_) {
                slot.quit = true;
                slot.callBack.store(true);
            }
        }
        changed_.notify_all();
        for (std::thread& thread : threads_) thread.join();
    }

    Pool(const Pool&) = delete;
    Pool& operator=(const Pool&) = delete;

    std::vector<Slot>& Slots() { return slots_; }
    std::mutex& Mutex() { return mutex_; }
    std::condition_variable& Changed() { return changed_; }

private:
    void Work(Slot& slot, solver::Solver& solver) {
        std::unique_lock lock(mutex_);
        for (;;) {
            changed_.wait(lock, [&] { return slot.quit || (slot.job && !slot.result); });
            if (slot.quit) return;
            const Job job = *slot.job;
            lock.unlock();
            const JobResult result = RunJob(solver, job, &slot.callBack);
            lock.lock();
            slot.result = result;
            changed_.notify_all();
        }
    }

    std::vector<Slot> slots_;
    std::vector<std::thread> threads_;
    std::mutex mutex_;
    std::condition_variable changed_;
};

bool Stopped(const LocalProofOptions& options) {
    return options.stop != nullptr && options.stop->load(std::memory_order_relaxed);
}

}  // namespace

bool RunLocalProof(ProofManager& manager, const LocalProofOptions& options, const ProofListener& listener) {
    Pool pool(options);
    std::unique_lock lock(pool.Mutex());
    bool stopping = false;
    for (;;) {
        bool busy = false;
        for (Slot& slot : pool.Slots()) {
            if (slot.result) {
                const JobResult result = *slot.result;
                slot.job.reset();
                slot.result.reset();
                slot.callBack.store(false);
                manager.Report(result);
                for (const std::uint64_t moot : manager.TakeMootJobs()) {
                    for (Slot& other : pool.Slots()) {
                        if (other.job && other.job->id == moot) other.callBack.store(true);
                    }
                }
                lock.unlock();
                listener(manager.TakeSettled(), manager.Counts());
                lock.lock();
            }
            if (!slot.job && !stopping && !manager.Done()) {
                slot.job = manager.NextJob();
                if (slot.job) pool.Changed().notify_all();
            }
            busy = busy || slot.job.has_value();
        }
        if (!busy) break;
        if (!stopping && (Stopped(options) || manager.Done())) {
            stopping = true;
            for (Slot& slot : pool.Slots()) slot.callBack.store(true);
        }
        pool.Changed().wait_for(lock, std::chrono::milliseconds(200));
        if (!stopping) {
            lock.unlock();
            listener({}, manager.Counts());
            lock.lock();
        }
    }
    return manager.Done();
}

}  // namespace proof
