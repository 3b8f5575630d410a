// The options tileblock-mpi adds to those of `tileblock-cli solve`.
#pragma once

#include <string>
#include <vector>

namespace tileblock::mpi {

inline constexpr int kMaxThreads = 1024;

struct MpiOptions {
    // Each worker rank's solver threads; 0: the host's cores shared out among
    // the worker ranks on that host.
    int threads = 0;
    // The arguments left for the command line's parser.
    std::vector<std::string> rest;
};

// Takes "--threads N" and "--threads=N" (1 .. kMaxThreads; the last one given
// counts) out of `args`. Throws cli::UsageError on a bad value.
MpiOptions TakeMpiOptions(const std::vector<std::string>& args);

// The text printed for --help.
std::string MpiUsageText();

}  // namespace tileblock::mpi
