#!/usr/bin/env python3
"""Estimates the positions of an empty board's proof from samples of its tree
(see proof_sample.cpp), one sample per process, JOBS at a time.

  estimate_proof.py PROOF_SAMPLE ROWSxCOLS SIDE DEPTH SAMPLES [JOBS] [--cpus=LIST] [--raw=FILE] [--table=MIB] [--first=N]
  estimate_proof.py --from=FILE ROWSxCOLS SIDE DEPTH

Prints the mean of the samples' estimates, its standard error and the leaves'
positions and time; --raw writes each sample's line as proof_sample printed it,
as the sample ends. Samples 0 .. SAMPLES-1 (N .. N+SAMPLES-1 with --first) are
the same from run to run, so runs of other samples extend one another; --from
summarizes the --raw files of such runs, joined, without running any. --cpus
pins the processes to the listed cores; --table sets each leaf's table (64 MiB
unless given).

The raw mean overstates a proof by a factor that grows with DEPTH and with the
board (the proof drops dominated moves, decides positions above DEPTH by its
counts and shares positions through its table; the samples do none of that).
Dividing a board's raw mean by its proof's known positions at the same DEPTH
gives that factor; docs/solver.md, "How the proofs grow", has it for the boards
proved here and what it gives for the 11 x 11.
"""
import math
import queue
import subprocess
import sys
import threading
from concurrent.futures import ThreadPoolExecutor


def parse(line):
    index, weight, verdict, positions, seconds = line.strip().split("\t")
    return int(index), float(weight), verdict, int(positions), float(seconds)


def run(binary, size, side, depth, samples, first, jobs, cpus, table, raw):
    free = queue.Queue()
    written = threading.Lock()
    for j in range(jobs):
        free.put(cpus[j % len(cpus)] if cpus else None)

    def one(index):
        cpu = free.get()
        try:
            cmd = [binary, size, side, str(depth), str(index), "1", table]
            if cpu is not None:
                cmd = ["taskset", "-c", cpu] + cmd
            out = subprocess.run(cmd, stdout=subprocess.PIPE, text=True, check=True).stdout
        finally:
            free.put(cpu)
        if raw:
            with written:  # as each sample ends, so that a stopped run keeps what it measured
                raw.write(out)
                raw.flush()
        return parse(out)

    with ThreadPoolExecutor(max_workers=jobs) as pool:
        return list(pool.map(one, range(first, first + samples)))


def read_rows(path):
    with open(path) as f:
        return [parse(line) for line in f if line.strip()]


def summarize(size, side, depth, rows):
    estimates = [w * n for _, w, _, n, _ in rows]
    n = len(estimates)
    mean = sum(estimates) / n
    var = sum((e - mean) ** 2 for e in estimates) / (n - 1) if n > 1 else 0.0
    # At an odd depth the leaf's side to move is the one expected to lose. A leaf
    # lost by the side expected to win lies off the proof: the walk's move for that
    # side was not a winning one, and the proof plays another there. Counting such
    # leaves as the mean of the others gives the second estimate.
    won = [w * n for _, w, verdict, n, _ in rows if verdict == ("wins" if depth % 2 == 0 else "loses")]
    won_mean = sum(won) / len(won) if won else float("nan")
    print(f"{size} {side} depth {depth}: {n} samples, raw estimate {mean:.4g} positions "
          f"(standard error {math.sqrt(var / n):.2g}); {n - len(won)} leaves lost by the side expected to win, "
          f"{won_mean:.4g} counting them as the others; leaves {sum(r[3] for r in rows) / n:.4g} positions, "
          f"{sum(r[4] for r in rows):.1f} s in all")


def main():
    options = dict(a[2:].split("=", 1) for a in sys.argv[1:] if a.startswith("--") and "=" in a)
    args = [a for a in sys.argv[1:] if not a.startswith("--")]
    if "from" in options and len(args) >= 3:
        summarize(args[0], args[1], int(args[2]), read_rows(options["from"]))
        return
    if len(args) < 5:
        sys.exit(__doc__)
    binary, size, side, depth, samples = args[0], args[1], args[2], int(args[3]), int(args[4])
    jobs = int(args[5]) if len(args) > 5 else 1
    cpus = options["cpus"].split(",") if "cpus" in options else []
    raw = open(options["raw"], "w") if "raw" in options else None
    first = int(options.get("first", "0"))
    rows = run(binary, size, side, depth, samples, first, jobs, cpus, options.get("table", "64"), raw)
    if raw:
        raw.close()
    summarize(size, side, depth, rows)


if __name__ == "__main__":
    main()
