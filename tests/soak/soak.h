// The window soak: the real main window driven offscreen through a long
// random stream of events, every invariant checked after each one.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace soak {

// What the events share: the generator, the messages the window showed
// during the current event, and the counts for the closing summary.
struct Soak {
    std::mt19937_64 rng;
    std::vector<std::string> messages;   // shown during the current event
    std::map<std::string, long> counts;  // what happened, for the summary
    std::vector<std::string> trail;      // the latest events, for a failure report

    int Below(int n) { return static_cast<int>(rng() % static_cast<std::uint64_t>(n)); }
    int Between(int low, int high) { return low + Below(high - low + 1); }
    bool OneIn(int n) { return Below(n) == 0; }
    void Note(const std::string& what) { ++counts[what]; }
};

// Messages an event may show, as a set of bits: the ends of a game, for Set
// the complaints about the number boxes, for Open a file that is no game.
// Anything else is an exception that got away.
enum MayShow : unsigned { Nothing = 0, GameEnd = 1, NumberBoxError = 2, GameEndOrNumberBoxError = 3, FileError = 4 };

// One kind of event. `weight` is how often it is drawn relative to the
// others; `run` returns false when it does not apply now (it is then counted
// as skipped and nothing happened).
struct EventKind {
    const char* name;
    int weight;
    MayShow mayShow;
    std::function<bool(Soak&)> run;
};

// Every kind of event the soak knows, in a table so that a new command of the
// window is one more entry.
const std::vector<EventKind>& EventKinds();

// Checks every invariant of the window and the game; returns what is wrong,
// empty when all hold. `mayShow` says which messages the event may show.
std::string CheckInvariants(const Soak& soak, MayShow mayShow);

}  // namespace soak
