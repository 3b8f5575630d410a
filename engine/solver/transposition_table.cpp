#include "transposition_table.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cstdlib>
#include <new>
#include <stdexcept>

#include "bit_word.h"

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace solver::detail {
namespace {

// Entries in full: the board as two words and a data word.
constexpr std::uint64_t kMetaMask = (std::uint64_t{1} << 48) - 1;
constexpr int kWorkShift = 48;
constexpr std::uint64_t kWorkMask = 63;
constexpr std::uint64_t kWinBit = std::uint64_t{1} << 62;
constexpr std::uint64_t kValidBit = std::uint64_t{1} << 63;

// Packed entries, four in the seven words of a bucket, 111 bits each: the board's
// cells (bits 0-84), its shape's code (85-93), the side to move (94), the free
// moves plus 128 (95-102); then the work (103-108), the outcome (109) and a mark
// that the entry is in use (110). The last bit of the last word marks a bucket of
// packed entries; a bucket of entries in full leaves that word 0.
constexpr int kPackedCells = 85;
constexpr int kPackedWays = 4;
constexpr int kPackedBits = 111;
constexpr int kShapeShift = 85;
constexpr int kSideShift = 94;
constexpr int kReserveShift = 95;
constexpr int kIdentityBits = 103;
constexpr int kPackedWorkShift = 103;
constexpr int kPackedWinShift = 109;
constexpr int kPackedValidShift = 110;
constexpr std::uint64_t kPackedFlag = std::uint64_t{1} << 63;

// A code from 1 for every board shape of at most kPackedCells cells: the shapes
// with fewer rows come first, then by columns.
constexpr auto kShapeCodeBase = [] {
    std::array<int, kPackedCells + 2> base{};
    int next = 1;
    for (int rows = 1; rows <= kPackedCells; ++rows) {
        base[rows] = next - 1;
        next += kPackedCells / rows;
    }
    base[kPackedCells + 1] = next;
    return base;
}();
static_assert(kShapeCodeBase[kPackedCells + 1] <= 512, "shape codes take nine bits");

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

// A bucket's words are ordered against its sequence number by fences. ThreadSanitizer
// does not model fences: built for it, the words are read with acquire and written with
// release instead, which orders them at least as strongly.
#if defined(__SANITIZE_THREAD__)
constexpr std::memory_order kWordRead = std::memory_order_acquire;
constexpr std::memory_order kWordWrite = std::memory_order_release;
void Fence(std::memory_order) {}
#else
constexpr std::memory_order kWordRead = std::memory_order_relaxed;
constexpr std::memory_order kWordWrite = std::memory_order_relaxed;
void Fence(std::memory_order order) { std::atomic_thread_fence(order); }
#endif

bool Matches(std::uint64_t low, std::uint64_t high, std::uint64_t data, const TableKey& key) {
    return (data & kValidBit) != 0 && (data & kMetaMask) == key.meta && low == key.low && high == key.high;
}

// The packed form of everything that names the position (bits 0-102), or false
// when it does not fit: a larger board, or free moves beyond the eight bits.
bool PackedIdentity(const TableKey& key, U128& identity) {
    const int rows = key.Rows();
    const int cols = key.Cols();
    const int reserve = key.Reserve();
    if (rows * cols > kPackedCells || reserve < -128 || reserve > 127) return false;
    if ((key.high >> (kPackedCells - 64)) != 0) return false;  // not a board of that size
    const int shape = kShapeCodeBase[rows] + cols;
    identity = (static_cast<U128>(key.high) << 64 | key.low) | static_cast<U128>(shape) << kShapeShift |
               static_cast<U128>(key.Side()) << kSideShift | static_cast<U128>(reserve + 128) << kReserveShift;
    return true;
}

// Bits [offset, offset + count) of the seven words, count at most 64.
std::uint64_t ReadBits(const std::uint64_t (&word)[7], int offset, int count) {
    const int i = offset / 64;
    const int shift = offset % 64;
    std::uint64_t v = word[i] >> shift;
    if (shift != 0 && shift + count > 64) v |= word[i + 1] << (64 - shift);
    return count == 64 ? v : v & ((std::uint64_t{1} << count) - 1);
}

void WriteBits(std::uint64_t (&word)[7], int offset, int count, std::uint64_t value) {
    const int i = offset / 64;
    const int shift = offset % 64;
    const std::uint64_t mask = count == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << count) - 1;
    value &= mask;
    word[i] = (word[i] & ~(mask << shift)) | value << shift;
    if (shift != 0 && shift + count > 64) {
        const int spill = 64 - shift;
        word[i + 1] = (word[i + 1] & ~(mask >> spill)) | value >> spill;
    }
}

U128 ReadPacked(const std::uint64_t (&word)[7], int way) {
    const int offset = way * kPackedBits;
    return static_cast<U128>(ReadBits(word, offset + 64, kPackedBits - 64)) << 64 | ReadBits(word, offset, 64);
}

void WritePacked(std::uint64_t (&word)[7], int way, U128 entry) {
    const int offset = way * kPackedBits;
    WriteBits(word, offset, 64, static_cast<std::uint64_t>(entry));
    WriteBits(word, offset + 64, kPackedBits - 64, static_cast<std::uint64_t>(entry >> 64));
}

bool PackedInUse(U128 entry) { return ((entry >> kPackedValidShift) & 1) != 0; }
int PackedWork(U128 entry) { return static_cast<int>((entry >> kPackedWorkShift) & kWorkMask); }
U128 IdentityOf(U128 entry) { return entry & ((U128{1} << kIdentityBits) - 1); }

// The seven words of a bucket with one more packed entry: in place of the same
// position, or of an unused entry, or else of the one that cost the least work.
void PutPacked(std::uint64_t (&word)[7], U128 identity, bool toMoveWins, int work) {
    if ((word[6] & kPackedFlag) == 0) {
        for (std::uint64_t& w : word) w = 0;
        word[6] = kPackedFlag;
    }
    U128 entries[kPackedWays];
    for (int way = 0; way < kPackedWays; ++way) entries[way] = ReadPacked(word, way);
    int target = -1;
    for (int way = 0; way < kPackedWays && target < 0; ++way) {
        if (PackedInUse(entries[way]) && IdentityOf(entries[way]) == identity) target = way;
    }
    for (int way = 0; way < kPackedWays && target < 0; ++way) {
        if (!PackedInUse(entries[way])) target = way;
    }
    if (target < 0) {
        int least = 1 << 30;
        for (int way = 0; way < kPackedWays; ++way) {
            if (PackedWork(entries[way]) <= least) {
                least = PackedWork(entries[way]);
                target = way;
            }
        }
    }
    const U128 entry = identity | static_cast<U128>(static_cast<std::uint64_t>(work) & kWorkMask) << kPackedWorkShift |
                       static_cast<U128>(toMoveWins ? 1 : 0) << kPackedWinShift | U128{1} << kPackedValidShift;
    WritePacked(word, target, entry);
}

// The same with an entry in full: the first keeps the entry that cost the most.
void PutFull(std::uint64_t (&word)[7], const TableKey& key, bool toMoveWins, int work) {
    if ((word[6] & kPackedFlag) != 0) {
        for (std::uint64_t& w : word) w = 0;
    }
    const std::uint64_t data = key.meta | (static_cast<std::uint64_t>(work) & kWorkMask) << kWorkShift |
                               (toMoveWins ? kWinBit : 0) | kValidBit;
    auto write = [&](int slot, std::uint64_t low, std::uint64_t high, std::uint64_t d) {
        word[slot * 3] = low;
        word[slot * 3 + 1] = high;
        word[slot * 3 + 2] = d;
    };
    if (Matches(word[0], word[1], word[2], key)) {
        write(0, key.low, key.high, data);
    } else if (Matches(word[3], word[4], word[5], key)) {
        write(1, key.low, key.high, data);
    } else if ((word[2] & kValidBit) == 0 || static_cast<int>((word[2] >> kWorkShift) & kWorkMask) <= work) {
        // The new entry cost at least as much: it takes the kept slot and the old
        // one moves to the other.
        if ((word[2] & kValidBit) != 0) write(1, word[0], word[1], word[2]);
        write(0, key.low, key.high, data);
    } else {
        write(1, key.low, key.high, data);
    }
}

}  // namespace

TranspositionTable::TranspositionTable(std::size_t bytes) : bucketCount_(BucketsWithin(bytes)) {}

std::size_t TranspositionTable::BucketsWithin(std::size_t bytes) {
    return std::bit_floor(std::max<std::size_t>(bytes / sizeof(Bucket), 1));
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

void TranspositionTable::Borrow(void* memory, std::size_t bytes) {
    if (memory == nullptr || bytes < sizeof(Bucket) || reinterpret_cast<std::uintptr_t>(memory) % sizeof(Bucket) != 0) {
        throw std::invalid_argument("a table needs at least one 64-byte aligned bucket of memory");
    }
    Release();
    bucketCount_ = BucketsWithin(bytes);
    activeMask_ = bucketCount_ - 1;
    buckets_ = static_cast<Bucket*>(memory);
}

void TranspositionTable::Clear() {
    activeMask_ = 0;
    Release();
}

void TranspositionTable::Resize(std::size_t bytes) {
    Clear();
    bucketCount_ = BucketsWithin(bytes);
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
    std::uint64_t word[7];
    for (int i = 0; i < 7; ++i) word[i] = Load(b->word[i], kWordRead);
    Fence(std::memory_order_acquire);
    if (Load(b->sequence) != before) return false;
    U128 identity;
    if (PackedIdentity(key, identity)) {
        if ((word[6] & kPackedFlag) == 0) return false;
        for (int way = 0; way < kPackedWays; ++way) {
            const U128 e = ReadPacked(word, way);
            if (PackedInUse(e) && IdentityOf(e) == identity) {
                toMoveWins = ((e >> kPackedWinShift) & 1) != 0;
                return true;
            }
        }
        return false;
    }
    if ((word[6] & kPackedFlag) != 0) return false;
    for (int slot = 0; slot < 2; ++slot) {
        if (Matches(word[slot * 3], word[slot * 3 + 1], word[slot * 3 + 2], key)) {
            toMoveWins = (word[slot * 3 + 2] & kWinBit) != 0;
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
             .compare_exchange_strong(sequence, sequence + 1, std::memory_order_acquire, std::memory_order_relaxed)) {
        return;  // another thread is writing this bucket: skip, a store is only a hint
    }
    Fence(std::memory_order_release);
    std::uint64_t word[7];
    for (int i = 0; i < 7; ++i) word[i] = Load(b->word[i]);
    U128 identity;
    if (PackedIdentity(key, identity))
        PutPacked(word, identity, toMoveWins, work);
    else
        PutFull(word, key, toMoveWins, work);
    for (int i = 0; i < 7; ++i) Put(b->word[i], word[i], kWordWrite);
    Put(b->sequence, sequence + 2, std::memory_order_release);
}

namespace {

// A saved table: this word, the bucket count and the part in use, then each block
// of buckets with an entry (its number, then the block), then kEndBlock and a
// check sum of everything before it.
constexpr std::uint64_t kSavedMagic = 0x31454c4241544254ULL;  // "TBTABLE1"
constexpr std::uint64_t kEndBlock = ~std::uint64_t{0};
constexpr std::size_t kBlockBuckets = 1024;

// FNV-1a over 64-bit words: cheap, and any damage to a block shows.
struct CheckSum {
    std::uint64_t value = 0xcbf29ce484222325ULL;
    void Add(const std::uint64_t* words, std::size_t count) {
        for (std::size_t i = 0; i < count; ++i) value = (value ^ words[i]) * 0x100000001b3ULL;
    }
};

}  // namespace

void TranspositionTable::SaveTo(const Writer& write) const {
    CheckSum sum;
    const auto put = [&](const void* data, std::size_t bytes) {
        sum.Add(static_cast<const std::uint64_t*>(data), bytes / sizeof(std::uint64_t));
        write(data, bytes);
    };
    const std::uint64_t head[3] = {kSavedMagic, bucketCount_, activeMask_};
    put(head, sizeof head);
    const std::size_t used = buckets_ == nullptr ? 0 : activeMask_ + 1;
    for (std::size_t first = 0; first < used; first += kBlockBuckets) {
        const std::size_t count = std::min(kBlockBuckets, used - first);
        const auto* words = reinterpret_cast<const std::uint64_t*>(buckets_ + first);
        if (std::all_of(words, words + count * 8, [](std::uint64_t w) { return w == 0; })) continue;
        const std::uint64_t number = first / kBlockBuckets;
        put(&number, sizeof number);
        put(buckets_ + first, count * sizeof(Bucket));
    }
    put(&kEndBlock, sizeof kEndBlock);
    write(&sum.value, sizeof sum.value);
}

bool TranspositionTable::LoadFrom(const Reader& read) {
    Clear();
    CheckSum sum;
    const auto get = [&](void* data, std::size_t bytes) {
        if (!read(data, bytes)) return false;
        sum.Add(static_cast<const std::uint64_t*>(data), bytes / sizeof(std::uint64_t));
        return true;
    };
    std::uint64_t head[3];
    if (!get(head, sizeof head) || head[0] != kSavedMagic || head[1] != bucketCount_ || head[2] >= bucketCount_ ||
        !std::has_single_bit(head[2] + 1)) {
        return false;
    }
    Prepare();
    const std::size_t used = head[2] + 1;
    for (;;) {
        std::uint64_t number = 0;
        if (!get(&number, sizeof number)) break;
        if (number == kEndBlock) {
            std::uint64_t expected = 0;
            if (!read(&expected, sizeof expected) || expected != sum.value) break;
            activeMask_ = head[2];
            return true;
        }
        if (number >= (used + kBlockBuckets - 1) / kBlockBuckets) break;
        const std::size_t first = number * kBlockBuckets;
        if (!get(buckets_ + first, std::min(kBlockBuckets, used - first) * sizeof(Bucket))) break;
    }
    Clear();
    return false;
}

}  // namespace solver::detail
