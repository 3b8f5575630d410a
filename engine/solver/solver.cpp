#include "solver.h"

#include <algorithm>
#include <limits>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>

#include "../stop_flag.h"
#include "job_pool.h"
#include "node_budget.h"
#include "position_rules.h"
#include "prepared_position.h"
#include "search_dispatch.h"
#include "transposition_table.h"

namespace solver {

using detail::BusyTable;
using detail::GiveUp;
using detail::JobPool;
using detail::NodeBudget;
using detail::Prepared;

namespace {

// Below this many empty cells a call stays on the caller's thread.
constexpr int kParallelMinEmpty = 24;
// From this many empty cells on, a call spreads its entries over the whole table.
constexpr int kWholeTableMinEmpty = 85;

}  // namespace

// What the calls share: the table, the counts, the settings and the boards' shapes.
struct Solver::Impl {
    explicit Impl(std::size_t bytes) : table(bytes) {}

    detail::TranspositionTable table;
    detail::Preparer preparer;
    std::atomic<std::uint64_t> nodes{0};
    int threads = 0;
    std::atomic<const std::atomic<bool>*> callerStop{nullptr};

    // The budget of the call running now, which its searches draw on as they go (an
    // unlimited one when the caller gave none), and `nodes` when it started.
    mutable std::mutex meterMutex;
    const NodeBudget* meter = nullptr;
    std::uint64_t nodesBeforeMeter = 0;

    // Keeps `meter` on the call's budget for the call's length.
    class Metered {
    public:
        Metered(Impl& impl, const NodeBudget& budget) : impl_(impl), budget_(budget) {
            const std::lock_guard lock(impl_.meterMutex);
            impl_.meter = &budget_;
            impl_.nodesBeforeMeter = impl_.nodes.load(std::memory_order_relaxed);
        }
        ~Metered() {
            const std::lock_guard lock(impl_.meterMutex);
            if (impl_.meter == &budget_) impl_.meter = nullptr;
        }
        Metered(const Metered&) = delete;
        Metered& operator=(const Metered&) = delete;

    private:
        Impl& impl_;
        const NodeBudget& budget_;
    };

    std::uint64_t PositionsSoFar() const {
        const std::lock_guard lock(meterMutex);
        const std::uint64_t done = nodes.load(std::memory_order_relaxed);
        return meter == nullptr ? done : std::max(done, nodesBeforeMeter + meter->Drawn());
    }

    int ThreadCount() const {
        if (threads > 0) return threads;
        const unsigned hw = std::thread::hardware_concurrency();
        return hw == 0 ? 1 : static_cast<int>(std::min(hw, 64u));
    }

    // Readies the table for a call whose positions have about `empty` empty cells.
    void PrepareTable(int empty) {
        table.Prepare();
        // The work grows about tenfold with every five empty cells; so does the part
        // of the table worth touching. Most positions searched are decided by the
        // counts and never stored: one entry for every four or so positions searched
        // loses few hits, while memory touched for the first time is slow and every
        // look-up spread over more of it costs more (the empty 8 x 8 is proved faster
        // in 16 MiB than in 64 MiB, with 0.5 % more positions). Entries land all over
        // the part in use, so a short proof touches every page of it: up to 84 empty
        // cells (proofs of minutes, the 9 x 9 among them) at most 256 MiB, which 2 GiB
        // beat by 2 % of the 9 x 9's positions only, and lost to on proofs of seconds.
        // Larger proofs run for hours and gain from every doubling: they get it all.
        const int shift = empty >= kWholeTableMinEmpty ? 40 : std::clamp(empty * 2 / 5 - 7, 12, 22);
        table.UseAtLeast(std::size_t{1} << shift);
    }

    // Solves `count` positions (made on demand by `make`) with `side` to move: no
    // answer for those not solved when the call was stopped or `budget` (if any) ran out.
    std::vector<std::optional<bool>> SolveAll(std::size_t count, const std::function<Position(std::size_t)>& make,
                                              Side side, int empty, NodeBudget* budget = nullptr) {
        PrepareTable(empty);
        NodeBudget unlimited(std::numeric_limits<std::uint64_t>::max());
        if (budget == nullptr) budget = &unlimited;
        const Metered metered(*this, *budget);
        const int workers = empty >= kParallelMinEmpty ? ThreadCount() : 1;
        auto prepare = [&](std::size_t index) { return preparer.Prepare(make(index), side); };
        auto run = [&](const Prepared& prep, BusyTable* busy, const GiveUp& giveUp) {
            const detail::Outcome outcome = detail::Search(prep, table, preparer, busy, giveUp);
            nodes.fetch_add(outcome.nodes, std::memory_order_relaxed);
            return outcome;
        };
        JobPool pool(count, workers, prepare, run, callerStop.load(std::memory_order_acquire), budget);
        return pool.SolveAll();
    }

    std::optional<bool> SolveOne(const Position& p, Side toMove, NodeBudget* budget) {
        return SolveAll(
            1, [&](std::size_t) { return p; }, toMove, detail::EmptyCount(p), budget)[0];
    }

    // Does `mover` win after each of `moves` (legal)? All of them in one call to
    // SolveAll, its threads sharing the moves out, or `oneAtATime`, every thread on
    // each move in turn and `progress` told after each. A stop ends the loop
    // between moves.
    std::vector<bool> ValueMoves(const Position& p, Side mover, const std::vector<int>& moves, bool oneAtATime,
                                 const Progress& progress) {
        const int empty = detail::EmptyCount(p) - 2;
        const std::size_t batch = oneAtATime ? 1 : moves.size();
        std::vector<bool> wins;
        wins.reserve(moves.size());
        for (std::size_t from = 0; from < moves.size(); from += batch) {
            if (tileblock::StopRequested(callerStop.load(std::memory_order_acquire))) break;
            const std::size_t count = std::min(batch, moves.size() - from);
            const std::vector<std::optional<bool>> opponentWins = SolveAll(
                count, [&](std::size_t k) { return detail::AfterMove(p, mover, moves[from + k]); }, Opponent(mover),
                empty);
            // A stopped call's answer means nothing.
            for (const std::optional<bool> opponentWon : opponentWins) wins.push_back(!opponentWon.value_or(false));
            if (progress) progress(static_cast<int>(wins.size()), static_cast<int>(moves.size()));
        }
        return wins;
    }
};

Solver::Solver(std::size_t tableBytes) : impl_(std::make_unique<Impl>(tableBytes)) {}
Solver::~Solver() = default;

bool Solver::ToMoveWins(const Position& p, Side toMove) {
    detail::Validate(p);
    // A stopped call's answer means nothing.
    return impl_->SolveOne(p, toMove, nullptr).value_or(false);
}

std::optional<bool> Solver::ToMoveWinsWithin(const Position& p, Side toMove, std::uint64_t positionBudget) {
    detail::Validate(p);
    NodeBudget budget(positionBudget);
    return impl_->SolveOne(p, toMove, &budget);
}

std::vector<bool> Solver::MovesThatWin(const Position& p, Side mover) {
    detail::Validate(p);
    return impl_->ValueMoves(p, mover, detail::LegalMoves(p, mover), false, {});
}

std::vector<bool> Solver::MovesThatWin(const Position& p, Side mover, const std::vector<int>& moves,
                                       const Progress& progress) {
    detail::Validate(p);
    for (const int move : moves) {
        if (!detail::IsLegalMove(p, mover, move)) {
            throw std::invalid_argument("solver: move " + std::to_string(move) + " is not legal");
        }
    }
    return impl_->ValueMoves(p, mover, moves, true, progress);
}

std::uint64_t Solver::Nodes() const { return impl_->nodes.load(std::memory_order_relaxed); }

std::uint64_t Solver::PositionsSoFar() const { return impl_->PositionsSoFar(); }

void Solver::SetThreads(int threads) { impl_->threads = std::max(threads, 0); }

int Solver::Threads() const { return impl_->ThreadCount(); }

void Solver::StopWhen(const std::atomic<bool>* stop) { impl_->callerStop.store(stop, std::memory_order_release); }

void Solver::Clear() { impl_->table.Clear(); }

std::size_t Solver::TableBytes() const { return impl_->table.Bytes(); }

void Solver::SetTableBytes(std::size_t bytes) { impl_->table.Resize(bytes); }

void Solver::ShareTable(void* memory, std::size_t bytes) { impl_->table.Borrow(memory, bytes); }

void Solver::SaveTable(const std::function<void(const void*, std::size_t)>& write) const { impl_->table.SaveTo(write); }

bool Solver::LoadTable(const std::function<bool(void*, std::size_t)>& read) { return impl_->table.LoadFrom(read); }

}  // namespace solver
