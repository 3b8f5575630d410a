/*
 * Turns SIGINT and SIGTERM into the interrupt flag.
 */
#include "termination.h"

#include <signal.h>

#include "interrupt.h"

namespace tileblock::mpi {
namespace {

extern "C" void OnTermination(int) { cli::RaiseInterrupt(); }

}  // namespace

void CatchTermination() {
    struct sigaction action = {};
    action.sa_handler = OnTermination;
    sigemptyset(&action.sa_mask);
    // After one delivery the signal's default action is back, so repeating it kills the process.
    action.sa_flags = SA_RESETHAND;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

}  // namespace tileblock::mpi
