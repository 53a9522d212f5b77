#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each from its seeds for a fixed number of
# inputs (FUZZ_RUNS, default 20000) with a fixed random seed (FUZZ_SEED, default 1), so that a
# run finds the same inputs on any machine, whatever its load; FUZZ_SECONDS (default 300, a
# target takes well under a minute on a quiet machine) only bounds the time on a slow or busy
# one, and a target stopped by it says so. A crash, a leak or a hang fails the run. Longer
# searches: FUZZ_SEED=0 (a new seed each time) with a larger FUZZ_RUNS.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${FUZZ_SECONDS:-300}
runs=${FUZZ_RUNS:-20000}
seed=${FUZZ_SEED:-1}
if ! grep -q '^tessaly_fuzzer(' tests/fuzz/CMakeLists.txt; then
  echo "fuzz: no targets yet"
  exit 0
fi
cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DTESSALY_FUZZ=ON -DTESSALY_TESTS=OFF -DTESSALY_AREAS="platform;ide_settings;ide_build;ide_editor;ide_debugger;panel;outside"
targets=$(sed -n 's/^tessaly_fuzzer(\([A-Za-z0-9_]*\).*/\1/p' tests/fuzz/CMakeLists.txt)
cmake --build build-fuzz -j "${JOBS:-$(nproc)}" --target $targets
# The files the targets write go to a memory file system, removed however a target ends.
work=$(mktemp -d -p /dev/shm tessaly-fuzz.XXXXXX 2>/dev/null || mktemp -d)
trap 'rm -rf "$work"' EXIT
export TESSALY_FUZZ_DIR="$work"
for t in $targets; do
  # Each run starts from the seeds alone, in memory: what it finds is the same on any
  # machine, and the inputs it adds cost no disk writes.
  corpus="$work/corpus-$t"
  mkdir -p "$corpus"
  seeds=()
  [ -d "tests/fuzz/seeds/$t" ] && seeds=("tests/fuzz/seeds/$t")
  # The hive reader starts from the kit's own hives.
  [ "$t" = regfile_fuzz ] && seeds+=("kit/registry")
  echo "fuzz: $t for $runs inputs (seed $seed)"
  # A failing input is kept beside the build as build-fuzz/<target>-crash-... to run again.
  status=0
  "build-fuzz/fuzz/$t" -runs="$runs" -seed="$seed" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=0 -artifact_prefix="build-fuzz/$t-" "$corpus" "${seeds[@]}" >"$work/$t.log" 2>&1 || status=$?
  tail -n 3 "$work/$t.log"
  [ "$status" -eq 0 ] || { echo "fuzz: $t failed"; exit 1; }
  ran=$(sed -n 's/^Done \([0-9]*\) runs.*/\1/p' "$work/$t.log")
  [ "${ran:-0}" -ge "$runs" ] || echo "fuzz: $t stopped on time after ${ran:-0} of $runs inputs (a slow or loaded machine)"
done
