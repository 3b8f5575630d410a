#include "random.h"

namespace {

constexpr std::uint64_t kMultiplier = 0x0000015A00004E35ULL;
constexpr std::uint32_t kSeedMultiplier = 0x015A4E35U;

constexpr std::uint64_t SeededState(std::uint32_t seed) {
    return static_cast<std::uint32_t>(seed * kSeedMultiplier + 1U);
}

std::uint64_t state = SeededState(1);

}  // namespace

int Random31() {
    state = state * kMultiplier + 1;  // wraps modulo 2^64
    return static_cast<int>((state >> 32) & 0x7FFFFFFFU);
}

int RandomIndex(int n) {
    if (n <= 0) return 0;
    return Random31() % n;
}

void SeedRandom(std::uint32_t seed) { state = SeededState(seed); }

std::uint64_t RandomState() { return state; }

void SetRandomState(std::uint64_t newState) { state = newState; }
