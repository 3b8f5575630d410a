#include "run_mpi.h"

#include <mpi.h>

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <new>
#include <ostream>

#include "commands/command.h"
#include "coordinator.h"
#include "host_table.h"
#include "interrupt.h"
#include "mpi_options.h"
#include "ranks.h"
#include "run_cli.h"
#include "termination.h"
#include "usage_error.h"
#include "worker.h"

namespace tileblock::mpi {
namespace {

constexpr const char* kProgram = "tileblock-mpi";

const cli::Command& SolveCommand() {
    for (const cli::Command& command : cli::Commands()) {
        if (command.name == "solve") return command;
    }
    std::abort();
}

// The arguments as tileblock-cli solve reads them; throws cli::UsageError. Sets
// `help` instead when they ask for the usage text.
cli::Options ParseSolve(const std::vector<std::string>& args, bool& help) {
    help = args.empty() || args[0] == "--help" || args[0] == "-h" || args[0] == "help";
    if (help) return {};
    if (args[0] != "solve") {
        throw cli::UsageError("unknown command " + Quoted(args[0]) + ": the one command is solve (see " + kProgram +
                              " --help)");
    }
    cli::Options options = cli::ParseOptions({args.begin() + 1, args.end()}, SolveCommand().options, "solve");
    help = options.help;
    if (!help) cli::LoadGameOption(options);
    return options;
}

// Rank 0's whole command, reported as tileblock-cli reports its own: the status,
// after one line on `err` for anything that went wrong. Workers take jobs the
// whole time; the command hands them out only once every check has passed (the
// journal's among them), so an error comes before any search.
int RunCommand(const std::vector<std::string>& args, int workers, std::ostream& out, std::ostream& err) {
    try {
        bool help = false;
        const cli::Options options = ParseSolve(TakeMpiOptions(args).rest, help);
        if (help) {
            out << MpiUsageText();
            return 0;
        }
        if (workers < 1) {
            throw cli::UsageError(
                "needs at least two ranks (mpirun -np 2 or more): rank 0 keeps the proof, "
                "the others solve");
        }
        cli::CommandIo io{std::cin, out, err};
        const int status = cli::RunSolveWith(
            options, io, [workers](proof::ProofManager& manager, const proof::ProofListener& listener) {
                return RunDistributedProof(manager, workers, cli::InterruptFlag(), listener);
            });
        out.flush();
        return status;
    } catch (const cli::Interrupted&) {
        // Ended from outside: mpirun is taking the other ranks down (one of them may
        // have died), so none is waited for. The journal holds what was settled.
        out.flush();
        err << kProgram << ": stopped before the end: a rank ended or the run was interrupted\n";
        err.flush();
        std::_Exit(cli::kInterruptedStatus);
    } catch (...) {
        return cli::ReportFailure(kProgram, err);
    }
}

// A worker's solver: as asked, or the host's share (`share.tableBytes` being the
// one table the host's workers share).
void WorkerSettings(const std::vector<std::string>& args, HostShare& share) {
    share = ThisHostShare();
    try {
        const MpiOptions mpiOptions = TakeMpiOptions(args);
        if (mpiOptions.threads != 0) share.threads = mpiOptions.threads;
        bool help = false;
        const cli::Options options = ParseSolve(mpiOptions.rest, help);
        if (options.memoryBytes != 0) share.tableBytes = static_cast<std::size_t>(options.memoryBytes);
    } catch (const cli::UsageError&) {
        // Rank 0 read the same arguments: it reports the fault and stops this rank.
    }
}

int RunWorkerRank(const std::vector<std::string>& args, std::ostream& err) {
    HostShare share;
    WorkerSettings(args, share);
    const HostTable table(true, share.tableBytes);
    std::size_t tableBytes = share.tableBytes;
    if (table.Memory() == nullptr) {
        // Each worker keeps a table of its own, the host's memory divided among them.
        tableBytes = std::max<std::size_t>(share.tableBytes / static_cast<std::size_t>(share.workers), 1 << 20);
        if (table.FirstOnHost()) {
            err << kProgram << ": rank " << WorldRank()
                << ": warning: the solving ranks of its host cannot share one table (" << table.Error()
                << "); each keeps its own\n";
        }
    }
    try {
        return RunWorker(tableBytes, share.threads, table.Memory());
    } catch (const std::exception& error) {
        // Rank 0 may be waiting for this rank's result: the whole run ends.
        const std::string what = dynamic_cast<const std::bad_alloc*>(&error) ? "out of memory" : error.what();
        err << kProgram << ": rank " << WorldRank() << ": " << Quoted(what) << '\n';
        err.flush();
        MPI_Abort(MPI_COMM_WORLD, 1);
        return 1;
    }
}

}  // namespace

int RunMpi(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    const int rank = WorldRank();
    int size = 0;
    MPI_Comm_size(MPI_COMM_WORLD, &size);
    if (rank != 0) return RunWorkerRank(args, err);
    CatchTermination();
    // The workers work out their host's share and table; rank 0 takes part in the
    // calls that span every rank.
    ThisHostShare();
    HostTable::StandAside();
    const int status = RunCommand(args, size - 1, out, err);
    StopWorkers(size - 1, status);
    return status;
}

}  // namespace tileblock::mpi
