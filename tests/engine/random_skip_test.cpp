// Skipping generator draws in one step must match drawing them one by one.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "random.h"

namespace {

TEST(SkipRandomDraws, MatchesDrawingOneByOne) {
    for (const std::uint64_t draws : {0ull, 1ull, 2ull, 3ull, 7ull, 64ull, 1000ull, 12345ull}) {
        for (const std::uint64_t start : {0ull, 1ull, 0x0123456789abcdefull, ~0ull}) {
            SetRandomState(start);
            for (std::uint64_t i = 0; i < draws; ++i) Random31();
            const std::uint64_t expected = RandomState();

            SetRandomState(start);
            SkipRandomDraws(draws);
            EXPECT_EQ(RandomState(), expected) << "draws " << draws << " from " << start;
        }
    }
}

TEST(SkipRandomDraws, OneLessThanTheFullPeriodThenOneDrawComesBack) {
    // The generator has period 2^64: skipping 2^64 - 1 draws and drawing once
    // more returns to the starting state.
    for (const std::uint64_t start : {1ull, 0xfeedfacecafebeefull}) {
        SetRandomState(start);
        SkipRandomDraws(std::numeric_limits<std::uint64_t>::max());
        Random31();
        EXPECT_EQ(RandomState(), start);
    }
}

}  // namespace
