// The program's one pseudo-random generator, a 64-bit linear congruential one.
// It starts from the state that seeding with 1 leaves and is advanced only by
// the computer's moves, so the same play gives the same games in every run.
#pragma once

#include <cstdint>

// Number from 0 to 2^31 - 1: bits 32 to 62 of the advanced state.
int Random31();

// Index from 0 to n - 1 drawn with one Random31; 0 without a draw when n is 0.
int RandomIndex(int n);

// Sets the state as seeding with `seed` does: low word seed, advanced once by
// the 32-bit multiplier; high word 0. The program calls SeedRandom(1) at start.
void SeedRandom(std::uint32_t seed);

// Raw access for tools and tests that replay a position.
std::uint64_t RandomState();
void SetRandomState(std::uint64_t state);

// Advances the generator exactly as `draws` calls of Random31 would, in time
// logarithmic in `draws`: lets a tool replay a game from its number of draws.
void SkipRandomDraws(std::uint64_t draws);
