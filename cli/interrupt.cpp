#include "interrupt.h"

#include <signal.h>

namespace tileblock::cli {
namespace {

// Lock-free, so the handler may set it.
std::atomic<bool> interrupted{false};
static_assert(std::atomic<bool>::is_always_lock_free);

extern "C" void OnInterrupt(int) { interrupted.store(true); }

}  // namespace

void CatchInterrupts() {
    struct sigaction action = {};
    action.sa_handler = OnInterrupt;
    sigemptyset(&action.sa_mask);
    // No restart: a read from the terminal returns at once. The handler is
    // used once; the next Ctrl+C ends the program the usual way, should a
    // step not watch the flag.
    action.sa_flags = SA_RESETHAND;
    sigaction(SIGINT, &action, nullptr);
}

const std::atomic<bool>* InterruptFlag() { return &interrupted; }

void RaiseInterrupt() { interrupted.store(true); }

void ClearInterrupt() { interrupted.store(false); }

void ThrowIfInterrupted() {
    if (interrupted.load()) throw Interrupted();
}

}  // namespace tileblock::cli
