// The table of commands. A command is one function in its own file under
// commands/ plus one entry in Commands(); option parsing, board setup and the
// usage text come from the table.
#pragma once

#include <functional>
#include <iosfwd>
#include <string_view>
#include <vector>

#include "local_proof.h"
#include "options.h"

namespace tileblock::cli {

struct CommandIo {
    std::istream& in;
    std::ostream& out;
    std::ostream& err;
};

// Runs a command whose options have been parsed. Returns the exit status. May
// throw UsageError only before it has written anything.
using CommandFn = int (*)(const Options& options, CommandIo& io);

struct Command {
    std::string_view name;
    unsigned options;          // OptionBits the command accepts
    std::string_view summary;  // what it does, for the usage text
    CommandFn run;
};

const std::vector<Command>& Commands();

int RunTurn(const Options& options, CommandIo& io);
int RunHint(const Options& options, CommandIo& io);
int RunPlay(const Options& options, CommandIo& io);
int RunSolve(const Options& options, CommandIo& io);

// Runs one proof's jobs until the manager is done (true) or the run is stopped
// (false), telling `listener` of every result. solve runs them on this machine's
// threads; another driver may run them elsewhere.
using ProofDriver = std::function<bool(proof::ProofManager& manager, const proof::ProofListener& listener)>;
// solve with its proofs' jobs run by `driver` (empty: on this machine's threads).
int RunSolveWith(const Options& options, CommandIo& io, const ProofDriver& driver);

}  // namespace tileblock::cli
