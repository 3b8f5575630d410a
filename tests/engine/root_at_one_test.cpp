// One ply above the horizon the look-ahead values a root move's replies from
// what it kept of the root position instead of valuing each reply afresh.
// On boards whose lines take one or several words, narrow and wide, and with
// windows that cut off and windows that do not, it must give the plain walk's
// values and value as many positions.
#include <gtest/gtest.h>

#include <random>

#include "game_state.h"
#include "look_ahead.h"
#include "test_support.h"

namespace {

TEST(RootOnePlyAboveTheHorizon, MatchesThePlainWalk) {
    const struct {
        int rows, cols, moves;
    } boards[] = {{12, 14, 30}, {3, 40, 20},  {40, 3, 20},  {1, 30, 5},   {30, 1, 5}, {4, 66, 90},
                  {66, 4, 90},  {3, 130, 60}, {2, 200, 40}, {200, 2, 40}, {2, 2, 0}};
    const struct { int alpha, beta; } windows[] = {{-1000, 1000}, {-2, 3}, {0, 1}};
    std::mt19937 rng(15);
    for (const auto& b : boards) {
        TwinGame game(b.rows, b.cols, 1);
        ASSERT_TRUE(game.Play(RandomMoves(rng, b.rows, b.cols, b.moves)));
        SCOPED_TRACE(Picture(game.FastSnap()));
        for (const int player : {PLAYER_COMPUTER, PLAYER_HUMAN}) {
            for (const int cell : kFastEngine.List(player)) {
                for (const auto& w : windows) {
                    const Engine* engines[] = {&kFastEngine, &kReferenceEngine};
                    int values[2];
                    std::uint64_t counts[2];
                    for (int e = 0; e < 2; ++e) {
                        const std::uint64_t before = engines[e]->evaluations();
                        values[e] = player == PLAYER_COMPUTER ? engines[e]->computerMoveValue(cell, w.alpha, w.beta, 1)
                                                              : engines[e]->humanMoveValue(cell, w.alpha, w.beta, 1);
                        counts[e] = engines[e]->evaluations() - before;
                    }
                    ASSERT_EQ(values[0], values[1])
                        << "player " << player << " cell " << cell << " window " << w.alpha << ".." << w.beta;
                    ASSERT_EQ(counts[0], counts[1])
                        << "player " << player << " cell " << cell << " window " << w.alpha << ".." << w.beta;
                }
            }
        }
        EXPECT_EQ(game.FastSnap(), game.RefSnap());
    }
}

}  // namespace
