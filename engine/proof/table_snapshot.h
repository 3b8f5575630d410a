// The solver's table kept beside a journal. The journal keeps what a proof settled;
// the table keeps what its unfinished jobs learnt, which a proof started again would
// otherwise search anew. Only exact results are ever in it, so a copy is right for
// any proof of any position, and an old one is merely less useful.
#pragma once

#include <string>

#include "solver.h"

namespace proof {

// Writes the table to `path` through a new file (`path` + ".new"), flushed to disk
// and renamed into place, so that a crash leaves the earlier copy or this one,
// whole. False with `error` set when the system refuses (the earlier copy stays).
bool SaveTableSnapshot(const solver::Solver& solver, const std::string& path, std::string& error);

// Removes the copy at `path` and any new one left half written beside it.
void RemoveTableSnapshot(const std::string& path);

// Takes the table back from `path`: false when there is none, or it is not a whole
// copy of a table of the solver's size (the table is then empty).
bool LoadTableSnapshot(solver::Solver& solver, const std::string& path);

}  // namespace proof
