// Samples the proof of an empty board for an estimate of its size (Knuth's
// estimator on the proof tree): from the empty board, the side to move (the one
// expected to win) plays the move the proof tries first, the other side a move
// drawn at random, for DEPTH moves in all; the position reached is solved on one
// thread with a fresh table. The sample's estimate is the positions of that
// solve times the number of moves the losing side had at each of its turns: the
// proof must answer every one of them, and the drawn one stands for them all.
//
//   proof_sample ROWSxCOLS computer|human DEPTH FIRST_SAMPLE COUNT [TABLE_MIB]
//
// Prints one line per sample: its index, the product of the losing side's move
// counts, the leaf's verdict for its side to move, the leaf's positions and
// seconds. The mean over samples overstates the proof: the real search drops
// dominated moves and meets the same positions from several parents through its
// table. bench/solver/estimate_proof.py runs and averages the samples; how much
// they overstate, measured on the boards proved, is in docs/solver.md, "How the
// proofs grow".
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "proof_position.h"
#include "solver.h"

namespace {

using solver::Position;
using solver::Side;

struct Leaf {
    Position position;
    Side toMove;
    double weight;  // the product of the losing side's move counts on the way
};

// The path of sample `index`: its random replies come from a generator seeded
// with the index, so any sample can be run again on its own.
Leaf Walk(const Position& start, Side winner, int depth, unsigned index) {
    std::mt19937_64 rng(index);
    Leaf leaf{start, winner, 1.0};
    for (int ply = 0; ply < depth; ++ply) {
        if (leaf.toMove == winner) {
            const std::vector<int> ordered = proof::OrderedMoves(leaf.position, leaf.toMove);
            if (ordered.empty()) break;
            leaf.position = proof::AfterMove(leaf.position, leaf.toMove, ordered.front());
        } else {
            const std::vector<int> moves = proof::LegalMoves(leaf.position, leaf.toMove);
            if (moves.empty()) break;
            leaf.weight *= static_cast<double>(moves.size());
            leaf.position = proof::AfterMove(leaf.position, leaf.toMove, moves[rng() % moves.size()]);
        }
        leaf.toMove = tileblock::Opponent(leaf.toMove);
    }
    return leaf;
}

}  // namespace

int main(int argc, char** argv) {
    int rows = 0, cols = 0;
    if (argc < 6 || std::sscanf(argv[1], "%dx%d", &rows, &cols) != 2 || rows < 1 || cols < 1 ||
        rows > solver::kMaxSide || cols > solver::kMaxSide) {
        std::fprintf(stderr, "usage: proof_sample ROWSxCOLS computer|human DEPTH FIRST_SAMPLE COUNT [TABLE_MIB]\n");
        return 2;
    }
    const Side winner = std::string(argv[2]) == "human" ? Side::Human : Side::Computer;
    const int depth = std::atoi(argv[3]);
    const unsigned first = static_cast<unsigned>(std::strtoul(argv[4], nullptr, 10));
    const unsigned count = static_cast<unsigned>(std::strtoul(argv[5], nullptr, 10));
    const std::size_t tableMib = argc > 6 ? std::strtoull(argv[6], nullptr, 10) : 256;

    const Position empty{rows, cols, std::vector<std::uint8_t>(static_cast<std::size_t>(rows) * cols, 0)};
    solver::Solver s(tableMib << 20);
    s.SetThreads(1);
    for (unsigned index = first; index < first + count; ++index) {
        const Leaf leaf = Walk(empty, winner, depth, index);
        s.Clear();
        const std::uint64_t before = s.Nodes();
        const auto start = std::chrono::steady_clock::now();
        const bool wins = s.ToMoveWins(leaf.position, leaf.toMove);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::printf("%u\t%.6g\t%s\t%llu\t%.3f\n", index, leaf.weight, wins ? "wins" : "loses",
                    static_cast<unsigned long long>(s.Nodes() - before), seconds);
        std::fflush(stdout);
    }
    return 0;
}
