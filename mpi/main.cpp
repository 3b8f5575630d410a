// tileblock-mpi: `tileblock-cli solve` with the proof spread over the ranks of an
// MPI run. Started by mpirun; rank 0 keeps the proof and its journal, every other
// rank runs a solver on the positions it is sent.
#include <mpi.h>

#include <iostream>
#include <string>
#include <vector>

#include "run_mpi.h"

int main(int argc, char** argv) {
    std::ios::sync_with_stdio(false);
    // Only the main thread of a rank calls MPI; a worker's solver threads never do.
    int provided = 0;
    MPI_Init_thread(&argc, &argv, MPI_THREAD_FUNNELED, &provided);
    const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + (argc > 0 ? argc : 0));
    const int status = tileblock::mpi::RunMpi(args, std::cout, std::cerr);
    MPI_Finalize();
    return status;
}
