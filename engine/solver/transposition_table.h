// The solver's transposition table: solved positions and their outcome.
//
// A key is exact: the whole board (up to 128 cells, as two words) plus a word
// naming the board's size, the side to move and the integer part of the position
// (the free moves kept aside, see docs/solver.md, "Free moves"). So a hit is never a false one.
//
// A bucket is one cache line. Entries are packed into it: four to a bucket for
// boards of up to 85 cells (the board's own cells, a code for its shape and the
// rest in 111 bits), and for larger boards where the table has buckets enough
// (2^(cells - 85)) that the bucket's number stands for the part of the board that
// does not fit; otherwise three, of 148 bits. A new entry takes the place of the
// one that cost the least work to find. A position with more free moves than a
// packed entry holds keeps two entries in full instead: the first keeps the entry
// that cost the most work to find, the second takes whatever comes. A bucket
// holds one kind at a time; an entry of another kind empties it first.
//
// A bucket is guarded by a sequence number, so that several threads share the
// table without locks: a writer that finds the bucket busy gives up its store, and
// a reader that sees the bucket change while reading counts a miss. Memory never
// exceeds the bound given.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <functional>

namespace solver::detail {

// A one-to-one mix of a word (MurmurHash3's finalizer: each step can be undone).
inline std::uint64_t Mix(std::uint64_t x) {
    x ^= x >> 33;
    x *= 0xff51afd7ed558ccdULL;
    x ^= x >> 33;
    x *= 0xc4ceb9fe1a85ec53ULL;
    x ^= x >> 33;
    return x;
}

struct TableKey {
    std::uint64_t low = 0;   // cells 0-63 of the board
    std::uint64_t high = 0;  // cells 64-127
    std::uint64_t meta = 0;  // below 2^48: rows, columns, side to move, free moves
    // The hash that spreads positions over the buckets: one to one in the board's
    // first word for the rest of the name fixed, which the packed entries of large
    // boards rely on. Worked out with the name, as most names are both fetched
    // ahead and looked up.
    std::uint64_t hash = 0;

    // A rows x cols board (each at most 255) with `side` (0 or 1) to move and
    // `reserve` free moves (less than 32768 either way).
    static TableKey Make(std::uint64_t low, std::uint64_t high, int rows, int cols, int side, int reserve) {
        const std::uint64_t meta = static_cast<std::uint64_t>(rows) | static_cast<std::uint64_t>(cols) << 8 |
                                   static_cast<std::uint64_t>(side) << 16 |
                                   static_cast<std::uint64_t>(reserve + 32768) << 17;
        return TableKey{low, high, meta, Mix(low ^ Mix(high ^ Mix(meta)))};
    }
    int Rows() const { return static_cast<int>(meta & 255); }
    int Cols() const { return static_cast<int>((meta >> 8) & 255); }
    int Side() const { return static_cast<int>((meta >> 16) & 1); }
    int Reserve() const { return static_cast<int>(meta >> 17) - 32768; }
};

class TranspositionTable {
public:
    explicit TranspositionTable(std::size_t bytes);
    ~TranspositionTable();
    TranspositionTable(const TranspositionTable&) = delete;
    TranspositionTable& operator=(const TranspositionTable&) = delete;

    // True when the position is known; `toMoveWins` then holds its outcome.
    bool Probe(const TableKey& key, bool& toMoveWins);
    // `work` ranks entries for replacement (larger is kept longer), 0..63.
    void Store(const TableKey& key, bool toMoveWins, int work);
    // Allocates the memory (zero pages, so untouched parts cost nothing). Must be
    // called before Probe and Store, and not while other threads use the table.
    void Prepare();
    // Spreads the entries over at least `buckets` buckets (rounded up to a power of
    // two, at most all of them) from now on. A search of a few thousand positions then
    // touches a few pages, not the whole table. Never shrinks; not while searching.
    void UseAtLeast(std::size_t buckets);
    // Starts loading the bucket of `key` into the cache.
    void Prefetch(const TableKey& key) const { __builtin_prefetch(BucketFor(key)); }
    // From now on the entries live in `memory` (`bytes` long, 64-byte aligned, zero
    // or written by tables that share it), which the caller keeps alive: tables in
    // other threads or processes given the same block see each other's entries, the
    // sequence numbers keeping each entry whole. The whole block is used at once, so
    // that every sharer looks for a position in the same bucket. Not while searching.
    // Clear, Resize and LoadFrom go back to memory of the table's own.
    void Borrow(void* memory, std::size_t bytes);
    // Forgets everything and gives the memory back until the next Prepare.
    void Clear();
    // Clear, and bounds the table by `bytes` from the next Prepare on.
    void Resize(std::size_t bytes);

    std::size_t Bytes() const { return bucketCount_ * sizeof(Bucket); }

    // Writes the table's entries out through `write` (a few calls of up to 64 KiB
    // each), so that a later run can take them back with Load. Not while searching.
    using Writer = std::function<void(const void* data, std::size_t bytes)>;
    void SaveTo(const Writer& write) const;
    // Takes back what SaveTo wrote, through `read` (false: no more bytes). Only a table
    // of the same size takes it, and only whole and unchanged (a check sum guards
    // it): otherwise false, and the table is left empty. Not while searching.
    using Reader = std::function<bool(void* data, std::size_t bytes)>;
    bool LoadFrom(const Reader& read);

private:
    struct Bucket {
        std::uint64_t sequence;
        std::uint64_t word[7];  // the entries, packed or in full
    };
    static_assert(sizeof(Bucket) == 64);

    static std::size_t BucketsWithin(std::size_t bytes);
    Bucket* BucketFor(const TableKey& key) const;
    // log2 of the buckets in use.
    int UsedBits() const { return static_cast<int>(std::bit_width(activeMask_)); }
    void Release();

    std::size_t bucketCount_ = 1;
    std::size_t activeMask_ = 0;
    void* memory_ = nullptr;  // from calloc
    void* mapped_ = nullptr;  // or from the system, `mappedBytes_` long
    std::size_t mappedBytes_ = 0;
    Bucket* buckets_ = nullptr;
};

}  // namespace solver::detail
