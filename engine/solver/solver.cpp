#include "solver.h"

#include <algorithm>
#include <chrono>
#include <exception>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <type_traits>
#include <utility>
#include <variant>

#include "../stop_flag.h"
#include "board_search.h"
#include "layout.h"
#include "node_budget.h"
#include "transposition_table.h"
#include "wide_search.h"

namespace solver {

using detail::BoardSearch;
using detail::BusyTable;
using detail::Geometry;
using detail::Layout;
using detail::NodeBudget;
using detail::State;
using detail::TranspositionTable;
using detail::U128;
using detail::WideSearch;
using tileblock::StopRequested;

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

int EmptyCount(const Position& p) {
    return static_cast<int>(std::count(p.covered.begin(), p.covered.end(), std::uint8_t{0}));
}

// The other cell of `mover`'s move whose top or left cell is `cell`.
int SecondCell(const Position& p, Side mover, int cell) { return mover == Side::Computer ? cell + 1 : cell + p.cols; }

bool IsLegalMove(const Position& p, Side mover, int cell) {
    if (cell < 0 || cell >= p.rows * p.cols) return false;
    const bool fits = mover == Side::Computer ? cell % p.cols + 1 < p.cols : cell / p.cols + 1 < p.rows;
    return fits && p.covered[cell] == 0 && p.covered[SecondCell(p, mover, cell)] == 0;
}

// In row-major order of their top or left cells.
std::vector<int> LegalMoves(const Position& p, Side mover) {
    std::vector<int> moves;
    for (int cell = 0; cell < p.rows * p.cols; ++cell) {
        if (IsLegalMove(p, mover, cell)) moves.push_back(cell);
    }
    return moves;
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

// A board of at most detail::kWordCells cells in the word it fits.
template <class B>
struct SmallBoard {
    std::shared_ptr<const Geometry<B>> geometry;
    State<B> state;
};

// A position ready for one of the searches: the fast search's board, or a position
// too large for it.
struct Prepared {
    int side = 0;
    std::variant<SmallBoard<std::uint64_t>, SmallBoard<U128>, Position> board;

    bool Wide() const { return std::holds_alternative<Position>(board); }
};

// What one search found, on one thread.
struct Outcome {
    bool wins = false;
    bool aborted = false;
    std::uint64_t nodes = 0;
};

struct Job {
    std::atomic<bool> done{false};    // solved, or given up on by every thread
    std::atomic<bool> solved{false};  // `result` holds the answer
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
            if constexpr (std::is_same_v<B, std::uint64_t>)
                return geometry64;
            else
                return geometry128;
        }
        ();
        const auto found = cache.find({rows, cols});
        if (found != cache.end()) return found->second;
        if (cache.size() >= 256) cache.clear();  // searches in progress hold their own
        auto g = std::make_shared<const Geometry<B>>(rows, cols);
        cache.emplace(std::make_pair(rows, cols), g);
        return g;
    }

    template <class B>
    SmallBoard<B> MakeSmall(const Layout& layout) {
        auto geometry = GeometryFor<B>(layout.rows, layout.cols);
        const State<B> state = State<B>::FromEmpty(*geometry, layout.empty, layout.reserve);
        return {std::move(geometry), state};
    }

    Prepared PrepareSmall(const Layout& layout, int side) {
        Prepared out;
        out.side = side;
        detail::WithWordFor(layout.rows * layout.cols,
                            [&](auto word) { out.board = MakeSmall<decltype(word)>(layout); });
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
        out->side = side;
        out->board = p;
        return out;
    }

    // `done` ends the search as soon as another thread has solved the same job.
    template <class B>
    Outcome SearchSmall(const SmallBoard<B>& board, int side, BusyTable* busy, const std::atomic<bool>* done,
                        const std::atomic<bool>* stop, NodeBudget* budget) {
        BoardSearch<B> search(*board.geometry, table, busy, done, stop);
        search.SetBudget(budget);
        const bool wins = search.Solve(board.state, side);
        return {wins, search.Aborted(), search.Nodes()};
    }

    // The walk for boards too large for one word; the positions it packs small go
    // to the fast search on this thread alone.
    Outcome SearchWide(const Position& p, int side, const std::atomic<bool>* done, const std::atomic<bool>* stop,
                       NodeBudget* budget) {
        std::uint64_t small = 0;
        auto solveSmall = [&](const Layout& layout, int toMove, bool& stopped) {
            const Outcome outcome = detail::WithWordFor(layout.rows * layout.cols, [&](auto word) {
                return SearchSmall(MakeSmall<decltype(word)>(layout), toMove, nullptr, done, stop, budget);
            });
            stopped = outcome.aborted;
            small += outcome.nodes;
            return outcome.wins;
        };
        WideSearch search(p.rows, p.cols, p.covered, done, solveSmall, detail::kWordCells, stop);
        search.SetBudget(budget);
        const bool wins = search.Solve(side);
        return {wins, search.Aborted(), search.Nodes() + small};
    }

    // Runs the search for `job` on this thread until it is solved here or elsewhere.
    void Work(Job& job, const Prepared& prep, BusyTable* busy, const std::atomic<bool>* stop, NodeBudget* budget) {
        const Outcome outcome = std::visit(
            [&](const auto& board) {
                if constexpr (std::is_same_v<std::decay_t<decltype(board)>, Position>) {
                    return SearchWide(board, prep.side, &job.done, stop, budget);
                } else {
                    return SearchSmall(board, prep.side, busy, &job.done, stop, budget);
                }
            },
            prep.board);
        nodes.fetch_add(outcome.nodes, std::memory_order_relaxed);
        if (!outcome.aborted) {
            job.result.store(outcome.wins, std::memory_order_relaxed);
            job.solved.store(true, std::memory_order_relaxed);
            job.done.store(true, std::memory_order_release);
        }
    }

    // Solves `count` positions (made on demand by `make`) with `side` to move: no
    // answer for those not solved when the call was stopped or `budget` (if any) ran out.
    std::vector<std::optional<bool>> SolveAll(std::size_t count, const std::function<Position(std::size_t)>& make,
                                              int side, int empty, NodeBudget* budget = nullptr) {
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
                    if (StopRequested(stop) || (budget != nullptr && budget->Exhausted())) return;
                    const std::size_t j = next.fetch_add(1);
                    if (j < count) {
                        auto prep = Prepare(make(j), side);
                        {
                            std::lock_guard<std::mutex> lock(jobs[j].mutex);
                            jobs[j].prepared = prep;
                        }
                        Work(jobs[j], *prep, busy.get(), stop, budget);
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
                        if (job.prepared && !job.prepared->Wide()) {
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
                    Work(*target, *prep, busy.get(), stop, budget);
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

        std::vector<std::optional<bool>> results(count);
        for (std::size_t j = 0; j < count; ++j) {
            if (jobs[j].solved.load(std::memory_order_acquire))
                results[j] = jobs[j].result.load(std::memory_order_relaxed);
        }
        return results;
    }

    // Does `mover` win after each of `moves` (legal)? All of them in one call to
    // SolveAll, its threads sharing the moves out, or `oneAtATime`, every thread on
    // each move in turn and `progress` told after each. A stop ends the loop
    // between moves.
    std::vector<bool> ValueMoves(const Position& p, Side mover, const std::vector<int>& moves, bool oneAtATime,
                                 const Progress& progress) {
        auto child = [&](std::size_t k) {
            Position q = p;
            q.covered[moves[k]] = q.covered[SecondCell(p, mover, moves[k])] = 1;
            return q;
        };
        const int opponent = detail::SideIndex(Opponent(mover));
        const int empty = EmptyCount(p) - 2;
        const std::size_t batch = oneAtATime ? 1 : moves.size();
        std::vector<bool> wins;
        wins.reserve(moves.size());
        for (std::size_t from = 0; from < moves.size(); from += batch) {
            if (StopRequested(callerStop.load(std::memory_order_acquire))) break;
            const std::size_t count = std::min(batch, moves.size() - from);
            // A stopped call's answer means nothing.
            const std::vector<std::optional<bool>> opponentWins = SolveAll(
                count, [&](std::size_t k) { return child(from + k); }, opponent, empty);
            for (const std::optional<bool> opponentWon : opponentWins) wins.push_back(!opponentWon.value_or(false));
            if (progress) progress(static_cast<int>(wins.size()), static_cast<int>(moves.size()));
        }
        return wins;
    }
};

Solver::Solver(std::size_t tableBytes) : impl_(std::make_unique<Impl>(tableBytes)) {}
Solver::~Solver() = default;

bool Solver::ToMoveWins(const Position& p, Side toMove) {
    Validate(p);
    // A stopped call's answer means nothing.
    return impl_
        ->SolveAll(
            1, [&](std::size_t) { return p; }, detail::SideIndex(toMove), EmptyCount(p))[0]
        .value_or(false);
}

std::optional<bool> Solver::ToMoveWinsWithin(const Position& p, Side toMove, std::uint64_t positionBudget) {
    Validate(p);
    NodeBudget budget(positionBudget);
    return impl_->SolveAll(
        1, [&](std::size_t) { return p; }, detail::SideIndex(toMove), EmptyCount(p), &budget)[0];
}

std::vector<bool> Solver::MovesThatWin(const Position& p, Side mover) {
    Validate(p);
    return impl_->ValueMoves(p, mover, LegalMoves(p, mover), false, {});
}

std::vector<bool> Solver::MovesThatWin(const Position& p, Side mover, const std::vector<int>& moves,
                                       const Progress& progress) {
    Validate(p);
    for (const int move : moves) {
        if (!IsLegalMove(p, mover, move)) {
            throw std::invalid_argument("solver: move " + std::to_string(move) + " is not legal");
        }
    }
    return impl_->ValueMoves(p, mover, moves, true, progress);
}

std::uint64_t Solver::Nodes() const { return impl_->nodes.load(std::memory_order_relaxed); }

void Solver::SetThreads(int threads) { impl_->threads = std::max(threads, 0); }

int Solver::Threads() const { return impl_->ThreadCount(); }

void Solver::StopWhen(const std::atomic<bool>* stop) { impl_->callerStop.store(stop, std::memory_order_release); }

void Solver::Clear() { impl_->table.Clear(); }

std::size_t Solver::TableBytes() const { return impl_->table.Bytes(); }

void Solver::SetTableBytes(std::size_t bytes) { impl_->table.Resize(bytes); }

}  // namespace solver
