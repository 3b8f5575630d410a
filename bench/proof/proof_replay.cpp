// proof_replay: how a proof recorded in a journal would run on many workers.
//
//   proof_replay JOURNAL [--workers 1,8,64,512] [--budget N] [--to-move computer|human] [--penalty N]
//   proof_replay --record JOURNAL RxC computer|human BUDGET
//
// The second form proves the empty board on one thread with jobs of BUDGET
// positions and journals it, for a model of a proof at a smaller scale: what
// matters for the workers is the number of jobs in a proof, and a small board
// with small jobs has as many as a large board with large ones.
//
// Drives the real ProofManager against a simulated clock: it hands out its jobs
// in its own order to N simulated workers, each job taking as long as the
// journal says its position took (its positions searched; the clock counts
// positions, so the table does not depend on the machine's speed or load), with
// the outcome the journal recorded. A position is tried with growing budgets
// before it is opened: a job whose budget is below what the position's settling
// job searched gives up at its budget. Moot jobs are called back as the manager
// names them and cost what they ran until then.
//
// A job on a position the journal does not hold is one the recorded run never
// needed: more workers than the recorded run had go ahead of the proof. Such a
// job is charged its whole budget and gives up, as the largest job would, and its
// children are handled the same way; it is the model's price for going ahead.
//
// Prints, for each number of workers, the simulated time (in positions, and in
// hours at the journal's own rate of positions per second), the speed-up over
// one worker, the efficiency and how much of the work was spent ahead of the
// proof or called back.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "journal.h"
#include "local_proof.h"
#include "position_key.h"
#include "proof_manager.h"
#include "proof_position.h"

namespace {

struct Recorded {
    proof::JobOutcome outcome = proof::JobOutcome::GaveUp;
    std::uint64_t positions = 0;
};

// The jobs the journal recorded, by canonical key and side to move.
using Record = std::map<std::pair<std::string, proof::Side>, Recorded>;

struct Proof {
    solver::Position root;
    std::vector<proof::Side> sides;
    Record record;
    double positionsPerSecond = 0;
};

[[noreturn]] void Fail(const std::string& why) {
    std::cerr << "proof_replay: " << why << '\n';
    std::exit(2);
}

proof::Side SideNamed(const std::string& name) {
    if (name == "computer") return proof::Side::Computer;
    if (name == "human") return proof::Side::Human;
    Fail("bad side \"" + name + "\"");
}

// "tileblock-journal 1 size RxC moves LIST to-move SIDE"
void ReadHeader(const std::string& header, Proof& proof) {
    std::istringstream fields(header);
    std::string magic, version, sizeWord, size, movesWord, moves, toMoveWord, toMove;
    fields >> magic >> version >> sizeWord >> size >> movesWord >> moves >> toMoveWord >> toMove;
    int rows = 0;
    int cols = 0;
    if (magic != "tileblock-journal" || std::sscanf(size.c_str(), "%dx%d", &rows, &cols) != 2 || rows < 1 || cols < 1) {
        Fail("not a journal's first line: " + header);
    }
    proof.root = solver::Position{rows, cols, std::vector<std::uint8_t>(static_cast<std::size_t>(rows * cols), 0)};
    if (moves != "-") {
        std::istringstream list(moves);
        for (std::string move; std::getline(list, move, ',');) {
            const proof::Side side = move[0] == 'h' ? proof::Side::Computer : proof::Side::Human;
            proof.root = proof::AfterMove(proof.root, side, std::stoi(move.substr(1)));
        }
    }
    if (toMove == "both") {
        proof.sides = {proof::Side::Computer, proof::Side::Human};
    } else {
        proof.sides = {SideNamed(toMove)};
    }
}

Proof ReadProof(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) Fail("cannot read " + path);
    std::ostringstream text;
    text << in.rdbuf();
    const proof::JournalContents contents = proof::ParseJournal(text.str());
    Proof proof;
    ReadHeader(contents.header, proof);
    double positions = 0;
    double seconds = 0;
    for (const proof::Settled& entry : contents.entries) {
        if (entry.positions == 0) continue;  // settled by its children, not by a job
        // A settling job's line counts over the lines of the tries that gave up before it.
        Recorded& recorded = proof.record[{entry.key, entry.toMove}];
        if (recorded.outcome == proof::JobOutcome::GaveUp) recorded = Recorded{entry.outcome, entry.positions};
        positions += static_cast<double>(entry.positions);
        seconds += entry.seconds;
    }
    proof.positionsPerSecond = seconds > 0 ? positions / seconds : 0;
    return proof;
}

struct Running {
    proof::Job job;
    std::uint64_t start = 0;
    std::uint64_t end = 0;
    proof::JobOutcome outcome = proof::JobOutcome::GaveUp;
    bool recorded = false;
};

struct Replay {
    std::uint64_t makespan = 0;    // simulated time, in positions
    std::uint64_t work = 0;        // positions spent by every job
    std::uint64_t ahead = 0;       // ... on positions the recorded run never needed
    std::uint64_t calledBack = 0;  // ... by jobs called back
    std::uint64_t jobs = 0;
    bool done = false;
};

Replay Simulate(const Proof& proof, proof::Side side, int workers, const proof::ProofOptions& options,
                std::uint64_t timeLimit) {
    proof::ProofManager manager(proof.root, side, options);
    std::vector<std::optional<Running>> slots(static_cast<std::size_t>(workers));
    Replay replay;
    std::uint64_t now = 0;
    auto finish = [&](Running& running, std::uint64_t at, proof::JobOutcome outcome) {
        const std::uint64_t spent = at - running.start;
        replay.work += spent;
        if (!running.recorded) replay.ahead += spent;
        manager.Report(proof::JobResult{running.job.id, outcome, spent, 0.0});
    };
    for (;;) {
        for (auto& slot : slots) {
            if (slot || manager.Done()) continue;
            std::optional<proof::Job> job = manager.NextJob();
            if (!job) break;
            Running running{*job, now, now + job->budget, proof::JobOutcome::GaveUp, false};
            const auto found = proof.record.find({proof::CanonicalKey(job->position), job->toMove});
            if (found != proof.record.end()) {
                running.recorded = true;
                const Recorded& recorded = found->second;
                if (recorded.outcome != proof::JobOutcome::GaveUp && recorded.positions <= job->budget) {
                    running.outcome = recorded.outcome;
                    running.end = now + recorded.positions;
                }
            }
            slot = running;
            ++replay.jobs;
        }
        if (manager.Done()) break;
        auto next = std::min_element(slots.begin(), slots.end(), [](const auto& a, const auto& b) {
            if (!a) return false;
            if (!b) return true;
            return a->end < b->end;
        });
        if (next == slots.end() || !*next) Fail("the manager has no job to run and is not done");
        now = (*next)->end;
        if (now > timeLimit) return replay;  // the model went astray: reported as such
        finish(**next, now, (*next)->outcome);
        next->reset();
        for (const std::uint64_t moot : manager.TakeMootJobs()) {
            for (auto& slot : slots) {
                if (slot && slot->job.id == moot) {
                    replay.calledBack += now - slot->start;
                    finish(*slot, now, proof::JobOutcome::GaveUp);
                    slot.reset();
                }
            }
        }
    }
    // The jobs still running when the proof is done are called back at once.
    for (auto& slot : slots) {
        if (!slot) continue;
        replay.calledBack += now - slot->start;
        replay.work += now - slot->start;
        if (!slot->recorded) replay.ahead += now - slot->start;
    }
    replay.makespan = now;
    replay.done = true;
    return replay;
}

std::vector<int> ParseWorkers(const std::string& text) {
    std::vector<int> workers;
    std::istringstream list(text);
    for (std::string item; std::getline(list, item, ',');) workers.push_back(std::max(1, std::stoi(item)));
    return workers;
}

int RecordProof(const std::string& path, const std::string& size, const std::string& toMove, std::uint64_t budget) {
    int rows = 0;
    int cols = 0;
    if (std::sscanf(size.c_str(), "%dx%d", &rows, &cols) != 2 || rows < 1 || cols < 1) Fail("bad size " + size);
    const proof::Side side = SideNamed(toMove);
    proof::JournalFile journal(path, proof::FormatHeader(rows, cols, "", toMove));
    const solver::Position root{rows, cols, std::vector<std::uint8_t>(static_cast<std::size_t>(rows * cols), 0)};
    proof::ProofManager manager(root, side, proof::ProofOptions{budget, proof::MoveNaming::First},
                                journal.Contents().entries);
    proof::LocalProofOptions local;
    local.threadsPerWorker = 1;
    proof::RunLocalProof(manager, local, [&](const std::vector<proof::Settled>& settled, const proof::ProofCounts&) {
        if (!settled.empty()) journal.Append(settled);
    });
    std::printf("%s to move: %s\n", toMove.c_str(), manager.RootWins() ? "wins" : "loses");
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 6 && std::string(argv[1]) == "--record")
        return RecordProof(argv[2], argv[3], argv[4], std::stoull(argv[5]));
    if (argc < 2)
        Fail(
            "usage: proof_replay JOURNAL [--workers 1,8,64,512] [--budget N] [--to-move SIDE] [--penalty N] "
            "[--tries N]");
    Proof proof = ReadProof(argv[1]);
    std::vector<int> workerCounts = {1, 8, 64, 512};
    // The manager's choices as in the recorded run: `--penalty` is its weight on a
    // move's place in its parent's order (ProofOptions::siblingPenalty; 0 for
    // journals written before it had one), `--tries` the jobs a position gets before
    // it is opened (ProofOptions::attempts). The model does not open running jobs'
    // positions for idle workers (ProofOptions::splitRunning): the jobs on their
    // children are ones the recorded run never ran, whose sizes it cannot know.
    proof::ProofOptions options{proof::ProofOptions{}.budget, proof::MoveNaming::First};
    for (int i = 2; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        if (option == "--workers") {
            workerCounts = ParseWorkers(argv[i + 1]);
        } else if (option == "--budget") {
            options.budget = std::stoull(argv[i + 1]);
        } else if (option == "--penalty") {
            options.siblingPenalty = std::stoull(argv[i + 1]);
        } else if (option == "--tries") {
            options.attempts = std::stoi(argv[i + 1]);
        } else if (option == "--to-move") {
            proof.sides = {SideNamed(argv[i + 1])};
        } else {
            Fail("unknown option " + option);
        }
    }
    if (std::find(workerCounts.begin(), workerCounts.end(), 1) == workerCounts.end()) {
        workerCounts.insert(workerCounts.begin(), 1);
    }

    std::printf("journal %s: %zu jobs recorded, %.0f positions per second\n", argv[1], proof.record.size(),
                proof.positionsPerSecond);
    std::printf("%8s %16s %10s %9s %11s %8s %9s %11s\n", "workers", "time (pos.)", "hours", "speed-up", "efficiency",
                "jobs", "ahead", "called back");
    std::uint64_t serial = 0;
    for (const int workers : workerCounts) {
        Replay total;
        total.done = true;
        for (const proof::Side side : proof.sides) {
            // Past 20 times the one worker's time a replay is stopped as astray.
            const std::uint64_t limit = serial == 0 ? UINT64_MAX : serial * 20;
            const Replay replay = Simulate(proof, side, workers, options, limit);
            total.makespan += replay.makespan;
            total.work += replay.work;
            total.ahead += replay.ahead;
            total.calledBack += replay.calledBack;
            total.jobs += replay.jobs;
            total.done = total.done && replay.done;
        }
        if (workers == 1) serial = total.makespan;
        if (!total.done) {
            std::printf("%8d  did not finish within 20 times one worker's time\n", workers);
            continue;
        }
        const double speedUp =
            static_cast<double>(serial) / static_cast<double>(std::max<std::uint64_t>(1, total.makespan));
        const double hours =
            proof.positionsPerSecond > 0 ? static_cast<double>(total.makespan) / proof.positionsPerSecond / 3600 : 0;
        std::printf(
            "%8d %16llu %10.3f %9.2f %10.1f%% %8llu %8.1f%% %10.1f%%\n", workers,
            static_cast<unsigned long long>(total.makespan), hours, speedUp, 100 * speedUp / workers,
            static_cast<unsigned long long>(total.jobs),
            100.0 * static_cast<double>(total.ahead) / static_cast<double>(std::max<std::uint64_t>(1, total.work)),
            100.0 * static_cast<double>(total.calledBack) /
                static_cast<double>(std::max<std::uint64_t>(1, total.work)));
    }
    return 0;
}
