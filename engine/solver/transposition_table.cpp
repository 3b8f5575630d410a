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

// Packed entries share the seven words of a bucket, each the position's board
// part, the rest of its name (its shape's code, bits 0-8; the side to move, 9;
// the free moves plus 128, 10-17), then its work (6 bits), its outcome and a mark
// that the entry is in use. The top two bits of the last word give the bucket's
// kind; a bucket of entries in full leaves that word 0.
//
// Boards of up to 85 cells keep their cells as the board part, four entries of 111
// bits to a bucket. Larger ones keep four only where the bucket's number says the
// rest: the table spreads a position by a hash h of its name, and h is a one-to-one
// mix of the board's first word with a mix of all the rest (see TableKey::hash). So h and
// the board's other cells, its shape, side and free moves give back the first word:
// with the lowest q bits of h read off the bucket's number (the table has at least
// 2^q buckets in use), the board part needs only the other 64 - q bits of h and
// the cells past the first word: 85 bits for q = cells - 85. Where the table is too
// small for that, three entries of 148 bits go to a bucket, with 122 bits of board
// part (the 11 x 11 keeps its cells; on boards of 123 to 128 cells, h as above).
struct PackedLayout {
    int ways;
    int boardBits;
    std::uint64_t kind;  // in the top two bits of the last word
};
constexpr int kRestBits = 18;
constexpr int kWorkBits = 6;
constexpr int EntryBits(const PackedLayout& l) { return l.boardBits + kRestBits + kWorkBits + 2; }
constexpr int kKindShift = 62;
constexpr PackedLayout kFourOfCells{4, 85, 2};
constexpr PackedLayout kFourOfHash{4, 85, 3};
constexpr PackedLayout kThree{3, 122, 1};
static_assert(EntryBits(kFourOfCells) * 4 <= kKindShift + 6 * 64 && EntryBits(kThree) * 3 <= kKindShift + 6 * 64);
constexpr int kPackedCells = kFourOfCells.boardBits;
constexpr int kWordBoardCells = 128;

// A code from 1 for every board shape of at most `most` cells and more than
// `fewer`: the shapes with fewer rows come first, then by columns.
template <int kFewer, int kMost>
constexpr auto ShapeCodeBase() {
    std::array<int, kMost + 2> base{};
    int next = 1;
    for (int rows = 1; rows <= kMost; ++rows) {
        base[rows] = next - 1 - kFewer / rows;
        next += kMost / rows - kFewer / rows;
    }
    base[kMost + 1] = next;
    return base;
}
constexpr auto kSmallShapeCodes = ShapeCodeBase<0, kPackedCells>();
constexpr auto kLargeShapeCodes = ShapeCodeBase<kPackedCells, kWordBoardCells>();
static_assert(kSmallShapeCodes[kPackedCells + 1] <= 512 && kLargeShapeCodes[kWordBoardCells + 1] <= 512,
              "shape codes take nine bits");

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

// What names a position in a packed entry, and the layout it goes in.
struct PackedName {
    const PackedLayout* layout = nullptr;  // none: the entry goes in full
    U128 board = 0;
    std::uint64_t rest = 0;
};

// The board part that stands for the first word by the bits of `hash` above its
// lowest `q` (read off the bucket's number): 64 - q + cells - 64 bits.
U128 HashedBoard(const TableKey& key, std::uint64_t hash, int q) {
    return static_cast<U128>(hash >> q) | static_cast<U128>(key.high) << (64 - q);
}

// The packed name of `key` (spread by `hash`, over 2^`usedBits` buckets), or none
// where it does not fit: a board of more than 128 cells, or free moves beyond the
// eight bits.
inline PackedName PackedNameOf(const TableKey& key, std::uint64_t hash, int usedBits) {
    PackedName name;
    const int rows = key.Rows();
    const int cols = key.Cols();
    const int cells = rows * cols;
    const int reserve = key.Reserve();
    if (cells > kWordBoardCells || reserve < -128 || reserve > 127) return name;
    if (cells < kWordBoardCells && cells > 64 && (key.high >> (cells - 64)) != 0) return name;  // not of that size
    if (cells <= 64 && key.high != 0) return name;
    const int shape = cells <= kPackedCells ? kSmallShapeCodes[rows] + cols : kLargeShapeCodes[rows] + cols;
    name.rest = static_cast<std::uint64_t>(shape) | static_cast<std::uint64_t>(key.Side()) << 9 |
                static_cast<std::uint64_t>(reserve + 128) << 10;
    const U128 cellsAsTheyAre = static_cast<U128>(key.high) << 64 | key.low;
    if (cells <= kPackedCells) {
        name.layout = &kFourOfCells;
        name.board = cellsAsTheyAre;
    } else if (const int q = cells - kFourOfHash.boardBits; q <= usedBits) {
        name.layout = &kFourOfHash;
        name.board = HashedBoard(key, hash, q);
    } else if (cells <= kThree.boardBits) {
        name.layout = &kThree;
        name.board = cellsAsTheyAre;
    } else if (const int q3 = cells - kThree.boardBits; q3 <= usedBits) {
        name.layout = &kThree;
        name.board = HashedBoard(key, hash, q3);
    }
    return name;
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

std::uint64_t KindOf(const std::uint64_t (&word)[7]) { return word[6] >> kKindShift; }

// One packed entry as read: its board part, then the rest of its name, its work,
// its outcome and its mark of use, from the lowest bit.
struct PackedEntry {
    U128 board = 0;
    std::uint64_t tail = 0;

    std::uint64_t Rest() const { return tail & ((std::uint64_t{1} << kRestBits) - 1); }
    int Work() const { return static_cast<int>((tail >> kRestBits) & kWorkMask); }
    bool Wins() const { return ((tail >> (kRestBits + kWorkBits)) & 1) != 0; }
    bool InUse() const { return ((tail >> (kRestBits + kWorkBits + 1)) & 1) != 0; }
    bool Names(const PackedName& name) const { return InUse() && board == name.board && Rest() == name.rest; }
};

[[gnu::always_inline]] inline PackedEntry ReadPacked(const std::uint64_t (&word)[7], const PackedLayout& l, int way) {
    const int offset = way * EntryBits(l);
    PackedEntry e;
    e.board = static_cast<U128>(ReadBits(word, offset + 64, l.boardBits - 64)) << 64 | ReadBits(word, offset, 64);
    e.tail = ReadBits(word, offset + l.boardBits, EntryBits(l) - l.boardBits);
    return e;
}

void WritePacked(std::uint64_t (&word)[7], const PackedLayout& l, int way, const PackedEntry& e) {
    const int offset = way * EntryBits(l);
    WriteBits(word, offset, 64, static_cast<std::uint64_t>(e.board));
    WriteBits(word, offset + 64, l.boardBits - 64, static_cast<std::uint64_t>(e.board >> 64));
    WriteBits(word, offset + l.boardBits, EntryBits(l) - l.boardBits, e.tail);
}

// Looks `name` up among the entries of a bucket laid out as L, their first words
// compared first, which tells almost all of them apart (the offsets are constants).
template <const PackedLayout& L>
[[gnu::always_inline]] inline bool FindPacked(const std::uint64_t (&word)[7], const PackedName& name,
                                              bool& toMoveWins) {
    const auto first = static_cast<std::uint64_t>(name.board);
#pragma GCC unroll 4
    for (int way = 0; way < L.ways; ++way) {
        if (ReadBits(word, way * EntryBits(L), 64) != first) continue;
        if (const PackedEntry e = ReadPacked(word, L, way); e.Names(name)) {
            toMoveWins = e.Wins();
            return true;
        }
    }
    return false;
}

// The seven words of a bucket with one more packed entry: in place of the same
// position, or of an unused entry, or else of the one that cost the least work.
// A bucket of another kind is emptied first.
template <const PackedLayout& l>
void PutPacked(std::uint64_t (&word)[7], const PackedName& name, bool toMoveWins, int work) {
    if (KindOf(word) != l.kind) {
        for (std::uint64_t& w : word) w = 0;
        word[6] = l.kind << kKindShift;
    }
    PackedEntry entries[4];
    for (int way = 0; way < l.ways; ++way) entries[way] = ReadPacked(word, l, way);
    int target = -1;
    for (int way = 0; way < l.ways && target < 0; ++way) {
        if (entries[way].Names(name)) target = way;
    }
    for (int way = 0; way < l.ways && target < 0; ++way) {
        if (!entries[way].InUse()) target = way;
    }
    if (target < 0) {
        int least = 1 << 30;
        for (int way = 0; way < l.ways; ++way) {
            if (entries[way].Work() <= least) {
                least = entries[way].Work();
                target = way;
            }
        }
    }
    PackedEntry entry;
    entry.board = name.board;
    entry.tail = name.rest | (static_cast<std::uint64_t>(work) & kWorkMask) << kRestBits |
                 std::uint64_t{toMoveWins ? 1u : 0u} << (kRestBits + kWorkBits) |
                 std::uint64_t{1} << (kRestBits + kWorkBits + 1);
    WritePacked(word, l, target, entry);
}

void StorePacked(std::uint64_t (&word)[7], const PackedName& name, bool toMoveWins, int work) {
    if (name.layout == &kFourOfCells)
        PutPacked<kFourOfCells>(word, name, toMoveWins, work);
    else if (name.layout == &kFourOfHash)
        PutPacked<kFourOfHash>(word, name, toMoveWins, work);
    else
        PutPacked<kThree>(word, name, toMoveWins, work);
}

// The same with an entry in full: the first keeps the entry that cost the most.
void PutFull(std::uint64_t (&word)[7], const TableKey& key, bool toMoveWins, int work) {
    if (KindOf(word) != 0) {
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
    return &buckets_[key.hash & activeMask_];
}

void TranspositionTable::UseAtLeast(std::size_t buckets) {
    const std::size_t wanted = std::min(std::bit_ceil(std::max<std::size_t>(buckets, 1)), bucketCount_);
    activeMask_ = std::max(activeMask_, wanted - 1);
}

bool TranspositionTable::Probe(const TableKey& key, bool& toMoveWins) {
    const std::uint64_t hash = key.hash;
    Bucket* b = &buckets_[hash & activeMask_];
    const std::uint64_t before = Load(b->sequence, std::memory_order_acquire);
    if ((before & 1) != 0) return false;
    std::uint64_t word[7];
    for (int i = 0; i < 7; ++i) word[i] = Load(b->word[i], kWordRead);
    Fence(std::memory_order_acquire);
    if (Load(b->sequence) != before) return false;
    if (const PackedName name = PackedNameOf(key, hash, UsedBits()); name.layout != nullptr) {
        if (KindOf(word) != name.layout->kind) return false;
        if (name.layout == &kFourOfCells) return FindPacked<kFourOfCells>(word, name, toMoveWins);
        if (name.layout == &kFourOfHash) return FindPacked<kFourOfHash>(word, name, toMoveWins);
        return FindPacked<kThree>(word, name, toMoveWins);
    }
    if (KindOf(word) != 0) return false;
    for (int slot = 0; slot < 2; ++slot) {
        if (Matches(word[slot * 3], word[slot * 3 + 1], word[slot * 3 + 2], key)) {
            toMoveWins = (word[slot * 3 + 2] & kWinBit) != 0;
            return true;
        }
    }
    return false;
}

void TranspositionTable::Store(const TableKey& key, bool toMoveWins, int work) {
    const std::uint64_t hash = key.hash;
    Bucket* b = &buckets_[hash & activeMask_];
    std::uint64_t sequence = Load(b->sequence);
    if ((sequence & 1) != 0) return;
    if (!std::atomic_ref<std::uint64_t>(b->sequence)
             .compare_exchange_strong(sequence, sequence + 1, std::memory_order_acquire, std::memory_order_relaxed)) {
        return;  // another thread is writing this bucket: skip, a store is only a hint
    }
    Fence(std::memory_order_release);
    std::uint64_t word[7];
    for (int i = 0; i < 7; ++i) word[i] = Load(b->word[i]);
    if (const PackedName name = PackedNameOf(key, hash, UsedBits()); name.layout != nullptr)
        StorePacked(word, name, toMoveWins, work);
    else
        PutFull(word, key, toMoveWins, work);
    for (int i = 0; i < 7; ++i) Put(b->word[i], word[i], kWordWrite);
    Put(b->sequence, sequence + 2, std::memory_order_release);
}

namespace {

// A saved table: this word, the bucket count and the part in use, then each block
// of buckets with an entry (its number, then the block), then kEndBlock and a
// check sum of everything before it.
// Tables saved before large boards were packed carry "TBTABLE1": their buckets
// read the same today. A table saved since may hold kinds of bucket that an older
// build would misread, so it says "TBTABLE2", which such a build refuses.
constexpr std::uint64_t kSavedMagic = 0x32454c4241544254ULL;        // "TBTABLE2"
constexpr std::uint64_t kSavedMagicBefore = 0x31454c4241544254ULL;  // "TBTABLE1"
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
    if (!get(head, sizeof head) || (head[0] != kSavedMagic && head[0] != kSavedMagicBefore) ||
        head[1] != bucketCount_ || head[2] >= bucketCount_ || !std::has_single_bit(head[2] + 1)) {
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
