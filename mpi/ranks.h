// Where each rank of a tileblock-mpi run is, and what its host gives it.
#pragma once

#include <cstddef>

namespace tileblock::mpi {

// This rank's number in the whole run.
int WorldRank();

// A worker rank's share of its host when the command asks for none: the ranks
// that solve on one host share its cores evenly and one table (rank 0 waits for
// messages and is not counted).
struct HostShare {
    int workers = 1;             // the ranks that solve on the host
    int threads = 1;             // the cores divided by them, at least 1
    std::size_t tableBytes = 0;  // the table they share, used whole from the start: an eighth
                                 // of the memory, as a power of two from 64 MiB to 256 MiB
};

// Every rank calls it once, at the same point: the ranks of a host count themselves.
HostShare ThisHostShare();

}  // namespace tileblock::mpi
