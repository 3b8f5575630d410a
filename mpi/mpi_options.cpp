#include "mpi_options.h"

#include <cstdint>

#include "options.h"
#include "usage_error.h"

namespace tileblock::mpi {
namespace {

constexpr std::string_view kThreads = "--threads";

int ParseThreads(std::string_view text) {
    std::uint64_t value = 0;
    // The range is checked on the 64-bit value, before the cast: 4294967297 is refused, where a
    // cast to a 32-bit int would make it 1. Zero is refused because MpiOptions uses it for no
    // count given.
    if (ReadDigits(text, value) != Digits::kOk || value < 1 || value > kMaxThreads) {
        throw cli::UsageError("--threads must be a whole number from 1 to " + std::to_string(kMaxThreads) +
                              ", e.g. 2; got " + Quoted(text));
    }
    return static_cast<int>(value);
}

}  // namespace

MpiOptions TakeMpiOptions(const std::vector<std::string>& args) {
    MpiOptions options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == kThreads) {
            if (i + 1 == args.size()) throw cli::UsageError("option \"--threads\" needs a value (N)");
            // Stepping i here keeps the value out of rest: "--threads 4 --stats" leaves only
            // "--stats".
            options.threads = ParseThreads(args[++i]);
        } else if (arg.starts_with(std::string(kThreads) + "=")) {
            options.threads = ParseThreads(std::string_view(arg).substr(kThreads.size() + 1));
        } else {
            options.rest.push_back(arg);
        }
    }
    return options;
}

std::string MpiUsageText() {
    return "Usage:\n"
           "  mpirun -np N tileblock-mpi solve [options of tileblock-cli solve] [--threads N]\n"
           "  tileblock-mpi --help\n"
           "\n"
           "Proves who wins a position as tileblock-cli solve does, with the work spread over\n"
           "the ranks of an MPI run (at least two): rank 0 keeps the proof's top and its\n"
           "journal and hands positions to the other ranks, each of which runs a solver.\n"
           "The options and the output are those of tileblock-cli solve (see\n"
           "tileblock-cli --help), but for --threads, which counts for each rank here:\n"
           "  --threads N\n"
           "      solver threads of every rank but rank 0 (default: a host's cores divided\n"
           "      by the ranks on it that solve, at least 1)\n"
           "The ranks of a host that solve share one table, of --memory SIZE (default:\n"
           "an eighth of the host's memory, from 64M to 256M), in shared memory.\n"
           "\n"
           "Bad input prints one line on standard error and exits with status 2.\n";
}

}  // namespace tileblock::mpi
