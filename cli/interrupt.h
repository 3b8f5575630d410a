// Ctrl+C during a command: the search under way gives up within moments and
// the program ends with one line on standard error and status 130, instead of
// being killed in the middle of its output. A second Ctrl+C kills it at once.
#pragma once

#include <atomic>
#include <stdexcept>

namespace tileblock::cli {

// Exit status after an interruption, as a shell reports a process ended by SIGINT.
inline constexpr int kInterruptedStatus = 130;

// Thrown by a command that notices the interruption; RunCli reports it.
class Interrupted : public std::runtime_error {
public:
    Interrupted() : std::runtime_error("interrupted") {}
};

// Installs the SIGINT handler that raises the flag. Called once by main.
void CatchInterrupts();

// The flag the searches watch; true once Ctrl+C was pressed.
const std::atomic<bool>* InterruptFlag();

// What the handler does, for tests; and lowering the flag again between runs.
void RaiseInterrupt();
void ClearInterrupt();

// Throws Interrupted if the flag is up.
void ThrowIfInterrupted();

}  // namespace tileblock::cli
