#include "ranks.h"

#include <mpi.h>

#include <algorithm>
#include <thread>

namespace tileblock::mpi {

int WorldRank() {
    int rank = 0;
    MPI_Comm_rank(MPI_COMM_WORLD, &rank);
    return rank;
}

int DefaultThreads() {
    const int worldRank = WorldRank();
    MPI_Comm host;
    MPI_Comm_split_type(MPI_COMM_WORLD, MPI_COMM_TYPE_SHARED, 0, MPI_INFO_NULL, &host);
    int ranksHere = 0;
    MPI_Comm_size(host, &ranksHere);
    int lowestRank = 0;
    MPI_Allreduce(&worldRank, &lowestRank, 1, MPI_INT, MPI_MIN, host);
    MPI_Comm_free(&host);
    const int workersHere = std::max(1, ranksHere - (lowestRank == 0 ? 1 : 0));
    const int cores = std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
    return std::max(1, cores / workersHere);
}

}  // namespace tileblock::mpi
