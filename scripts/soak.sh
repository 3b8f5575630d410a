#!/bin/sh
# Soaks the main window: builds the soak program under AddressSanitizer and
# UndefinedBehaviorSanitizer (in build-sanitize/, the sanitizer build the CI
# uses too) and drives the window offscreen through EVENTS random events
# (default 10000) from a fixed seed, checking every invariant after each.
# Exits non-zero at the first broken invariant or sanitizer report.
set -eu
cd "$(dirname "$0")/.."

EVENTS=${1:-10000}
SEED=${2:-15}
BUILD=build-sanitize

cmake -S . -B "$BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTILEBLOCK_SANITIZE=ON -DTILEBLOCK_BENCH=OFF >/dev/null
cmake --build "$BUILD" -j2 --target tileblock_soak >/dev/null
QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  "$BUILD/tests/soak/tileblock_soak" "$EVENTS" "$SEED"
