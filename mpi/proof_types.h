// The proof's jobs and results as the ranks exchange them.
#pragma once

#include <cstdint>

#include "side.h"
#include "solver.h"

namespace tileblock::mpi::proof {

struct Job {
    std::uint64_t id = 0;
    solver::Position position;
    Side toMove = Side::Computer;
    std::uint64_t budget = 0;  // positions the solver may search before it gives up
};

enum class JobOutcome { ToMoveWins, ToMoveLoses, GaveUp };

struct JobResult {
    std::uint64_t id = 0;
    JobOutcome outcome = JobOutcome::GaveUp;
    std::uint64_t positions = 0;
    double seconds = 0;
};

}  // namespace tileblock::mpi::proof
