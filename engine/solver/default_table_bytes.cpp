// The table sizes that suit this machine.
#include <algorithm>
#include <bit>
#include <cstdint>
#include <limits>

#include "solver.h"

#if defined(__unix__) || defined(__APPLE__)
#include <unistd.h>
#endif

namespace solver {
namespace {

constexpr std::uint64_t kMiB = std::uint64_t{1} << 20;
constexpr std::uint64_t kFewest = 64 * kMiB;
constexpr std::uint64_t kMostShared = 256 * kMiB;
constexpr std::uint64_t kUnknown = 256 * kMiB;

// 0 when the system does not tell.
std::uint64_t PhysicalBytes() {
#if defined(_SC_PHYS_PAGES) && defined(_SC_PAGESIZE)
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageBytes = sysconf(_SC_PAGESIZE);
    // sysconf gives -1 on failure, which the cast would turn into a huge count; widening before
    // multiplying keeps a 32-bit long from overflowing.
    if (pages > 0 && pageBytes > 0) return static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(pageBytes);
#endif
    return 0;
}

// The share of the memory, as a power of two, from kFewest to `most`.
std::size_t ShareOfMemory(std::uint64_t divisor, std::uint64_t most) {
    const std::uint64_t physical = PhysicalBytes();
    if (physical == 0) return static_cast<std::size_t>(kUnknown);
    const std::uint64_t share = std::clamp<std::uint64_t>(physical / divisor, kFewest, most);
    return static_cast<std::size_t>(std::bit_floor(share));
}

}  // namespace

std::size_t DefaultTableBytes() { return ShareOfMemory(4, std::numeric_limits<std::size_t>::max()); }

std::size_t DefaultSharedTableBytes() { return ShareOfMemory(8, kMostShared); }

}  // namespace solver
