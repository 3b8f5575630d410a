#include "root_values.h"

#include <algorithm>
#include <mutex>
#include <thread>

#include "ban.h"
#include "endgame.h"
#include "evaluation_count.h"
#include "game_state.h"
#include "look_ahead.h"
#include "search.h"

namespace tileblock {
namespace {

std::atomic<int> configuredThreads{0};

// Hands out candidates in list order to whichever worker asks next, and
// reports each finished one.
class RootJob {
public:
    RootJob(const std::vector<int>& candidates, int player, int depth, const ThinkProgress& progress,
            const std::atomic<bool>* stop)
        : candidates_(candidates), player_(player), depth_(depth), progress_(progress), stop_(stop),
          values_(candidates.size()) {}

    void Work() {
        Search search(Board->cells.data(), RowCount, ColCount);
        search.StopWhen(stop_);
        for (std::size_t i = next_++; i < candidates_.size(); i = next_++) {
            const int cell = candidates_[i];
            values_[i] = player_ == PLAYER_COMPUTER ? search.ComputerMoveValue(cell, -kWinValue, kWinValue, depth_)
                                                    : search.HumanMoveValue(cell, -kWinValue, kWinValue, depth_);
            Report();
        }
        CountEvaluations(search.Evaluated());
    }

    std::vector<int> TakeValues() { return std::move(values_); }

private:
    void Report() {
        std::lock_guard lock(reportMutex_);
        ++done_;
        if (progress_) progress_(done_, static_cast<int>(candidates_.size()));
    }

    const std::vector<int>& candidates_;
    const int player_;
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
    return static_cast<int>(std::max(1U, std::thread::hardware_concurrency()));
}

std::vector<int> ValueCandidates(const std::vector<int>& candidates, int player, int depth,
                                 const ThinkProgress& progress, const std::atomic<bool>* stop) {
    if (RootSearchesToEnd(depth)) return SolveCandidates(candidates, player, progress, stop);
    RootJob job(candidates, player, depth, progress, stop);
    const int threads = std::min<int>(SearchThreads(), static_cast<int>(candidates.size()));
    std::vector<std::jthread> helpers;
    for (int i = 1; i < threads; ++i) helpers.emplace_back([&job] { job.Work(); });
    job.Work();
    helpers.clear();  // joins
    return job.TakeValues();
}

}  // namespace tileblock
