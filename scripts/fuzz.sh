#!/bin/sh
# Builds the libFuzzer targets of fuzz/ with clang, AddressSanitizer and
# UndefinedBehaviorSanitizer into build-fuzz/, then runs each target for
# SECONDS (default 60) on a copy of its seed corpus in fuzz/corpus/. Names of
# targets after SECONDS run only those: `scripts/fuzz.sh 600 game_file`.
# Prints one line per target with its runs, coverage and findings, and exits
# non-zero when any target found something; the inputs that did are kept in
# build-fuzz/findings/<target>/ and the fuzzer's log in build-fuzz/logs/.
set -eu
cd "$(dirname "$0")/.."

SECONDS_EACH=${1:-60}
[ $# -gt 0 ] && shift
TARGETS=${*:-board str_to_int game_file cli_args cli_play look_ahead solver}
BUILD=build-fuzz

cmake -S . -B "$BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DTILEBLOCK_FUZZ=ON -DTILEBLOCK_UI=OFF -DTILEBLOCK_BENCH=OFF >/dev/null
cmake --build "$BUILD" -j2 --target $(printf 'fuzz_%s ' $TARGETS) >/dev/null

mkdir -p "$BUILD/logs"
status=0
for target in $TARGETS; do
  corpus="$BUILD/corpus/$target"
  findings="$BUILD/findings/$target"
  log="$BUILD/logs/$target.log"
  mkdir -p "$corpus" "$findings"
  # One worker; an input that takes over ten seconds counts as a finding too.
  if ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
     "$BUILD/fuzz/fuzz_$target" -max_total_time="$SECONDS_EACH" -timeout=10 -rss_limit_mb=2048 \
       -print_final_stats=1 -artifact_prefix="$findings/" "$corpus" "fuzz/corpus/$target" >"$log" 2>&1; then
    result=0
  else
    result=1
  fi
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
  coverage=$(grep -o 'cov: [0-9]*' "$log" | tail -n 1 | cut -d' ' -f2)
  features=$(grep -o 'ft: [0-9]*' "$log" | tail -n 1 | cut -d' ' -f2)
  found=$(find "$findings" -type f | wc -l)
  [ "$result" -ne 0 ] && [ "$found" -eq 0 ] && found=1
  printf '%-11s runs %10s  coverage %5s  features %6s  findings %s\n' \
    "$target" "${runs:-0}" "${coverage:-0}" "${features:-0}" "$found"
  if [ "$found" -ne 0 ]; then
    status=1
    find "$findings" -type f -exec echo "  kept: {}" \;
    echo "  log: $log"
  fi
done
exit $status
