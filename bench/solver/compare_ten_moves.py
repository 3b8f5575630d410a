#!/usr/bin/env python3
"""Solves the 10 x 10 benchmark set with two builds of tileblock-cli, one after
the other for each position, and prints the seconds and positions of each and
their totals.

  compare_ten_moves.py BASE_CLI NEW_CLI [SET]

SET defaults to ten_move_set.tsv beside this script (see ten_move_positions.py
for how it was picked). Both builds use their own default threads and table: on
a machine of more than two cores, give each as a script that runs it on two
(`exec taskset -c 0,1 CLI "$@" --threads 2`, or without --threads for a build
that has no such option and is built to use two threads).
"""
import os
import sys

from ten_move_positions import solve

HERE = os.path.dirname(os.path.abspath(__file__))


def read_set(path):
    with open(path) as f:
        rows = [line.rstrip("\n").split("\t") for line in f if line.strip() and not line.startswith("#")]
    return [(row[0], row[1], row[2]) for row in rows]


def main():
    if len(sys.argv) not in (3, 4):
        sys.exit(__doc__)
    clis = sys.argv[1:3]
    positions = read_set(sys.argv[3] if len(sys.argv) == 4 else os.path.join(HERE, "ten_move_set.tsv"))
    totals = [[0.0, 0], [0.0, 0]]
    print(f"{'candidate':>9} {'to move':>8} | {'base s':>8} {'base positions':>15} | {'new s':>8} "
          f"{'new positions':>15} | verdict")
    for name, to_move, moves in positions:
        row = []
        verdicts = set()
        for i, cli in enumerate(clis):
            seconds, count, verdict = solve(cli, moves, to_move, None)
            totals[i][0] += seconds
            totals[i][1] += count
            row.append(f"{seconds:8.1f} {count:15,d}")
            # Newer builds add a line naming a winning move: the verdict is the first line.
            verdicts.add(verdict.splitlines()[0])
        agree = verdicts.pop() if len(verdicts) == 1 else "DISAGREE: " + " / ".join(sorted(verdicts))
        print(f"{name:>9} {to_move:>8} | {row[0]} | {row[1]} | {agree}", flush=True)
    (bs, bn), (ns, nn) = totals
    print(f"{'total':>9} {'':>8} | {bs:8.1f} {bn:15,d} | {ns:8.1f} {nn:15,d} |")
    print(f"new / base: time {ns / bs:.3f}, positions {nn / bn:.3f}")


if __name__ == "__main__":
    main()
