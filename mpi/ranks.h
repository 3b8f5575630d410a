// Where each rank of a tileblock-mpi run is on its host, and what that gives it.
#pragma once

namespace tileblock::mpi {

// The solver threads a worker rank takes when none are asked for: its host's
// cores shared out evenly among the worker ranks on that host (rank 0 sleeps
// between messages and is not counted), at least one. Every rank must call it:
// the ranks of each host work it out together.
int DefaultThreads();

// This rank's number in the whole run.
int WorldRank();

}  // namespace tileblock::mpi
