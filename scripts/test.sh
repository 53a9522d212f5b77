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
# fails at the end.
status=0
ctest --test-dir build --output-on-failure -j "$jobs" --timeout 300 || status=1

# Two areas alone, in a build folder of their own.
bash scripts/areas.sh || status=1

# Every suite again under AddressSanitizer, LeakSanitizer and UBSan.
bash scripts/asan.sh || status=1

# The board programs as they ship: cross-built for armhf and tested under qemu-user.
if [ -f cmake/armhf-toolchain.cmake ] && command -v arm-linux-gnueabihf-gcc >/dev/null && command -v qemu-arm >/dev/null; then
  bash scripts/board-armhf.sh || status=1
fi

# Fuzz targets, when clang with libFuzzer is here.
if command -v clang++ >/dev/null; then
  bash scripts/fuzz.sh || status=1
fi
exit "$status"
