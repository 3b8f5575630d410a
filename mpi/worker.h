// A worker rank: takes jobs from rank 0, runs them and sends back their results
// until rank 0 says stop.
#pragma once

#include <cstddef>

namespace tileblock::mpi {

// Runs jobs on one solver of `tableBytes` with `threads` threads until the stop
// message, and returns the exit status it carries. Throws WireError on a message
// rank 0 never sends. `sharedTable` (may be null): the memory of the table, shared
// with the host's other workers.
int RunWorker(std::size_t tableBytes, int threads, void* sharedTable);

}  // namespace tileblock::mpi
