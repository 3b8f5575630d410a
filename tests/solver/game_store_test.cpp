// Short partizan games: values known from the theory come out in canonical form,
// and the algebra holds on games built at random (a game minus itself is zero,
// sums commute and associate, canonical forms stay put, comparison agrees with
// the outcome of a difference).
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "cgt/game_store.h"

namespace {

using solver::cgt::GameId;
using solver::cgt::GameStore;
using solver::cgt::Outcome;

class KnownGames : public ::testing::Test {
protected:
    GameStore s;
    const GameId zero = GameStore::kZero;
    const GameId one = s.Integer(1);
    const GameId minusOne = s.Integer(-1);
    const GameId star = s.Make({zero}, {zero});
    const GameId half = s.Make({zero}, {one});
    const GameId up = s.Make({zero}, {star});
};

TEST_F(KnownGames, IntegersAreMovesSetAside) {
    EXPECT_EQ(s.Make({zero}, {}), one);
    EXPECT_EQ(s.Make({one}, {}), s.Integer(2));
    EXPECT_EQ(s.Make({zero, one}, {}), s.Integer(2));  // the worse option is dominated
    EXPECT_EQ(s.Add(s.Integer(2), s.Integer(-3)), minusOne);
    EXPECT_EQ(s.Negate(s.Integer(4)), s.Integer(-4));
    EXPECT_EQ(s.ToString(s.Integer(-3)), "-3");
    EXPECT_EQ(s.IntegerOf(s.Integer(5)), 5);
    EXPECT_EQ(s.IntegerOf(star), std::nullopt);
}

TEST_F(KnownGames, NumbersBetweenOptionsAreTheSimplest) {
    EXPECT_EQ(s.Make({minusOne}, {one}), zero);
    EXPECT_EQ(s.Make({zero}, {s.Integer(3)}), one);
    EXPECT_EQ(s.Add(half, half), one);
    EXPECT_EQ(s.OutcomeOf(half), Outcome::Left);
}

TEST_F(KnownGames, ReversibleOptionsAreBypassed) {
    // Left's move to * is reversed by Right's answer 0, from where Left has no move.
    EXPECT_EQ(s.Make({star}, {}), zero);
    // {0, * | 0} is up star.
    EXPECT_EQ(s.Make({zero, star}, {zero}), s.Add(up, star));
}

TEST_F(KnownGames, InfinitesimalsAndSwitches) {
    EXPECT_EQ(s.ToString(star), "*");
    EXPECT_EQ(s.Add(star, star), zero);
    EXPECT_EQ(s.OutcomeOf(star), Outcome::First);
    EXPECT_EQ(s.OutcomeOf(up), Outcome::Left);
    EXPECT_EQ(s.OutcomeOf(s.Negate(up)), Outcome::Right);
    EXPECT_EQ(s.OutcomeOf(s.Add(up, star)), Outcome::First);
    EXPECT_EQ(s.OutcomeOf(s.Add(s.Add(up, up), star)), Outcome::Left);
    EXPECT_TRUE(s.Leq(zero, up));
    EXPECT_TRUE(s.Leq(up, half));
    const GameId pm1 = s.Make({one}, {minusOne});
    EXPECT_EQ(s.ToString(pm1), "{1|-1}");
    EXPECT_EQ(s.OutcomeOf(pm1), Outcome::First);
    EXPECT_EQ(s.Add(pm1, pm1), zero);
    EXPECT_EQ(s.OutcomeOf(zero), Outcome::Second);
}

// Games made from a pool that grows with each one, options drawn from it.
std::vector<GameId> RandomGames(GameStore& s, int count, std::mt19937& rng) {
    std::vector<GameId> pool = {GameStore::kZero, s.Integer(1), s.Integer(-1), s.Make({0}, {0})};
    while (static_cast<int>(pool.size()) < count) {
        std::vector<GameId> left, right;
        for (int k = static_cast<int>(rng() % 3); k > 0; --k) left.push_back(pool[rng() % pool.size()]);
        for (int k = static_cast<int>(rng() % 3); k > 0; --k) right.push_back(pool[rng() % pool.size()]);
        pool.push_back(s.Make(left, right));
    }
    return pool;
}

class GameAlgebra : public ::testing::TestWithParam<unsigned> {};

TEST_P(GameAlgebra, HoldsOnRandomGames) {
    std::mt19937 rng(GetParam());
    GameStore s;
    const std::vector<GameId> games = RandomGames(s, 30, rng);
    for (const GameId g : games) {
        EXPECT_EQ(s.Add(g, s.Negate(g)), GameStore::kZero) << s.ToString(g);
        EXPECT_EQ(s.Negate(s.Negate(g)), g);
        EXPECT_EQ(s.Make(s.LeftOptions(g), s.RightOptions(g)), g) << s.ToString(g);
    }
    for (int trial = 0; trial < 200; ++trial) {
        const GameId a = games[rng() % games.size()];
        const GameId b = games[rng() % games.size()];
        const GameId c = games[rng() % games.size()];
        EXPECT_EQ(s.Add(a, b), s.Add(b, a));
        EXPECT_EQ(s.Add(s.Add(a, b), c), s.Add(a, s.Add(b, c)));
        // G <= H exactly when Right, moving first in H - G, loses.
        EXPECT_EQ(s.Leq(a, b), !s.RightWinsMovingFirst(s.Add(b, s.Negate(a)))) << s.ToString(a) << " " << s.ToString(b);
        EXPECT_EQ(s.Leq(a, b) && s.Leq(b, a), a == b);
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, GameAlgebra, ::testing::Values(1u, 2u, 3u, 4u));

}  // namespace
