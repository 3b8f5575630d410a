#include "ranks.h"

#include <mpi.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <thread>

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
    MPI_Allreduce(&worldRank, &lowestRank, 1, MPI_INT, MPI_MIN, host);
    MPI_Comm_free(&host);
    return std::max(1, ranksHere - (lowestRank == 0 ? 1 : 0));
}

std::size_t TableShare(int workers) {
    constexpr std::uint64_t kLeast = std::uint64_t{64} << 20;
    constexpr std::uint64_t kMost = std::uint64_t{256} << 20;
    const long pages = ::sysconf(_SC_PHYS_PAGES);
    const long pageBytes = ::sysconf(_SC_PAGESIZE);
    if (pages <= 0 || pageBytes <= 0) return std::size_t{256} << 20;
    const std::uint64_t memory = static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(pageBytes);
    const std::uint64_t share =
        std::clamp<std::uint64_t>(memory / 8 / static_cast<std::uint64_t>(workers), kLeast, kMost);
    return static_cast<std::size_t>(std::bit_floor(share));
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
    return HostShare{std::max(1, cores / workers), TableShare(workers)};
}

}  // namespace tileblock::mpi
