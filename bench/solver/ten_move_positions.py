#!/usr/bin/env python3
"""The 10 x 10 positions after ten random moves, and the pick of the benchmark set.

Candidate k (k = 0, 1, 2, ...) is a game of ten moves on the empty 10 x 10 board
played at random by both sides in turn, the computer first when k is even and the
human first when k is odd; the side that began is to move next. Each move is
drawn uniformly from the mover's legal moves (in row-major order of their top or
left cell) with a SplitMix64 generator seeded with SEED + k, so that the list does
not depend on any library's random numbers.

  ten_move_positions.py list N          the first N candidates, one a line
  ten_move_positions.py pick CLI OUT [FIRST]
                                        solves candidates in order (from FIRST)
                                        with CLI's `solve --stats` (two threads)
                                        and writes to OUT the first twelve that
                                        take 5 to 90 million positions; pickers
                                        started at different FIRST may share the
                                        work, the set being the first twelve kept

The set is picked by positions, not seconds, so that the pick does not depend on
how busy the machine is: the build it was picked with searches about a million
positions a second on two threads of an otherwise idle machine here (22 M
positions in 22 s, 61 M in 78 s), so the window stands for about 5 to 120 s.
"""
import subprocess
import sys
import time

SEED = 20261215
ROWS = COLS = 10
MOVES = 10
WANTED = 12
FEWEST, MOST = 5_000_000, 90_000_000
TIMEOUT = 400  # seconds; a candidate not solved by then is left out
MASK = (1 << 64) - 1


class SplitMix64:
    def __init__(self, seed):
        self.state = seed & MASK

    def next(self):
        self.state = (self.state + 0x9E3779B97F4A7C15) & MASK
        z = self.state
        z = ((z ^ (z >> 30)) * 0xBF58476D1CE4E5B9) & MASK
        z = ((z ^ (z >> 27)) * 0x94D049BB133111EB) & MASK
        return z ^ (z >> 31)

    def below(self, n):
        return self.next() % n  # the bias is below 2^-50 for these n


def legal_moves(covered, horizontal):
    moves = []
    for cell in range(ROWS * COLS):
        r, c = divmod(cell, COLS)
        other = cell + 1 if horizontal else cell + COLS
        fits = c + 1 < COLS if horizontal else r + 1 < ROWS
        if fits and not covered[cell] and not covered[other]:
            moves.append(cell)
    return moves


def candidate(k):
    """(moves as --moves text, side to move) of candidate k."""
    rng = SplitMix64(SEED + k)
    covered = [False] * (ROWS * COLS)
    horizontal = k % 2 == 0
    starter = "computer" if horizontal else "human"
    played = []
    for _ in range(MOVES):
        cell = legal_moves(covered, horizontal)
        cell = cell[rng.below(len(cell))]
        covered[cell] = True
        covered[cell + 1 if horizontal else cell + COLS] = True
        played.append(("h" if horizontal else "v") + str(cell))
        horizontal = not horizontal
    return ",".join(played), starter


def solve(cli, moves, to_move, timeout):
    """(seconds, positions, verdict line), or None past `timeout` seconds."""
    args = [cli, "solve", "--size", f"{ROWS}x{COLS}", "--moves", moves, "--to-move", to_move, "--stats"]
    start = time.monotonic()
    try:
        done = subprocess.run(args, capture_output=True, text=True, timeout=timeout, check=True)
    except subprocess.TimeoutExpired:
        return None
    seconds = time.monotonic() - start
    # "nodes: N" ends the line of older builds; newer ones go on: "nodes: N, jobs: ...".
    positions = int(done.stderr.rsplit("nodes:", 1)[1].split()[0].rstrip(","))
    return seconds, positions, done.stdout.strip()


def pick(cli, out, first=0):
    chosen = []
    k = first
    with open(out, "w") as f:
        f.write("# candidate\tto-move\tmoves\tseconds\tpositions\n")
        while len(chosen) < WANTED:
            moves, to_move = candidate(k)
            result = solve(cli, moves, to_move, TIMEOUT)
            took = f"over {TIMEOUT} s" if result is None else f"{result[0]:.1f} s, {result[1]} positions"
            keep = result is not None and FEWEST <= result[1] <= MOST
            print(f"candidate {k}: {to_move} to move, {took}{' (kept)' if keep else ''}", flush=True)
            if keep:
                chosen.append(k)
                f.write(f"{k}\t{to_move}\t{moves}\t{result[0]:.1f}\t{result[1]}\n")
                f.flush()
            k += 1


def main():
    if len(sys.argv) == 3 and sys.argv[1] == "list":
        for k in range(int(sys.argv[2])):
            moves, to_move = candidate(k)
            print(f"{k}\t{to_move}\t{moves}")
    elif len(sys.argv) in (4, 5) and sys.argv[1] == "pick":
        pick(sys.argv[2], sys.argv[3], int(sys.argv[4]) if len(sys.argv) == 5 else 0)
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main()
