// Rank 0's `solve`: the command line's solve with its jobs run on the other ranks.
#pragma once

#include <memory>

#include "commands/command.h"

namespace tileblock::mpi {

class DistributedSolve {
public:
    // Checks everything the proof needs before any search (the moves, the journal).
    // Throws cli::UsageError on bad input.
    explicit DistributedSolve(const cli::Options& options);
    ~DistributedSolve();
    DistributedSolve(const DistributedSolve&) = delete;
    DistributedSolve& operator=(const DistributedSolve&) = delete;

    // Runs the proof on ranks 1 .. workers, prints as tileblock-cli solve does and
    // returns the status. Throws cli::Interrupted when stopped from outside.
    int Run(int workers, cli::CommandIo& io);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace tileblock::mpi
