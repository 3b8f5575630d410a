// Rank 0's end from outside: mpirun ends every rank with SIGTERM when one of them
// dies or when it is itself interrupted.
#pragma once

namespace tileblock::mpi {

// SIGINT and SIGTERM raise the command line's interrupt flag (interrupt.h), which
// the proof watches; a second one ends the process at once.
void CatchTermination();

}  // namespace tileblock::mpi
