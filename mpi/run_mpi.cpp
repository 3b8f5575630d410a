#include "run_mpi.h"

#include <mpi.h>

#include <cstdlib>
#include <iostream>
#include <memory>
#include <new>
#include <ostream>

#include "coordinator.h"
#include "distributed_solve.h"
#include "interrupt.h"
#include "mpi_options.h"
#include "ranks.h"
#include "termination.h"
#include "usage_error.h"
#include "worker.h"

namespace tileblock::mpi {
namespace {

constexpr const char* kProgram = "tileblock-mpi";
// The verdict that lets the ranks go on; any other is every rank's exit status.
constexpr int kGo = -1;

int ShareVerdict(int verdict) {
    MPI_Bcast(&verdict, 1, MPI_INT, 0, MPI_COMM_WORLD);
    return verdict;
}

// A fault past the start: the other ranks may be waiting on this one, so the
// whole run ends here.
[[noreturn]] void AbortRun(std::ostream& err, const std::string& line) {
    err << kProgram << ": " << line << '\n';
    err.flush();
    MPI_Abort(MPI_COMM_WORLD, 1);
    std::abort();
}

const cli::Command& SolveCommand() {
    for (const cli::Command& command : cli::Commands()) {
        if (command.name == "solve") return command;
    }
    std::abort();
}

// Rank 0's checks before any search: the verdict, and the solve to run on kGo.
int Prepare(const std::vector<std::string>& args, int workers, std::unique_ptr<DistributedSolve>& solve,
            std::ostream& out, std::ostream& err) {
    try {
        const MpiOptions options = TakeMpiOptions(args);
        const std::vector<std::string>& rest = options.rest;
        if (rest.empty() || rest[0] == "--help" || rest[0] == "-h" || rest[0] == "help") {
            out << MpiUsageText();
            return 0;
        }
        if (rest[0] != "solve") {
            throw cli::UsageError("unknown command " + cli::Quoted(rest[0]) + ": the one command is solve (see " +
                                  kProgram + " --help)");
        }
        const cli::Options parsed = cli::ParseOptions({rest.begin() + 1, rest.end()}, SolveCommand().options, "solve");
        if (parsed.help) {
            out << MpiUsageText();
            return 0;
        }
        if (workers < 1) {
            throw cli::UsageError(
                "needs at least two ranks (mpirun -np 2 or more): rank 0 keeps the proof, the "
                "others solve");
        }
        solve = std::make_unique<DistributedSolve>(parsed);
        return kGo;
    } catch (const cli::UsageError& error) {
        err << kProgram << ": " << error.what() << '\n';
        return 2;
    } catch (const std::bad_alloc&) {
        err << kProgram << ": out of memory\n";
        return 1;
    } catch (const std::exception& error) {
        err << kProgram << ": " << cli::Quoted(error.what()) << '\n';
        return 1;
    }
}

int RunRankZero(const std::vector<std::string>& args, int workers, std::ostream& out, std::ostream& err) {
    std::unique_ptr<DistributedSolve> solve;
    const int verdict = ShareVerdict(Prepare(args, workers, solve, out, err));
    if (verdict != kGo) return verdict;
    cli::CommandIo io{std::cin, out, err};
    int status = 0;
    try {
        status = solve->Run(workers, io);
    } catch (const cli::Interrupted&) {
        // Ended from outside: mpirun is taking the other ranks down (one of them may
        // have died), so none is waited for. Nothing the proof settled is lost.
        out.flush();
        err << kProgram << ": stopped before the end: a rank ended or the run was interrupted\n";
        err.flush();
        std::_Exit(cli::kInterruptedStatus);
    } catch (const std::bad_alloc&) {
        AbortRun(err, "out of memory");
    } catch (const std::exception& error) {
        AbortRun(err, cli::Quoted(error.what()));
    }
    StopWorkers(workers);
    out.flush();
    return status;
}

int RunWorkerRank(const std::vector<std::string>& args, int defaultThreads, std::ostream& err) {
    int threads = defaultThreads;
    try {
        const MpiOptions options = TakeMpiOptions(args);
        if (options.threads != 0) threads = options.threads;
    } catch (const cli::UsageError&) {
        // Rank 0 read the same arguments and reports the fault.
    }
    const int verdict = ShareVerdict(kGo);
    if (verdict != kGo) return verdict;
    try {
        RunWorker(std::size_t{256} << 20, threads);
    } catch (const std::bad_alloc&) {
        AbortRun(err, "rank " + std::to_string(WorldRank()) + ": out of memory");
    } catch (const std::exception& error) {
        AbortRun(err, "rank " + std::to_string(WorldRank()) + ": " + cli::Quoted(error.what()));
    }
    return 0;
}

}  // namespace

int RunMpi(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    int rank = 0;
    int size = 0;
    MPI_Comm_rank(MPI_COMM_WORLD, &rank);
    MPI_Comm_size(MPI_COMM_WORLD, &size);
    if (rank == 0) CatchTermination();
    const int defaultThreads = DefaultThreads();
    if (rank != 0) return RunWorkerRank(args, defaultThreads, err);
    return RunRankZero(args, size - 1, out, err);
}

}  // namespace tileblock::mpi
