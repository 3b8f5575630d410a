// One machine word (64 or 128 bits) as a set of board cells, and the choice of
// the word that a board fits in.
//
// A board of at most 128 cells is kept in one word, bit r * cols + c standing for
// row r, column c. These primitives run at every position searched: they stay inline.
#pragma once

#include <bit>
#include <cstdint>
#include <utility>

namespace solver::detail {

__extension__ typedef unsigned __int128 U128;

template <class B>
inline constexpr int kBits = static_cast<int>(sizeof(B) * 8);

// The most cells a board held in one word may have: the larger word's width.
inline constexpr int kWordCells = kBits<U128>;

// Runs `work(B{})` with B the narrowest word that holds `cells` cells (at most
// kWordCells): the one place where a board picks its word.
template <class Work>
decltype(auto) WithWordFor(int cells, Work&& work) {
    if (cells <= kBits<std::uint64_t>) return std::forward<Work>(work)(std::uint64_t{0});
    return std::forward<Work>(work)(U128{0});
}

inline int Popcount(std::uint64_t x) { return std::popcount(x); }
inline int Popcount(U128 x) {
    return std::popcount(static_cast<std::uint64_t>(x)) + std::popcount(static_cast<std::uint64_t>(x >> 64));
}

inline int LowestBit(std::uint64_t x) { return std::countr_zero(x); }
inline int LowestBit(U128 x) {
    const auto low = static_cast<std::uint64_t>(x);
    return low != 0 ? std::countr_zero(low) : 64 + std::countr_zero(static_cast<std::uint64_t>(x >> 64));
}

// Shifts that give 0 for a count of the full width instead of undefined behaviour
// (a 1 x 64 board shifts by 64 to reach the next row).
template <class B>
inline B Shl(B x, int n) {
    return n < kBits<B> ? static_cast<B>(x << n) : B{0};
}
template <class B>
inline B Shr(B x, int n) {
    return n < kBits<B> ? static_cast<B>(x >> n) : B{0};
}
// The 128-bit word's shifts by a count in a register, by halves. A board's shift
// by a line (its column count) is by less than 64 on every board that needs
// this word but the narrowest, a branch that goes the same way all through a
// search; the compiler's shift of the whole word instead tests for 64 and picks
// between the halves at every call, twice the instructions. Shifts by a constant
// are left to the compiler.
#if defined(__x86_64__)
inline U128 Shl(U128 x, int n) {
    if (__builtin_constant_p(n) || static_cast<unsigned>(n) >= 64) {
        return n < kBits<U128> ? static_cast<U128>(x << n) : U128{0};
    }
    auto low = static_cast<std::uint64_t>(x);
    auto high = static_cast<std::uint64_t>(x >> 64);
    asm("shldq %%cl, %1, %0" : "+r"(high) : "r"(low), "c"(n) : "cc");
    low <<= n;
    return static_cast<U128>(high) << 64 | low;
}
inline U128 Shr(U128 x, int n) {
    if (__builtin_constant_p(n) || static_cast<unsigned>(n) >= 64) {
        return n < kBits<U128> ? static_cast<U128>(x >> n) : U128{0};
    }
    auto low = static_cast<std::uint64_t>(x);
    auto high = static_cast<std::uint64_t>(x >> 64);
    asm("shrdq %%cl, %1, %0" : "+r"(low) : "r"(high), "c"(n) : "cc");
    high >>= n;
    return static_cast<U128>(high) << 64 | low;
}
#endif
template <class B>
inline B Bit(int i) {
    return static_cast<B>(B{1} << i);
}
template <class B>
inline bool Has(B x, int i) {
    return ((x >> i) & 1) != 0;
}
// The 128-bit word's bit from the half that holds it: a shift of the whole word
// by a count in a register takes about ten instructions.
inline bool Has(U128 x, int i) {
    const auto half = static_cast<std::uint64_t>(i < 64 ? x : x >> 64);
    return ((half >> (i & 63)) & 1) != 0;
}

// Calls `visit(i)` for every bit i of `x`, lowest first; the 128-bit word's
// halves one after the other, each a 64-bit loop.
template <class Visit>
inline void ForEachBit(std::uint64_t x, Visit&& visit) {
    for (; x != 0; x &= x - 1) visit(std::countr_zero(x));
}
template <class Visit>
inline void ForEachBit(U128 x, Visit&& visit) {
    for (auto low = static_cast<std::uint64_t>(x); low != 0; low &= low - 1) visit(std::countr_zero(low));
    for (auto high = static_cast<std::uint64_t>(x >> 64); high != 0; high &= high - 1) {
        visit(64 + std::countr_zero(high));
    }
}

}  // namespace solver::detail
