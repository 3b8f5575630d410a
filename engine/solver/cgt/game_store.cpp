/*
 * Builds canonical forms of two-player games and computes their order, sums, negatives and
 * outcomes by recursion over the options. Make sorts and prunes the option lists, interns the form
 * to get an id, and repeats until no option is reversible. Add and Negate recurse on copied forms,
 * while Leq only reads forms already stored. The memo maps share the ids that Intern hands out, so
 * an id must keep its meaning for the life of the store.
 */
#include "game_store.h"

#include <algorithm>

namespace solver::cgt {

namespace {

// Marks where the Left options end in an interning key, so that {0 | } and { | 0} get different
// keys. No form may ever reach this id.
constexpr GameId kSeparator = ~GameId{0};

// Intern compares lists element by element, so equal sets of options must first be brought to one
// order without repeats.
void SortUnique(std::vector<GameId>& list) {
    std::sort(list.begin(), list.end());
    list.erase(std::unique(list.begin(), list.end()), list.end());
}

// The order of the pair matters: Leq(a, b) and Leq(b, a) are separate questions. Add sorts its two
// ids beforehand instead.
std::uint64_t PairKey(GameId a, GameId b) { return std::uint64_t{a} << 32 | b; }

}  // namespace

std::size_t GameStore::ListHash::operator()(const std::vector<GameId>& key) const {
    std::uint64_t h = 0x9e3779b97f4a7c15ULL;
    for (const GameId id : key) {
        h ^= id;
        h *= 0xbf58476d1ce4e5b9ULL;
        h ^= h >> 29;
    }
    return static_cast<std::size_t>(h);
}

// The empty form has to be interned first: it then gets id 0, which is what kZero assumes.
GameStore::GameStore() { Intern({}, {}); }

GameId GameStore::Intern(const std::vector<GameId>& left, const std::vector<GameId>& right) {
    std::vector<GameId> key;
    key.reserve(left.size() + right.size() + 1);
    key.insert(key.end(), left.begin(), left.end());
    key.push_back(kSeparator);
    key.insert(key.end(), right.begin(), right.end());
    // The new id is the index the form is about to take in forms_, so the two containers must grow
    // together. Options exist before the form that holds them and so have smaller ids, which is
    // why recursion over options ends.
    const auto [it, added] = ids_.try_emplace(std::move(key), static_cast<GameId>(forms_.size()));
    if (added) forms_.push_back({left, right});
    return it->second;
}

// Each recursive call replaces one of the two games by one of its options. For 1 = {0 | }, Leq(1,
// 0) meets the Left option 0, finds Leq(0, 0) true and answers false. No form is added here, so
// callers may hold references into forms_ across the call.
bool GameStore::Leq(GameId g, GameId h) {
    if (g == h) return true;
    const std::uint64_t key = PairKey(g, h);
    if (const auto it = leq_.find(key); it != leq_.end()) return it->second;
    bool leq = true;
    for (const GameId gl : forms_[g].left) {
        if (Leq(h, gl)) {
            leq = false;
            break;
        }
    }
    if (leq) {
        for (const GameId hr : forms_[h].right) {
            if (Leq(hr, g)) {
                leq = false;
                break;
            }
        }
    }
    leq_.emplace(key, leq);
    return leq;
}

// Options of one canonical game are pairwise different values, so of two
// options one is dropped only when it is strictly worse for its player.
void GameStore::RemoveDominated(std::vector<GameId>& options, bool forLeft) {
    // Testing against the full list is enough: the order is transitive, so a best option survives.
    // Two ids of equal value would remove each other, hence the need for canonical options.
    std::vector<GameId> kept;
    for (const GameId a : options) {
        bool dominated = false;
        for (const GameId b : options) {
            if (b != a && (forLeft ? Leq(a, b) : Leq(b, a))) {
                dominated = true;
                break;
            }
        }
        if (!dominated) kept.push_back(a);
    }
    options = std::move(kept);
}

// A Left option GL of G is reversible when Right has an answer GLR <= G: Left
// may as well move straight to GLR's Left options. Likewise for Right.
bool GameStore::BypassReversible(GameId g, std::vector<GameId>& left, std::vector<GameId>& right) {
    bool changed = false;
    std::vector<GameId> newLeft;
    for (const GameId gl : left) {
        const std::vector<GameId>& answers = forms_[gl].right;
        const auto reverse = std::find_if(answers.begin(), answers.end(), [&](GameId glr) { return Leq(glr, g); });
        if (reverse == answers.end()) {
            newLeft.push_back(gl);
            continue;
        }
        // This list may be empty, and the option then simply vanishes. In {* | *}, the option *
        // has the answer 0 <= G, and 0 has no Left options; the same happens for Right, leaving {
        // | } = 0.
        const std::vector<GameId>& through = forms_[*reverse].left;
        newLeft.insert(newLeft.end(), through.begin(), through.end());
        changed = true;
    }
    std::vector<GameId> newRight;
    for (const GameId gr : right) {
        const std::vector<GameId>& answers = forms_[gr].left;
        const auto reverse = std::find_if(answers.begin(), answers.end(), [&](GameId grl) { return Leq(g, grl); });
        if (reverse == answers.end()) {
            newRight.push_back(gr);
            continue;
        }
        const std::vector<GameId>& through = forms_[*reverse].right;
        newRight.insert(newRight.end(), through.begin(), through.end());
        changed = true;
    }
    left = std::move(newLeft);
    right = std::move(newRight);
    return changed;
}

GameId GameStore::Make(std::vector<GameId> left, std::vector<GameId> right) {
    for (;;) {
        // Repeated each round, because bypassing can bring in options that are duplicates or
        // dominated.
        SortUnique(left);
        SortUnique(right);
        RemoveDominated(left, true);
        RemoveDominated(right, false);
        // Interned before it is known to be canonical, since Leq compares ids; forms that are
        // later reduced stay in the store.
        const GameId g = Intern(left, right);
        // Bypassing keeps the value, so every round tests against the same game.
        if (!BypassReversible(g, left, right)) return g;
    }
}

GameId GameStore::Integer(int n) {
    if (n == 0) return kZero;
    if (const auto it = integers_.find(n); it != integers_.end()) return it->second;
    const GameId previous = Integer(n > 0 ? n - 1 : n + 1);
    // Already canonical, so Make is not needed: 2 is {1 | } and 1 is {0 | }. The recursion steps
    // towards zero.
    const GameId g = n > 0 ? Intern({previous}, {}) : Intern({}, {previous});
    integers_.emplace(n, g);
    return g;
}

// The negative of a canonical form is canonical: the options swap sides, negated.
GameId GameStore::Negate(GameId g) {
    if (g == kZero) return g;
    if (const auto it = negations_.find(g); it != negations_.end()) return it->second;
    const Form f = forms_[g];  // a copy: the store grows while the options are negated
    std::vector<GameId> left;
    std::vector<GameId> right;
    for (const GameId gr : f.right) left.push_back(Negate(gr));
    for (const GameId gl : f.left) right.push_back(Negate(gl));
    // Negating does not preserve the order of ids, so the lists must be sorted again before
    // interning.
    SortUnique(left);
    SortUnique(right);
    const GameId negated = Intern(left, right);
    negations_.emplace(g, negated);
    // Negation undoes itself, so the reverse answer is kept too. For a game that is its own
    // negative, such as *, this second insertion does nothing.
    negations_.emplace(negated, g);
    return negated;
}

GameId GameStore::Add(GameId g, GameId h) {
    if (g == kZero) return h;
    if (h == kZero) return g;
    // Addition is commutative, so both orders of the arguments share one remembered sum.
    if (g > h) std::swap(g, h);
    const std::uint64_t key = PairKey(g, h);
    if (const auto it = sums_.find(key); it != sums_.end()) return it->second;
    // Copies: the store grows while the sums of the options are made.
    const Form fg = forms_[g];
    const Form fh = forms_[h];
    std::vector<GameId> left;
    std::vector<GameId> right;
    // A move in a sum changes one part and leaves the other as it is. For * + *, every option is
    // *, so Make receives {*, * | *, *} and reduces it to 0.
    for (const GameId gl : fg.left) left.push_back(Add(gl, h));
    for (const GameId hl : fh.left) left.push_back(Add(g, hl));
    for (const GameId gr : fg.right) right.push_back(Add(gr, h));
    for (const GameId hr : fh.right) right.push_back(Add(g, hr));
    const GameId sum = Make(std::move(left), std::move(right));
    sums_.emplace(key, sum);
    return sum;
}

Outcome GameStore::OutcomeOf(GameId g) {
    const bool leftFirst = LeftWinsMovingFirst(g);
    const bool rightFirst = RightWinsMovingFirst(g);
    if (leftFirst) return rightFirst ? Outcome::First : Outcome::Left;
    return rightFirst ? Outcome::Right : Outcome::Second;
}

// n > 0 is {n - 1 | }, n < 0 is { | n + 1}.
std::optional<int> GameStore::IntegerOf(GameId g) const {
    const Form& f = forms_[g];
    if (f.left.empty() && f.right.empty()) return 0;
    if (f.left.size() + f.right.size() != 1) return std::nullopt;
    const bool positive = f.right.empty();
    const std::optional<int> previous = IntegerOf(positive ? f.left[0] : f.right[0]);
    // The sign test keeps out forms such as {-5 | }, which equals 0 but would otherwise be read as
    // -4.
    if (!previous || (positive ? *previous < 0 : *previous > 0)) return std::nullopt;
    return positive ? *previous + 1 : *previous - 1;
}

std::string GameStore::ToString(GameId g) const {
    if (const std::optional<int> n = IntegerOf(g)) return std::to_string(*n);
    const Form& f = forms_[g];
    if (f.left == std::vector<GameId>{kZero} && f.right == f.left) return "*";
    std::string text = "{";
    AppendList(text, f.left);
    text += '|';
    AppendList(text, f.right);
    text += '}';
    return text;
}

// Calls back into ToString, so options that are not integers or * appear as nested braces.
void GameStore::AppendList(std::string& text, const std::vector<GameId>& options) const {
    for (std::size_t i = 0; i < options.size(); ++i) {
        if (i > 0) text += ',';
        text.append(ToString(options[i]));
    }
}

}  // namespace solver::cgt
