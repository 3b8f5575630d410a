/*
 * Values a list of root moves by sharing them among threads, unless RootSearchesToEnd sends the
 * whole list to SolveCandidates. The calling thread and its helpers all run Work on one RootJob,
 * each with a Search of its own. They share an atomic index, a result vector sized beforehand and
 * a progress count under a mutex.
 */
#include "root_values.h"

#include <algorithm>
#include <mutex>
#include <thread>

#include "ban.h"
#include "endgame.h"
#include "evaluation_count.h"
#include "look_ahead.h"
#include "search.h"

namespace tileblock {
namespace {

// Zero means no setting, and SearchThreads then asks the machine.
std::atomic<int> configuredThreads{0};

// Hands out candidates in list order to whichever worker asks next, and
// reports each finished one.
class RootJob {
public:
    RootJob(const BAN& board, const std::vector<int>& candidates, Side side, int depth, const ThinkProgress& progress,
            const std::atomic<bool>* stop)
        : board_(board),
          candidates_(candidates),
          side_(side),
          depth_(depth),
          progress_(progress),
          stop_(stop),
          values_(candidates.size()) {}

    void Work() {
        Search search(board_.cells.data(), board_.rows, board_.cols);
        search.StopWhen(stop_);
        // The atomic increment gives each index to one worker, so the writes to values_ below
        // touch separate elements and need no lock.
        for (std::size_t i = next_++; i < candidates_.size(); i = next_++) {
            const int cell = candidates_[i];
            values_[i] = side_ == Side::Computer ? search.ComputerMoveValue(cell, -kWinValue, kWinValue, depth_)
                                                 : search.HumanMoveValue(cell, -kWinValue, kWinValue, depth_);
            Report();
        }
        CountEvaluations(search.Evaluated());
    }

    // Empties the job, so it is called once, after every worker has finished.
    std::vector<int> TakeValues() { return std::move(values_); }

private:
    void Report() {
        // Held through the callback as well, so the counts are reported in rising order.
        std::lock_guard lock(reportMutex_);
        ++done_;
        if (progress_) progress_(done_, static_cast<int>(candidates_.size()));
    }

    const BAN& board_;
    const std::vector<int>& candidates_;
    const Side side_;
    const int depth_;
    const ThinkProgress& progress_;
    const std::atomic<bool>* stop_;
    std::vector<int> values_;
    std::atomic<std::size_t> next_{0};
    std::mutex reportMutex_;
    int done_ = 0;
};

}  // namespace

void SetSearchThreads(int threads) { configuredThreads = std::max(threads, 0); }

int SearchThreads() {
    const int configured = configuredThreads;
    if (configured > 0) return configured;
    // hardware_concurrency may return 0 when the number is unknown.
    return static_cast<int>(std::max(1U, std::thread::hardware_concurrency()));
}

std::vector<int> ValueCandidates(const BAN& board, const std::vector<int>& candidates, Side side, int depth,
                                 const ThinkProgress& progress, const std::atomic<bool>* stop) {
    if (RootSearchesToEnd(board, depth)) return SolveCandidates(board, candidates, side, progress, stop);
    RootJob job(board, candidates, side, depth, progress, stop);
    // With 3 candidates and 8 cores this gives 3: two helpers and the caller. An empty list starts
    // no helper, and the caller's Work finds nothing to do.
    const int threads = std::min<int>(SearchThreads(), static_cast<int>(candidates.size()));
    // Declared after the job, so that if an exception unwinds this call the helpers are joined
    // before the job they use is destroyed.
    std::vector<std::jthread> helpers;
    for (int i = 1; i < threads; ++i) helpers.emplace_back([&job] { job.Work(); });
    job.Work();
    helpers.clear();  // joins
    return job.TakeValues();
}

}  // namespace tileblock
