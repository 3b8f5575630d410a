#!/bin/sh
# The slow check beside the tests: tileblock-mpi on three ranks against
# tileblock-cli on the same machine, on one position (by default the empty 9x9
# with the computer to move): the same answer and winning move, and the wall
# time of each.
#   bench/proof/mpi_vs_cli.sh [BUILD_DIR] [solve options...]
set -eu
build=${1:-build}
[ $# -gt 0 ] && shift
[ $# -eq 0 ] && set -- --size 9x9 --to-move computer
export OMPI_ALLOW_RUN_AS_ROOT=1 OMPI_ALLOW_RUN_AS_ROOT_CONFIRM=1
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
echo "load before: $(cut -d' ' -f1-3 /proc/loadavg)"
start=$(date +%s.%N)
"$build/cli/tileblock-cli" solve "$@" --stats >"$out/cli" 2>"$out/cli.err"
mid=$(date +%s.%N)
mpirun --oversubscribe -np 3 "$build/mpi/tileblock-mpi" solve "$@" --stats >"$out/mpi" 2>"$out/mpi.err"
end=$(date +%s.%N)
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
awk -v a="$start" -v b="$mid" -v c="$end" 'BEGIN { printf "wall: tileblock-cli %.1f s, tileblock-mpi %.1f s, ratio %.3f\n", b - a, c - b, (c - b) / (b - a) }'
echo "tileblock-cli: $(cat "$out/cli.err")"
echo "tileblock-mpi: $(cat "$out/mpi.err")"
if cmp -s "$out/cli" "$out/mpi"; then
  echo "same answers:"
  cat "$out/mpi"
else
  echo "ANSWERS DIFFER" >&2
  diff "$out/cli" "$out/mpi" >&2
  exit 1
fi
