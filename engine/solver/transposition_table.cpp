#include "transposition_table.h"

#include <atomic>
#include <bit>
#include <cstdlib>
#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace solver::detail {
namespace {

constexpr std::uint64_t kMetaMask = (std::uint64_t{1} << 48) - 1;
constexpr int kWorkShift = 48;
constexpr std::uint64_t kWorkMask = 63;
constexpr std::uint64_t kWinBit = std::uint64_t{1} << 62;
constexpr std::uint64_t kValidBit = std::uint64_t{1} << 63;

std::uint64_t Mix(std::uint64_t x) {
    x ^= x >> 33;
    x *= 0xff51afd7ed558ccdULL;
    x ^= x >> 33;
    x *= 0xc4ceb9fe1a85ec53ULL;
    x ^= x >> 33;
    return x;
}

std::uint64_t Load(std::uint64_t& word, std::memory_order order = std::memory_order_relaxed) {
    return std::atomic_ref<std::uint64_t>(word).load(order);
}

void Put(std::uint64_t& word, std::uint64_t value, std::memory_order order = std::memory_order_relaxed) {
    std::atomic_ref<std::uint64_t>(word).store(value, order);
}

bool Matches(std::uint64_t low, std::uint64_t high, std::uint64_t data, const TableKey& key) {
    return (data & kValidBit) != 0 && (data & kMetaMask) == key.meta && low == key.low && high == key.high;
}

}  // namespace

TranspositionTable::TranspositionTable(std::size_t bytes) {
    std::size_t count = bytes / sizeof(Bucket);
    if (count == 0) count = 1;
    bucketCount_ = std::size_t{1} << (std::bit_width(count) - 1);
}

TranspositionTable::~TranspositionTable() { Release(); }

void TranspositionTable::Prepare() {
    if (buckets_ != nullptr) return;
    const std::size_t bytes = bucketCount_ * sizeof(Bucket);
#if defined(__linux__)
    // Fresh anonymous pages are zero and cost nothing until touched. A search
    // touches pages all over the table, and a fault per 4 KiB page costs more than
    // the search itself on small boards: ask for 2 MiB pages (a hint the system may
    // ignore), which needs a block aligned to them.
    constexpr std::size_t kHuge = std::size_t{2} << 20;
    if (bytes >= kHuge) {
        const std::size_t mapped = bytes + kHuge;
        void* p = mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (p == MAP_FAILED) throw std::bad_alloc();
        const auto address = reinterpret_cast<std::uintptr_t>(p);
        const std::uintptr_t aligned = (address + kHuge - 1) & ~std::uintptr_t{kHuge - 1};
        madvise(reinterpret_cast<void*>(aligned), bytes, MADV_HUGEPAGE);
        mapped_ = p;
        mappedBytes_ = mapped;
        buckets_ = reinterpret_cast<Bucket*>(aligned);
        return;
    }
#endif
    // calloc hands out fresh zeroed pages for a large block without touching them.
    memory_ = std::calloc(bytes + 64, 1);
    if (memory_ == nullptr) throw std::bad_alloc();
    const auto address = reinterpret_cast<std::uintptr_t>(memory_);
    buckets_ = reinterpret_cast<Bucket*>((address + 63) & ~std::uintptr_t{63});
}

void TranspositionTable::Release() {
#if defined(__linux__)
    if (mapped_ != nullptr) munmap(mapped_, mappedBytes_);
#endif
    mapped_ = nullptr;
    mappedBytes_ = 0;
    std::free(memory_);
    memory_ = nullptr;
    buckets_ = nullptr;
}

void TranspositionTable::Clear() {
    activeMask_ = 0;
    Release();
}

TranspositionTable::Bucket* TranspositionTable::BucketFor(const TableKey& key) const {
    const std::uint64_t h = Mix(key.low ^ Mix(key.high ^ Mix(key.meta)));
    return &buckets_[h & activeMask_];
}

void TranspositionTable::UseAtLeast(std::size_t buckets) {
    const std::size_t wanted = std::min(std::bit_ceil(std::max<std::size_t>(buckets, 1)), bucketCount_);
    activeMask_ = std::max(activeMask_, wanted - 1);
}

bool TranspositionTable::Probe(const TableKey& key, bool& toMoveWins) {
    Bucket* b = BucketFor(key);
    const std::uint64_t before = Load(b->sequence, std::memory_order_acquire);
    if ((before & 1) != 0) return false;
    std::uint64_t words[2][3];
    for (int i = 0; i < 2; ++i) {
        for (int j = 0; j < 3; ++j) words[i][j] = Load(b->entry[i][j]);
    }
    std::atomic_thread_fence(std::memory_order_acquire);
    if (Load(b->sequence) != before) return false;
    for (int i = 0; i < 2; ++i) {
        if (Matches(words[i][0], words[i][1], words[i][2], key)) {
            toMoveWins = (words[i][2] & kWinBit) != 0;
            return true;
        }
    }
    return false;
}

void TranspositionTable::Store(const TableKey& key, bool toMoveWins, int work) {
    Bucket* b = BucketFor(key);
    std::uint64_t sequence = Load(b->sequence);
    if ((sequence & 1) != 0) return;
    if (!std::atomic_ref<std::uint64_t>(b->sequence)
             .compare_exchange_strong(sequence, sequence + 1, std::memory_order_acquire,
                                      std::memory_order_relaxed)) {
        return;  // another thread is writing this bucket: skip, a store is only a hint
    }
    std::atomic_thread_fence(std::memory_order_release);

    const std::uint64_t data = key.meta | (static_cast<std::uint64_t>(work) & kWorkMask) << kWorkShift |
                               (toMoveWins ? kWinBit : 0) | kValidBit;
    auto write = [&](int slot, std::uint64_t low, std::uint64_t high, std::uint64_t d) {
        Put(b->entry[slot][0], low);
        Put(b->entry[slot][1], high);
        Put(b->entry[slot][2], d);
    };
    const std::uint64_t first[3] = {Load(b->entry[0][0]), Load(b->entry[0][1]), Load(b->entry[0][2])};
    if (Matches(first[0], first[1], first[2], key)) {
        write(0, key.low, key.high, data);
    } else if (Matches(Load(b->entry[1][0]), Load(b->entry[1][1]), Load(b->entry[1][2]), key)) {
        write(1, key.low, key.high, data);
    } else if ((first[2] & kValidBit) == 0 ||
               static_cast<int>((first[2] >> kWorkShift) & kWorkMask) <= work) {
        // The new entry cost at least as much: it takes the kept slot and the old
        // one moves to the other.
        if ((first[2] & kValidBit) != 0) write(1, first[0], first[1], first[2]);
        write(0, key.low, key.high, data);
    } else {
        write(1, key.low, key.high, data);
    }
    Put(b->sequence, sequence + 2, std::memory_order_release);
}

}  // namespace solver::detail
