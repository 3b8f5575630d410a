// Short partizan games, each kept once in a store and named by a small id.
//
// A game is {its Left options | its Right options}. Left is the horizontal
// player (the computer), Right the vertical one. Every game the store hands out
// through Make, Integer, Negate or Add is in canonical form (dominated options
// removed, reversible ones bypassed), and two canonical games are equal exactly
// when they are one form; so equal values get the same id and a value's id can
// stand for the value. Why this is sound: docs/solver.md, "Exact values of regions".
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace solver::cgt {

using GameId = std::uint32_t;

// Who wins a game, whoever starts.
enum class Outcome {
    Left,    // G > 0: Left wins, moving first or second
    Right,   // G < 0: Right wins
    First,   // G || 0 (fuzzy): whoever moves first wins
    Second,  // G = 0: whoever moves first loses
};

class GameStore {
public:
    GameStore();

    static constexpr GameId kZero = 0;

    // The canonical form of {left | right}; every option must be canonical (an id
    // this store handed out). The lists may hold repeats and be in any order.
    GameId Make(std::vector<GameId> left, std::vector<GameId> right);
    // The integer n: n moves set aside for Left (n > 0) or for Right (n < 0).
    GameId Integer(int n);
    GameId Negate(GameId g);
    GameId Add(GameId g, GameId h);
    // G <= H: H is at least as good for Left as G, in any sum. Holds when no Left
    // option of G is >= H and no Right option of H is <= G.
    bool Leq(GameId g, GameId h);

    Outcome OutcomeOf(GameId g);
    // Does the player to move win G (plus nothing else)?
    bool LeftWinsMovingFirst(GameId g) { return !Leq(g, kZero); }
    bool RightWinsMovingFirst(GameId g) { return !Leq(kZero, g); }

    const std::vector<GameId>& LeftOptions(GameId g) const { return forms_[g].left; }
    const std::vector<GameId>& RightOptions(GameId g) const { return forms_[g].right; }

    // The value written out: integers as numbers, 0 and * as they are, anything
    // else as {left | right}.
    std::string ToString(GameId g) const;
    // The integer G is, if it is one.
    std::optional<int> IntegerOf(GameId g) const;

    // Forms kept, canonical or not.
    std::size_t Forms() const { return forms_.size(); }
    // Forms and remembered answers (comparisons, sums, negatives): a measure of
    // the memory the store holds, some hundred bytes each.
    std::size_t Entries() const { return forms_.size() + leq_.size() + sums_.size() + negations_.size(); }

private:
    struct Form {
        std::vector<GameId> left;
        std::vector<GameId> right;
    };
    struct ListHash {
        std::size_t operator()(const std::vector<GameId>& key) const;
    };

    void AppendList(std::string& text, const std::vector<GameId>& options) const;
    // The id of exactly this form (sorted, without repeats), made if new.
    GameId Intern(const std::vector<GameId>& left, const std::vector<GameId>& right);
    // Drops every Left (or Right) option that another one is at least as good as for that player.
    void RemoveDominated(std::vector<GameId>& options, bool forLeft);
    // Replaces each reversible option of `g` by the options it reverses through; true if any did.
    bool BypassReversible(GameId g, std::vector<GameId>& left, std::vector<GameId>& right);

    std::vector<Form> forms_;
    std::unordered_map<std::vector<GameId>, GameId, ListHash> ids_;
    std::unordered_map<std::uint64_t, bool> leq_;
    std::unordered_map<std::uint64_t, GameId> sums_;
    std::unordered_map<GameId, GameId> negations_;
    std::unordered_map<int, GameId> integers_;
};

}  // namespace solver::cgt
