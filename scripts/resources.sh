#!/bin/sh
# Measures the resource figures on the release build in build/ (the README's
# build): the solver's peak memory against its table on the 8 x 9 board, the
# computer's answer on the empty 200 x 200 at level 1, and Ctrl+C during a
# search that would run for hours. Prints one line each; exits non-zero when
# a figure is out of bounds. The 8 x 9 takes minutes.
set -eu
cd "$(dirname "$0")/.."

CLI=build/cli/tileblock-cli
TABLE_MIB=256  # the program's solver table (solver::Solver's default bound)
status=0

# Peak resident memory, read from /proc while the program runs.
peak_kib() {
  "$@" >/dev/null 2>&1 &
  pid=$!
  peak=0
  while kill -0 "$pid" 2>/dev/null; do
    now=$(sed -n 's/^VmHWM:[^0-9]*\([0-9]*\).*/\1/p' "/proc/$pid/status" 2>/dev/null || true)
    [ -n "$now" ] && [ "$now" -gt "$peak" ] && peak=$now
    sleep 0.2
  done
  wait "$pid" || true
  echo "$peak"
}

peak=$(peak_kib "$CLI" solve --size 8x9)
bound=$(( (TABLE_MIB + 64) * 1024 ))
echo "solve --size 8x9: peak resident $((peak / 1024)) MiB (bound: table $TABLE_MIB MiB + 64 MiB)"
[ "$peak" -le "$bound" ] || status=1

start=$(date +%s%N)
"$CLI" turn --size 200x200 --level 1 >/dev/null
end=$(date +%s%N)
ms=$(( (end - start) / 1000000 ))
echo "turn --size 200x200 --level 1: $ms ms (bound: 1000 ms)"
[ "$ms" -lt 1000 ] || status=1

"$CLI" solve --size 9x9 >/dev/null 2>&1 &
pid=$!
sleep 1
kill -INT "$pid"
code=0
wait "$pid" || code=$?
echo "solve --size 9x9, Ctrl+C after 1 s: exit status $code (expected 130)"
[ "$code" -eq 130 ] || status=1
exit $status
