#!/usr/bin/env python3
"""Counts the work of one-thread solves of a small fixed set of positions, for
one or more builds of solve_count: the positions searched and the instructions
run (under valgrind's callgrind). Both are the same from run to run, where the
time of a run can move by a fifth on a shared machine, so a change of a few
per cent in the cost of a position shows in the instructions long before it
shows in the seconds. The instructions leave out memory stalls: a change to how
the table is read still needs timing on a quiet machine.

  count_work.py SOLVE_COUNT [SOLVE_COUNT ...]

Needs valgrind. Takes about a minute per build.
"""
import re
import subprocess
import sys

# One 7 x 9 board and three 9 x 9 middle games (the second word size), each a
# few seconds at most natively: (size, side to move, random moves, seed).
POSITIONS = [
    ("9x9", "computer", 6, 1),
    ("9x9", "human", 6, 2),
    ("9x9", "computer", 8, 3),
    ("7x9", "human", 0, 0),
]


def measure(binary, size, side, moves, seed):
    args = [binary, size, side, "1"] + ([str(moves), str(seed)] if moves else [])
    run = subprocess.run(["valgrind", "--tool=callgrind", "--callgrind-out-file=/dev/null"] + args,
                         capture_output=True, text=True, check=True)
    text = run.stdout + run.stderr
    instructions = int(re.search(r"Collected : (\d+)", text).group(1))
    positions = int(re.search(r"positions (\d+);", text).group(1))
    return instructions, positions


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    first = None
    for binary in sys.argv[1:]:
        instructions = positions = 0
        for position in POSITIONS:
            i, p = measure(binary, *position)
            instructions += i
            positions += p
        line = f"{binary}: {instructions:,} instructions, {positions:,} positions"
        if first is None:
            first = (instructions, positions)
        else:
            line += f" ({instructions / first[0]:.3f} and {positions / first[1]:.3f} of the first)"
        print(line, flush=True)


if __name__ == "__main__":
    main()
