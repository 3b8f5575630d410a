// The ranks' messages over MPI: byte buffers tagged with their kind (wire.h).
// Only the thread that initialised MPI calls these.
#pragma once

#include <optional>

#include "wire.h"

namespace tileblock::mpi {

struct Message {
    int source = 0;
    Tag tag = Tag::kStop;
    Bytes bytes;
};

// Sends `bytes` to `rank`. The messages are small: MPI sends them at once,
// without waiting for the other rank to receive.
void Send(int rank, Tag tag, const Bytes& bytes);

// The next message that has arrived from any rank, or nothing when none has.
// Never waits: MPI's blocking receive spins on a core while it waits, which on
// a machine whose cores the solvers use would take a core from them. Callers
// sleep between polls instead.
std::optional<Message> Poll();

}  // namespace tileblock::mpi
