#include "solver.h"

#include <algorithm>
#include <chrono>
#include <exception>
#include <functional>
#include <map>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <type_traits>
#include <utility>

#include "board_search.h"
#include "layout.h"
#include "transposition_table.h"
#include "wide_search.h"

namespace solver {

using detail::BoardSearch;
using detail::BusyTable;
using detail::Geometry;
using detail::Layout;
using detail::State;
using detail::TranspositionTable;
using detail::U128;
using detail::WideSearch;

namespace {

// Below this many empty cells a call stays on the caller's thread.
constexpr int kParallelMinEmpty = 24;

void Validate(const Position& p) {
    if (p.rows < 1 || p.rows > kMaxSide || p.cols < 1 || p.cols > kMaxSide) {
        throw std::invalid_argument("solver: rows and columns must lie between 1 and " + std::to_string(kMaxSide));
    }
    if (p.covered.size() != static_cast<std::size_t>(p.rows) * static_cast<std::size_t>(p.cols)) {
        throw std::invalid_argument("solver: covered must hold rows * columns cells");
    }
}

int SideIndex(Side s) { return static_cast<int>(s); }

int EmptyCount(const Position& p) {
    return static_cast<int>(std::count(p.covered.begin(), p.covered.end(), std::uint8_t{0}));
}

// A square board whose empty cells mirror onto each other across the diagonal from
// the top left corner. Turning such a board over that diagonal leaves it as it is
// and swaps the players' roles: the vertical player to move there has the same
// game as the horizontal player to move.
bool IsOwnDiagonalMirror(const Position& p) {
    if (p.rows != p.cols) return false;
    for (int r = 0; r < p.rows; ++r) {
        for (int c = r + 1; c < p.cols; ++c) {
            if ((p.covered[r * p.cols + c] == 0) != (p.covered[c * p.cols + r] == 0)) return false;
        }
    }
    return true;
}

// A position ready for one of the searches.
struct Prepared {
    enum class Kind { Board64, Board128, Wide };
    Kind kind = Kind::Wide;
    int side = 0;
    std::shared_ptr<const Geometry<std::uint64_t>> g64;
    State<std::uint64_t> s64;
    std::shared_ptr<const Geometry<U128>> g128;
    State<U128> s128;
    Position wide;
};

struct Job {
    std::atomic<bool> done{false};
    std::atomic<bool> result{false};
    std::mutex mutex;
    std::shared_ptr<const Prepared> prepared;  // set by the first thread to take the job
};

}  // namespace

struct Solver::Impl {
    explicit Impl(std::size_t bytes) : table(bytes) {}

    TranspositionTable table;
    std::atomic<std::uint64_t> nodes{0};
    int threads = 0;
    std::atomic<const std::atomic<bool>*> callerStop{nullptr};

    static bool Stopped(const std::atomic<bool>* stop) {
        return stop != nullptr && stop->load(std::memory_order_relaxed);
    }

    std::mutex geometryMutex;
    std::map<std::pair<int, int>, std::shared_ptr<const Geometry<std::uint64_t>>> geometry64;
    std::map<std::pair<int, int>, std::shared_ptr<const Geometry<U128>>> geometry128;

    int ThreadCount() const {
        if (threads > 0) return threads;
        const unsigned hw = std::thread::hardware_concurrency();
        return hw == 0 ? 1 : static_cast<int>(std::min(hw, 64u));
    }

    template <class B>
    std::shared_ptr<const Geometry<B>> GeometryFor(int rows, int cols) {
        std::lock_guard<std::mutex> lock(geometryMutex);
        auto& cache = [&]() -> auto& {
            if constexpr (std::is_same_v<B, std::uint64_t>) return geometry64;
            else return geometry128;
        }();
        const auto found = cache.find({rows, cols});
        if (found != cache.end()) return found->second;
        if (cache.size() >= 256) cache.clear();  // searches in progress hold their own
        auto g = std::make_shared<const Geometry<B>>(rows, cols);
        cache.emplace(std::make_pair(rows, cols), g);
        return g;
    }

    Prepared PrepareSmall(const Layout& layout, int side) {
        Prepared out;
        out.side = side;
        if (layout.rows * layout.cols <= 64) {
            out.kind = Prepared::Kind::Board64;
            out.g64 = GeometryFor<std::uint64_t>(layout.rows, layout.cols);
            out.s64 = State<std::uint64_t>::FromEmpty(*out.g64, layout.empty, layout.reserve);
        } else {
            out.kind = Prepared::Kind::Board128;
            out.g128 = GeometryFor<U128>(layout.rows, layout.cols);
            out.s128 = State<U128>::FromEmpty(*out.g128, layout.empty, layout.reserve);
        }
        return out;
    }

    // Boards of up to 128 cells keep their own shape, so that the positions of one
    // call and of later calls on the same board share the table. Larger boards are
    // reduced to their regions, packed small when they fit.
    std::shared_ptr<const Prepared> Prepare(const Position& p, int side) {
        // Both questions about such a board are then one, and the second is answered
        // from the table (the empty square board, say, for each side to move).
        if (side == 1 && IsOwnDiagonalMirror(p)) side = 0;
        std::vector<std::uint8_t> empty(p.covered.size());
        for (std::size_t i = 0; i < empty.size(); ++i) empty[i] = p.covered[i] == 0 ? 1 : 0;
        if (p.rows * p.cols <= detail::kWordCells) {
            return std::make_shared<const Prepared>(PrepareSmall(Layout{p.rows, p.cols, std::move(empty), 0}, side));
        }
        int reserve = 0;
        detail::StripOneSidedLines(p.rows, p.cols, empty, reserve);
        Layout layout;
        if (detail::PackRegions(p.rows, p.cols, empty, reserve, detail::kWordCells, layout)) {
            return std::make_shared<const Prepared>(PrepareSmall(layout, side));
        }
        auto out = std::make_shared<Prepared>();
        out->kind = Prepared::Kind::Wide;
        out->side = side;
        out->wide = p;
        return out;
    }

    // Runs the search for `job` on this thread until it is solved here or elsewhere.
    void Work(Job& job, const Prepared& prep, BusyTable* busy, const std::atomic<bool>* stop) {
        bool aborted = false;
        bool wins = false;
        std::uint64_t searched = 0;
        switch (prep.kind) {
            case Prepared::Kind::Board64: {
                BoardSearch<std::uint64_t> search(*prep.g64, table, busy, &job.done, stop);
                wins = search.Solve(prep.s64, prep.side);
                aborted = search.Aborted();
                searched = search.Nodes();
                break;
            }
            case Prepared::Kind::Board128: {
                BoardSearch<U128> search(*prep.g128, table, busy, &job.done, stop);
                wins = search.Solve(prep.s128, prep.side);
                aborted = search.Aborted();
                searched = search.Nodes();
                break;
            }
            case Prepared::Kind::Wide: {
                std::uint64_t small = 0;
                auto solveSmall = [&](const Layout& layout, int side, bool& stopped) {
                    const Prepared sub = PrepareSmall(layout, side);
                    if (sub.kind == Prepared::Kind::Board64) {
                        BoardSearch<std::uint64_t> search(*sub.g64, table, nullptr, &job.done, stop);
                        const bool r = search.Solve(sub.s64, side);
                        stopped = search.Aborted();
                        small += search.Nodes();
                        return r;
                    }
                    BoardSearch<U128> search(*sub.g128, table, nullptr, &job.done, stop);
                    const bool r = search.Solve(sub.s128, side);
                    stopped = search.Aborted();
                    small += search.Nodes();
                    return r;
                };
                WideSearch search(prep.wide.rows, prep.wide.cols, prep.wide.covered, &job.done, solveSmall, detail::kWordCells, stop);
                wins = search.Solve(prep.side);
                aborted = search.Aborted();
                searched = search.Nodes() + small;
                break;
            }
        }
        nodes.fetch_add(searched, std::memory_order_relaxed);
        if (!aborted) {
            job.result.store(wins, std::memory_order_relaxed);
            job.done.store(true, std::memory_order_release);
        }
    }

    // Solves `count` positions (made on demand by `make`) with `side` to move.
    std::vector<bool> SolveAll(std::size_t count, const std::function<Position(std::size_t)>& make, int side,
                               int empty) {
        table.Prepare();
        // The work grows about tenfold with every five empty cells; so does the part
        // of the table worth touching. Most positions searched are decided by the
        // counts and never stored: one entry for every four or so positions searched
        // loses few hits, while memory touched for the first time is slow and every
        // look-up spread over more of it costs more (the empty 8 x 8 is proved faster
        // in 16 MiB than in 64 MiB, with 0.5 % more positions).
        table.UseAtLeast(std::size_t{1} << std::clamp(empty * 2 / 5 - 7, 12, 40));
        const bool parallel = empty >= kParallelMinEmpty;
        std::vector<Job> jobs(count);
        std::atomic<std::size_t> next{0};
        const int workers = parallel ? ThreadCount() : 1;
        std::unique_ptr<BusyTable> busy = workers > 1 ? std::make_unique<BusyTable>() : nullptr;
        std::mutex errorMutex;
        std::exception_ptr error;
        const std::atomic<bool>* stop = callerStop.load(std::memory_order_acquire);

        auto stopAll = [&]() {
            for (Job& job : jobs) job.done.store(true, std::memory_order_relaxed);
        };
        auto worker = [&]() {
            try {
                for (;;) {
                    // A stopped call leaves its jobs undone: every thread just leaves.
                    if (Stopped(stop)) return;
                    const std::size_t j = next.fetch_add(1);
                    if (j < count) {
                        auto prep = Prepare(make(j), side);
                        {
                            std::lock_guard<std::mutex> lock(jobs[j].mutex);
                            jobs[j].prepared = prep;
                        }
                        Work(jobs[j], *prep, busy.get(), stop);
                        continue;
                    }
                    if (workers == 1) return;
                    // Nothing left to start: help with a search still running.
                    bool open = false;
                    Job* target = nullptr;
                    std::shared_ptr<const Prepared> prep;
                    for (Job& job : jobs) {
                        if (job.done.load(std::memory_order_acquire)) continue;
                        open = true;
                        std::lock_guard<std::mutex> lock(job.mutex);
                        if (job.prepared && job.prepared->kind != Prepared::Kind::Wide) {
                            target = &job;
                            prep = job.prepared;
                            break;
                        }
                    }
                    if (!open) return;
                    if (target == nullptr) {
                        std::this_thread::sleep_for(std::chrono::milliseconds(1));
                        continue;
                    }
                    Work(*target, *prep, busy.get(), stop);
                }
            } catch (...) {
                std::lock_guard<std::mutex> lock(errorMutex);
                if (!error) error = std::current_exception();
                stopAll();
            }
        };

        std::vector<std::thread> helpers;
        try {
            for (int t = 1; t < workers; ++t) helpers.emplace_back(worker);
        } catch (...) {
            stopAll();
            for (auto& h : helpers) h.join();
            throw;
        }
        worker();
        for (auto& h : helpers) h.join();
        if (error) std::rethrow_exception(error);

        std::vector<bool> results(count);
        for (std::size_t j = 0; j < count; ++j) results[j] = jobs[j].result.load(std::memory_order_acquire);
        return results;
    }
};

Solver::Solver(std::size_t tableBytes) : impl_(std::make_unique<Impl>(tableBytes)) {}
Solver::~Solver() = default;

bool Solver::ToMoveWins(const Position& p, Side toMove) {
    Validate(p);
    return impl_->SolveAll(1, [&](std::size_t) { return p; }, SideIndex(toMove), EmptyCount(p))[0];
}

std::vector<bool> Solver::MovesThatWin(const Position& p, Side mover) {
    Validate(p);
    const bool horizontal = mover == Side::Computer;
    std::vector<int> moves;
    for (int r = 0; r < p.rows; ++r) {
        for (int c = 0; c < p.cols; ++c) {
            const int i = r * p.cols + c;
            const int j = horizontal ? i + 1 : i + p.cols;
            const bool fits = horizontal ? c + 1 < p.cols : r + 1 < p.rows;
            if (fits && p.covered[i] == 0 && p.covered[j] == 0) moves.push_back(i);
        }
    }
    if (moves.empty()) return {};
    auto child = [&](std::size_t k) {
        Position q = p;
        const int i = moves[k];
        q.covered[i] = 1;
        q.covered[horizontal ? i + 1 : i + p.cols] = 1;
        return q;
    };
    std::vector<bool> opponentWins = impl_->SolveAll(moves.size(), child, 1 - SideIndex(mover), EmptyCount(p) - 2);
    std::vector<bool> wins(moves.size());
    for (std::size_t k = 0; k < moves.size(); ++k) wins[k] = !opponentWins[k];
    return wins;
}

std::uint64_t Solver::Nodes() const { return impl_->nodes.load(std::memory_order_relaxed); }

void Solver::SetThreads(int threads) { impl_->threads = std::max(threads, 0); }

int Solver::Threads() const { return impl_->ThreadCount(); }

void Solver::StopWhen(const std::atomic<bool>* stop) { impl_->callerStop.store(stop, std::memory_order_release); }

void Solver::Clear() { impl_->table.Clear(); }

std::size_t Solver::TableBytes() const { return impl_->table.Bytes(); }

}  // namespace solver
