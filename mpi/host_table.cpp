#include "host_table.h"

#include <cstdint>
#include <cstring>

#include "ranks.h"

namespace tileblock::mpi {
namespace {

std::string ErrorText(int code) {
    char text[MPI_MAX_ERROR_STRING];
    int length = 0;
    MPI_Error_string(code, text, &length);
    return std::string(text, static_cast<std::size_t>(length));
}

}  // namespace

HostTable::HostTable(bool worker, std::size_t bytes) {
    const int rank = WorldRank();
    MPI_Comm_split(MPI_COMM_WORLD, worker ? 1 : MPI_UNDEFINED, rank, &workers_);
    if (!worker) return;
    MPI_Comm_split_type(workers_, MPI_COMM_TYPE_SHARED, rank, MPI_INFO_NULL, &host_);
    // A refusal (no shared memory of that size here) is this program's to report,
    // not a reason to take the run down.
    MPI_Comm_set_errhandler(host_, MPI_ERRORS_RETURN);
    MPI_Comm_rank(host_, &hostRank_);
    // One slack bucket, so that the block can start on a 64-byte line.
    const std::size_t asked = FirstOnHost() ? bytes + 64 : 0;
    void* base = nullptr;
    const int made = MPI_Win_allocate_shared(static_cast<MPI_Aint>(asked), 1, MPI_INFO_NULL, host_, &base, &window_);
    int allMade = 0;
    const int mine = made == MPI_SUCCESS ? 1 : 0;
    MPI_Allreduce(&mine, &allMade, 1, MPI_INT, MPI_MIN, host_);
    if (allMade == 0) {
        error_ = made == MPI_SUCCESS ? "another rank of this host could not map it" : ErrorText(made);
        if (made == MPI_SUCCESS) MPI_Win_free(&window_);
        window_ = MPI_WIN_NULL;
        return;
    }
    MPI_Aint size = 0;
    int unit = 0;
    MPI_Win_shared_query(window_, 0, &size, &unit, &base);
    const auto address = reinterpret_cast<std::uintptr_t>(base);
    memory_ = reinterpret_cast<void*>((address + 63) & ~std::uintptr_t{63});
    bytes_ = bytes;
    if (FirstOnHost()) std::memset(memory_, 0, bytes_);
    MPI_Barrier(host_);
}

void HostTable::StandAside() { const HostTable none(false, 0); }

HostTable::~HostTable() {
    if (window_ != MPI_WIN_NULL) MPI_Win_free(&window_);
    if (host_ != MPI_COMM_NULL) MPI_Comm_free(&host_);
    if (workers_ != MPI_COMM_NULL) MPI_Comm_free(&workers_);
}

}  // namespace tileblock::mpi
