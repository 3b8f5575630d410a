// The whole of tileblock-mpi on one rank, between MPI's start and end.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace tileblock::mpi {

// Runs this rank's part: rank 0 checks the arguments (and the journal) and
// reports what is wrong once, then every rank learns the verdict from it, so a
// usage error ends every rank with status 2 before any search. Then rank 0 runs
// the proof and prints as `tileblock-cli solve` does, the others solve jobs.
// Returns the rank's exit status. A failure past the start (a rank's fault, a
// message no rank sends) prints one line and aborts the whole run.
int RunMpi(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace tileblock::mpi
