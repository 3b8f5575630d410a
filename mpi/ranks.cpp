#include "ranks.h"

#include <mpi.h>

#include <algorithm>
#include <thread>

#include "solver.h"

namespace tileblock::mpi {
namespace {

// The ranks that solve on this rank's host.
int WorkersOnThisHost() {
    const int worldRank = WorldRank();
    MPI_Comm host;
    MPI_Comm_split_type(MPI_COMM_WORLD, MPI_COMM_TYPE_SHARED, 0, MPI_INFO_NULL, &host);
    int ranksHere = 0;
    MPI_Comm_size(host, &ranksHere);
    int lowestRank = 0;
    // Ranks are renumbered within the host, so the lowest world rank tells whether rank 0 is here.
    MPI_Allreduce(&worldRank, &lowestRank, 1, MPI_INT, MPI_MIN, host);
    MPI_Comm_free(&host);
    return std::max(1, ranksHere - (lowestRank == 0 ? 1 : 0));
}

}  // namespace

int WorldRank() {
    int rank = 0;
    MPI_Comm_rank(MPI_COMM_WORLD, &rank);
    return rank;
}

HostShare ThisHostShare() {
    const int workers = WorkersOnThisHost();
    const int cores = std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
    return HostShare{workers, std::max(1, cores / workers), solver::DefaultSharedTableBytes()};
}

}  // namespace tileblock::mpi
