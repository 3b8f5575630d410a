// The positions the threads of one call are searching right now.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>

namespace solver::detail {

// Positions that some thread is searching right now, so that another thread
// searches a different move first and comes back to this one later, by when the
// table usually knows it. Only a hint: a clash of two positions on one slot just
// loses the hint.
class BusyTable {
public:
    BusyTable() {
        for (auto& s : slots_) s.store(0, std::memory_order_relaxed);
    }
    bool Busy(std::uint64_t h) const { return slots_[h & kMask].load(std::memory_order_relaxed) == h; }
    bool Enter(std::uint64_t h) {
        std::uint64_t expected = 0;
        return slots_[h & kMask].compare_exchange_strong(expected, h, std::memory_order_relaxed);
    }
    void Leave(std::uint64_t h) {
        std::uint64_t expected = h;
        slots_[h & kMask].compare_exchange_strong(expected, 0, std::memory_order_relaxed);
    }

private:
    static constexpr std::uint64_t kMask = 4095;
    std::array<std::atomic<std::uint64_t>, kMask + 1> slots_;
};

}  // namespace solver::detail
