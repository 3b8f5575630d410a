// The one table the worker ranks of a host share.
//
// Every worker rank on a host maps the same block of memory (an MPI shared-memory
// window) and keeps its solver's table there, so that what one rank solves is known
// to the others: a position's next try goes on from the last one wherever on the
// host it runs, and positions that two jobs have in common are searched once, as
// the threads of one solver share their table.
#pragma once

#include <mpi.h>

#include <cstddef>
#include <string>

namespace tileblock::mpi {

class HostTable {
public:
    // Collective over MPI_COMM_WORLD, every rank at the same point: rank 0 (which
    // solves nothing) with `worker` false. The host's first worker rank asks for
    // `bytes`. Where the system refuses the block, Memory() is null and Error() says why.
    HostTable(bool worker, std::size_t bytes);
    // Rank 0's part of the constructor's collective calls.
    static void StandAside();
    // Collective over the host's worker ranks; no solver may use the memory any more.
    ~HostTable();
    HostTable(const HostTable&) = delete;
    HostTable& operator=(const HostTable&) = delete;

    // The block, 64-byte aligned and zero the first time, or null.
    void* Memory() const { return memory_; }
    std::size_t Bytes() const { return bytes_; }
    const std::string& Error() const { return error_; }
    // Whether this is the host's first worker rank: the one to speak for the host.
    bool FirstOnHost() const { return hostRank_ == 0; }

private:
    MPI_Comm workers_ = MPI_COMM_NULL;  // every worker rank
    MPI_Comm host_ = MPI_COMM_NULL;     // the worker ranks of this host
    MPI_Win window_ = MPI_WIN_NULL;
    void* memory_ = nullptr;
    std::size_t bytes_ = 0;
    std::string error_;
    int hostRank_ = 0;
};

}  // namespace tileblock::mpi
