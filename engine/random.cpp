#include "random.h"

namespace {

constexpr std::uint64_t kMultiplier = 0x0000015A00004E35ULL;
constexpr std::uint64_t kIncrement = 1;
constexpr std::uint32_t kSeedMultiplier = 0x015A4E35U;

constexpr std::uint64_t SeededState(std::uint32_t seed) {
    return static_cast<std::uint32_t>(seed * kSeedMultiplier + 1U);
}

std::uint64_t state = SeededState(1);

}  // namespace

int Random31() {
    state = state * kMultiplier + kIncrement;  // wraps modulo 2^64
    return static_cast<int>((state >> 32) & 0x7FFFFFFFU);
}

int RandomIndex(int n) {
    if (n <= 0) return 0;
    return Random31() % n;
}

void SeedRandom(std::uint32_t seed) { state = SeededState(seed); }

std::uint64_t RandomState() { return state; }

void SetRandomState(std::uint64_t newState) { state = newState; }

void SkipRandomDraws(std::uint64_t draws) {
    // One step maps a state s to a*s + c modulo 2^64; compose the step with
    // itself by repeated squaring.
    std::uint64_t totalMul = 1, totalAdd = 0;                   // the composed map so far
    std::uint64_t stepMul = kMultiplier, stepAdd = kIncrement;  // the map of 2^bit steps
    for (std::uint64_t left = draws; left != 0; left >>= 1) {
        if (left & 1) {
            totalMul *= stepMul;
            totalAdd = totalAdd * stepMul + stepAdd;
        }
        stepAdd = (stepMul + 1) * stepAdd;
        stepMul *= stepMul;
    }
    state = totalMul * state + totalAdd;
}
