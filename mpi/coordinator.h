// Rank 0's side of a distributed proof: the manager's jobs handed to the worker
// ranks, their results reported back, moot jobs called back.
#pragma once

#include <atomic>

#include "local_proof.h"
#include "proof_manager.h"

namespace tileblock::mpi {

// Runs `manager`'s jobs on ranks 1 .. workers until it is done, then calls back
// the jobs still running and reports their results, so that every result a rank
// sent reaches `listener` (on this thread) and the ranks are free for the next
// proof. Returns true then. When `*stop` turns true it returns false at once,
// without waiting for any rank: the run is ending, perhaps because a rank died.
// Throws WireError on a message no worker sends.
bool RunDistributedProof(proof::ProofManager& manager, int workers, const std::atomic<bool>* stop,
                         const proof::ProofListener& listener);

// Tells ranks 1 .. workers to end with `status` (0 .. 255).
void StopWorkers(int workers, int status);

}  // namespace tileblock::mpi
