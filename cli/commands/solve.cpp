// solve: who wins the position with perfect play, for each side to move or for one,
// and the winning moves of the side to move. The proof runs through the proof
// manager on this machine's threads, so that a journal can keep what it settles.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <iomanip>
#include <iostream>
#include <memory>
#include <optional>

#include "command.h"
#include "engine_session.h"
#include "interrupt.h"
#include "journal.h"
#include "local_proof.h"
#include "proof_progress.h"
#include "usage_error.h"

namespace tileblock::cli {
namespace {

// Positions a job may search before it gives up and is opened one move deeper: a
// few seconds of search, so that a kill loses little and the manager's own work and
// the jobs that give up stay small beside the proof.
constexpr std::uint64_t kJobBudget = std::uint64_t{4} << 20;

solver::Position PositionOf(const BAN& board) {
    solver::Position p{board.rows, board.cols, {}};
    p.covered.reserve(board.cells.size());
    for (const int cell : board.cells) p.covered.push_back(cell != 0 ? 1 : 0);
    return p;
}

std::string MovesText(const std::vector<MoveToken>& moves) {
    std::string text;
    for (const MoveToken& move : moves) text += (text.empty() ? "" : ",") + move.text;
    return text;
}

const char* SideName(Side side) { return side == Side::Computer ? "computer" : "human"; }

// Opens the journal before any search; its faults are the user's to fix (status 2).
std::unique_ptr<proof::JournalFile> OpenJournal(const Options& options, std::ostream& err) {
    if (options.journal.empty()) return nullptr;
    const char* toMove = options.toMove == ToMove::kBoth       ? "both"
                         : options.toMove == ToMove::kComputer ? "computer"
                                                               : "human";
    const std::string header = proof::FormatHeader(options.rows, options.cols, MovesText(options.moves), toMove);
    try {
        auto journal = std::make_unique<proof::JournalFile>(options.journal, header);
        if (journal->Contents().tornTail) {
            err << "tileblock-cli: warning: journal " << Quoted(options.journal)
                << ": its last line was cut short (a crash while writing?) and is ignored\n";
        }
        return journal;
    } catch (const proof::JournalError& error) {
        throw UsageError("journal " + Quoted(options.journal) + ": " + error.what());
    }
}

struct SideAnswer {
    Side side;
    bool wins = false;
    std::vector<int> moves;
};

void PrintAnswer(const SideAnswer& answer, std::ostream& out) {
    const Side winner = answer.wins ? answer.side : Opponent(answer.side);
    out << SideName(answer.side) << " to move: " << SideName(winner) << " wins\n";
    if (answer.moves.empty()) return;
    out << (answer.moves.size() == 1 ? "winning move:" : "winning moves:");
    for (const int cell : answer.moves) out << ' ' << (answer.side == Side::Computer ? 'h' : 'v') << cell;
    out << '\n';
}

}  // namespace

int RunSolve(const Options& options, CommandIo& io) { return RunSolveWith(options, io, {}); }

int RunSolveWith(const Options& options, CommandIo& io, const ProofDriver& driver) {
    EngineSession session(options.rows, options.cols, options.level);
    PlaceMoves(session.board(), options.moves);
    const std::unique_ptr<proof::JournalFile> journal = OpenJournal(options, io.err);
    const std::vector<proof::Settled> seeds = journal ? journal->Contents().entries : std::vector<proof::Settled>{};

    const bool onTerminal = &io.err == &std::cerr && ::isatty(STDERR_FILENO) == 1;
    ProofProgress progress(io.err, options.progress || onTerminal);
    proof::LocalProofOptions local;
    local.tableBytes = static_cast<std::size_t>(options.memoryBytes);
    local.stop = InterruptFlag();
    const proof::ProofOptions proofOptions{kJobBudget,
                                           options.allMoves ? proof::MoveNaming::All : proof::MoveNaming::First};

    // Every answer is found before any is printed: a proof stopped by Ctrl+C prints
    // nothing of a verdict (its journal keeps what it settled).
    std::vector<SideAnswer> answers;
    std::uint64_t nodes = 0;
    proof::ProofCounts totals;
    for (const Side side : {Side::Computer, Side::Human}) {
        if (options.toMove == (side == Side::Computer ? ToMove::kHuman : ToMove::kComputer)) continue;
        proof::ProofManager manager(PositionOf(session.board()), side, proofOptions, seeds);
        bool done = false;
        try {
            const proof::ProofListener listener = [&](const std::vector<proof::Settled>& settled,
                                                      const proof::ProofCounts& counts) {
                if (journal && !settled.empty()) journal->Append(settled);
                progress.Show(counts, nodes);
            };
            done = driver ? driver(manager, listener) : proof::RunLocalProof(manager, local, listener);
        } catch (const proof::JournalError& error) {
            progress.Finish();
            throw std::runtime_error("journal " + options.journal + ": " + error.what());
        }
        progress.Finish();
        ThrowIfInterrupted();
        if (!done) throw std::runtime_error("the proof ended before it was done");
        std::vector<int> moves = manager.WinningMoves();
        std::sort(moves.begin(), moves.end());
        answers.push_back({side, manager.RootWins(), moves});
        const proof::ProofCounts counts = manager.Counts();
        nodes += counts.positions;
        totals.jobs += counts.jobs;
        totals.gaveUp += counts.gaveUp;
        totals.settled += counts.settled;
        totals.open += counts.open;
    }
    for (const SideAnswer& answer : answers) PrintAnswer(answer, io.out);
    if (options.stats) {
        io.err << "time: " << std::fixed << std::setprecision(3) << progress.Seconds() << " s, nodes: " << nodes
               << ", jobs: " << totals.jobs << " (" << totals.gaveUp << " gave up), tree: " << totals.settled
               << " settled, " << totals.open << " open\n";
    }
    return 0;
}

}  // namespace tileblock::cli
