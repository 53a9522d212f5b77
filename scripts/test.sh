#!/usr/bin/env bash
# Builds everything and runs every test: the host suites under CTest, every suite again
# under the sanitizers, the board programs' tests once more on their armhf build under
# qemu-user, and each fuzz target for a fixed number of inputs. Run scripts/setup.sh first
# on a new machine. JOBS (default: the cores this process may use) sets the parallel builds
# and tests.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${JOBS:-$(nproc)}
export JOBS=$jobs

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j "$jobs"
# A stage that fails does not stop the others: one run shows every failure; the script
# fails at the end, after a recap of what failed (a log cut to its end still shows it).
failed=()
ctest --test-dir build --output-on-failure -j "$jobs" --timeout 300 || failed+=("host suites")

# Two areas alone, in a build folder of their own.
bash scripts/areas.sh || failed+=("areas build")

# Every suite again under AddressSanitizer, LeakSanitizer and UBSan.
bash scripts/asan.sh || failed+=("sanitizer suites")

# The board programs as they ship: cross-built for armhf and tested under qemu-user.
if [ -f cmake/armhf-toolchain.cmake ] && command -v arm-linux-gnueabihf-gcc >/dev/null && command -v qemu-arm >/dev/null; then
  bash scripts/board-armhf.sh || failed+=("armhf board programs")
fi

# Fuzz targets, when clang with libFuzzer is here.
if command -v clang++ >/dev/null; then
  bash scripts/fuzz.sh || failed+=("fuzz targets")
fi

[ ${#failed[@]} -eq 0 ] && exit 0
echo "test: failed: $(IFS=,; echo "${failed[*]}" | sed 's/,/, /g')"
tests_failed() { # stage, build folder: the names CTest kept of that stage's failed tests
  [[ " ${failed[*]} " == *" $1 "* ]] || return 0
  local list="$2/Testing/Temporary/LastTestsFailed.log"
  [ -s "$list" ] && { echo "test: tests that failed in the $1:"; sed 's/^[0-9]*:/  /' "$list"; }
  return 0
}
tests_failed "host suites" build
tests_failed "sanitizer suites" build-asan
exit 1
