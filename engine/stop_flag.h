// The flag a caller sets to stop a long computation on another thread.
#pragma once

#include <atomic>

namespace tileblock {

// Whether `*stop` asks to stop; null never does. Relaxed: the flag carries no
// data with it, and the loops that poll it only need to see it soon.
inline bool StopRequested(const std::atomic<bool>* stop) {
    return stop != nullptr && stop->load(std::memory_order_relaxed);
}

}  // namespace tileblock
