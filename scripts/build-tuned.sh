#!/bin/sh
# Builds the command line (and tileblock-mpi, where MPI is installed) tuned for
# long proofs on this machine: compiled for its bit instructions where it has
# them (BMI1 and BMI2), and optimised from a profile of the solver at work
# (GCC's profile-guided optimisation). The results are the same as those of the
# ordinary build; the proofs take some 5 % less time (docs/solver.md, "A build
# tuned for long proofs"). The binaries need a processor with the same
# instructions: build them on the machine that runs the proof.
#
#   scripts/build-tuned.sh [BUILD_DIR]     (default build-tuned)
#
# Then: BUILD_DIR/cli/tileblock-cli solve --size 10x10 --to-move computer --stats
set -e
cd "$(dirname "$0")/.."
dir=${1:-build-tuned}
mkdir -p "$dir"
dir=$(cd "$dir" && pwd)
profile="$dir/profile"
jobs=$(nproc)

flags=""
if grep -qw bmi2 /proc/cpuinfo 2>/dev/null && grep -qw bmi1 /proc/cpuinfo 2>/dev/null; then
  flags="-mbmi -mbmi2"
fi

targets="tileblock-cli solve_count"
configure() {
  cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS="$flags $1" >/dev/null
}

echo "build-tuned: building with the profile counters${flags:+ ($flags)}"
rm -rf "$profile"
configure "-fprofile-generate -fprofile-update=atomic -fprofile-dir=$profile"
cmake --build "$dir" -j"$jobs" --target $targets

# The profile: middle games and small empty boards, on one thread and on two,
# a few seconds in all.
echo "build-tuned: profiling the solver"
count="$dir/bench/solver/solve_count"
"$count" 9x9 computer 1 6 1 >/dev/null
"$count" 9x9 human 1 6 2 >/dev/null
"$count" 7x9 human 1 >/dev/null
"$count" 8x8 computer 1 >/dev/null
"$count" 10x10 computer 1 12 1 >/dev/null
"$count" 10x10 human 1 12 2 >/dev/null
"$dir/cli/tileblock-cli" solve --size 8x8 --to-move computer --threads 2 >/dev/null

echo "build-tuned: building from the profile"
configure "-fprofile-use -fprofile-correction -fprofile-dir=$profile -Wno-missing-profile"
if cmake --build "$dir" --target help | grep tileblock-mpi >/dev/null; then targets="$targets tileblock-mpi"; fi
cmake --build "$dir" -j"$jobs" --target $targets
echo "build-tuned: $dir/cli/tileblock-cli"
